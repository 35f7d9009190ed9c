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

}  // namespace kv
