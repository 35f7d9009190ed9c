#include "platform/HeadlessUi.h"

#include <cstdio>

namespace kv {

MsgResult ButtonAnswer(MsgButtons buttons, int index) {
  using R = MsgResult;
  static const std::vector<R> rows[] = {
      {R::Ok}, {R::Ok, R::Cancel}, {R::Abort, R::Retry, R::Ignore},
      {R::Yes, R::No, R::Cancel}, {R::Yes, R::No}, {R::Retry, R::Cancel}};
  const auto& row = rows[static_cast<int>(buttons)];
  if (index < 0 || index >= static_cast<int>(row.size())) index = 0;
  return row[static_cast<size_t>(index)];
}

MsgResult HeadlessUi::ShowMessage(StringView text, StringView caption, MsgIcon, MsgButtons buttons,
                                 int defaultButton) {
  std::fprintf(stderr, "[%s] %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  std::fflush(stderr);
  return ButtonAnswer(buttons, defaultButton);
}

int HeadlessDialogs::MessageDialog(StringView text, StringView caption, uint32_t flags) {
  static const MsgIcon icons[] = {MsgIcon::None, MsgIcon::Error, MsgIcon::Question, MsgIcon::Warning,
                                  MsgIcon::Information};
  uint32_t buttons = flags & 0xF;
  uint32_t icon = (flags >> 4) & 0xF;
  MsgButtons row = buttons <= 5 ? static_cast<MsgButtons>(buttons) : MsgButtons::Ok;
  IUi* ui = Platform().ui;
  if (ui == nullptr) return static_cast<int>(ButtonAnswer(row, 0));
  return static_cast<int>(ui->ShowMessage(text, caption, icon <= 4 ? icons[icon] : MsgIcon::None, row, 0));
}

IDialogs& Dialogs() {
  static HeadlessDialogs headless;
  IDialogs* d = Platform().dialogs;
  return d != nullptr ? *d : headless;
}

}  // namespace kv
