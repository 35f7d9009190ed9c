// The user interface of the command-line tool: a message box writes its
// caption and text to stderr and answers its default button.
#pragma once
#include "platform/Platform.h"

namespace kv {

class HeadlessUi : public IUi {
 public:
  MsgResult ShowMessage(StringView text, StringView caption, MsgIcon icon, MsgButtons buttons,
                       int defaultButton) override;
};

// The answer of a button row for a 0-based button index.
MsgResult ButtonAnswer(MsgButtons buttons, int index);

}  // namespace kv
