/*
 * Turns a value control's value into text for listings. It copies the live state in first, then
 * handles the first record type that matches. Positions become integers, dates and times go
 * through the date-time text helpers, and colours become names.
 */
#include "player/ObjectValues.h"

#include "actions/DateTimeText.h"
#include "components/ColorBoxColors.h"
#include "components/ObjectFactory.h"
#include "components/VisualEdits.h"
#include "player/ZephraForm.h"

namespace kv {

String ObjectValueText(TVoObject& object) {
  TZephraForm::ReadLive(object);
  ObjectProps* p = PropsOf(object);
  if (auto* x = dynamic_cast<TVoTrackBarProps*>(p)) return IntToStr(x->Position);
  if (auto* x = dynamic_cast<TVoProgressBarProps*>(p)) return IntToStr(x->Position);
  if (auto* x = dynamic_cast<TVoScrollBarProps*>(p)) return IntToStr(x->Position);
  if (auto* x = dynamic_cast<TVoMonthCalendarProps*>(p)) return DateToText(x->Date);
  if (auto* x = dynamic_cast<TVoDateTimePickerProps*>(p)) {
    // The value format when given; else the time or the short date, by kind.
    if (!x->ValueFormat.empty()) return FormatDateTimeText(x->ValueFormat, x->DateTime);
    // Kind 1 shows the time; every other kind shows the date.
    return x->Kind == 1 ? TimeToText(x->DateTime) : DateToText(x->DateTime);
  }
  if (auto* x = dynamic_cast<TVoColorBoxProps*>(p)) {
    // The named colours are searched first, with the custom entry left out. A colour that has no
    // name there goes to ColorBoxCustomName.
    for (const ColorBoxEntry& e : ColorBoxEntries(0xFF & ~cbsCustomColor))
      if (e.color == x->Selected) return e.name;
    return ColorBoxCustomName(x->Selected);
  }
  return {};
}

}  // namespace kv
