// ctMessage (13): a message box with the text Param1 and the caption Param2.
// OptionInt: 0 warning, 1 information, 2 stop (each with OK), 3 question
// with Yes and No, 4 question with Yes, No and Cancel; other values no icon
// and OK. For 3 and 4, Yes runs Actions1 and No Actions2.
#pragma once
#include "platform/Platform.h"

namespace kv {

struct MessageKind {
  MsgIcon icon;
  MsgButtons buttons;
};
MessageKind MessageKindOf(int optionInt);

// Shows the box (nothing in the player of a web application) and answers
// which nested list to run: 1 Actions1, 2 Actions2, 0 none.
int ShowActionMessage(StringView text, StringView caption, int optionInt);

}  // namespace kv
