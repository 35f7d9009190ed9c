// The user interface of the command-line tool: a message box writes its
// caption and text to stderr and answers its default button.
#pragma once
#include "platform/Platform.h"

namespace kv {

class HeadlessUi : public IUi {
 public:
  MsgResult ShowMessage(const MessageRequest& box) override;
};

}  // namespace kv
