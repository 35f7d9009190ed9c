/*
 * Maps a message command's OptionInt to an icon and a button set, then turns the user's answer
 * into the nested list to run, so only the two question kinds can ever select a list.
 */
#include "actions/MessageCommand.h"

#include "model/Global.h"

namespace kv {

MessageKind MessageKindOf(int optionInt) {
  switch (optionInt) {
    case 0:
      return {MsgIcon::Warning, MsgButtons::Ok};
    case 1:
      return {MsgIcon::Information, MsgButtons::Ok};
    case 2:
      return {MsgIcon::Error, MsgButtons::Ok};
    case 3:
      return {MsgIcon::Question, MsgButtons::YesNo};
    case 4:
      return {MsgIcon::Question, MsgButtons::YesNoCancel};
    default:
      return {MsgIcon::None, MsgButtons::Ok};
  }
}

int ShowActionMessage(StringView text, StringView caption, int optionInt) {
  if (MessagesSuppressed()) return 0;
  MessageKind kind = MessageKindOf(optionInt);
  MsgResult answer = ShowMessageBox(text, caption, kind.icon, kind.buttons, 0);
  // Boxes that are not questions always answer 0; in question boxes, Cancel or any answer other
  // than Yes or No also gives 0.
  if (kind.buttons != MsgButtons::YesNo && kind.buttons != MsgButtons::YesNoCancel) return 0;
  if (answer == MsgResult::Yes) return 1;
  if (answer == MsgResult::No) return 2;
  return 0;
}

}  // namespace kv
