/*
 * A message box becomes one line on stderr, flushed at once, and ButtonAnswer gives the default
 * button's answer. Dialogs falls back to dialogs that always cancel.
 */
#include "platform/HeadlessUi.h"

#include <cstdio>

namespace kv {

MsgResult HeadlessUi::ShowMessage(const MessageRequest& box) {
  std::fprintf(stderr, "[%s] %s\n", ToUtf8(box.caption).c_str(), ToUtf8(box.text).c_str());
  std::fflush(stderr);
  return ButtonAnswer(box.buttons, box.defaultButton);
}

IDialogs& Dialogs() {
  static HeadlessDialogs headless;
  IDialogs* d = Platform().dialogs;
  return d != nullptr ? *d : headless;
}

}  // namespace kv
