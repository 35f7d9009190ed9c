// The platform's message-box flags read once, portably: the low nibble
// chooses the buttons, the next the icon, the next the default button, two
// bits the modality; the rest only changes how the desktop box looks.
#include <iterator>

#include "platform/Platform.h"

namespace kv {

namespace {

constexpr uint32_t kButtonsMask = 0x0000000F;
constexpr uint32_t kIconMask = 0x000000F0;
constexpr uint32_t kDefaultMask = 0x00000F00;
constexpr uint32_t kModalityMask = 0x00003000;

int ButtonCount(MsgButtons buttons) {
  static const int counts[] = {1, 2, 3, 3, 2, 2, 3};
  return counts[static_cast<int>(buttons)];
}

}  // namespace

MsgResult ButtonAnswer(MsgButtons buttons, int index) {
  using R = MsgResult;
  static const R rows[][3] = {{R::Ok},          {R::Ok, R::Cancel},  {R::Abort, R::Retry, R::Ignore},
                              {R::Yes, R::No, R::Cancel}, {R::Yes, R::No}, {R::Retry, R::Cancel},
                              {R::Cancel, R::TryAgain, R::Continue}};
  if (index < 0 || index >= ButtonCount(buttons)) index = 0;
  return rows[static_cast<int>(buttons)][index];
}

MessageRequest DecodeMessageFlags(uint32_t flags, StringView text, StringView caption) {
  static const MsgIcon icons[] = {MsgIcon::None, MsgIcon::Error, MsgIcon::Question, MsgIcon::Warning,
                                  MsgIcon::Information};
  MessageRequest box;
  box.text = String(text);
  box.caption = String(caption);
  uint32_t buttons = flags & kButtonsMask;
  box.buttons = buttons <= static_cast<uint32_t>(MsgButtons::CancelTryContinue) ? static_cast<MsgButtons>(buttons)
                                                                                  : MsgButtons::Ok;
  uint32_t icon = (flags & kIconMask) >> 4;
  box.icon = icon < std::size(icons) ? icons[icon] : MsgIcon::None;
  // The fourth default is the help button a box may add beside its row.
  uint32_t def = (flags & kDefaultMask) >> 8;
  box.defaultButton = def <= 3 ? static_cast<int>(def) : 0;
  switch (flags & kModalityMask) {
    case 0x1000: box.modality = MsgModality::System; break;
    case 0x2000: box.modality = MsgModality::Task; break;
    default: box.modality = MsgModality::Application; break;
  }
  box.desktopFlags = flags & ~(kButtonsMask | kIconMask | kDefaultMask | kModalityMask);
  return box;
}

}  // namespace kv
