// What the views share when one property of a record changes
// (IObjectView::ApplyProperty): matching the field's name against the keys
// a view handles, and redrawing a control whose look follows the record.
//
// Each view's ApplyProperty handles every key of its record's field list by
// changing just that on the live window; the window handle stays. Keys
// with nothing to show on the desktop (custom events, web settings,
// validation texts, values used only by methods, names bound when the form
// starts) are accepted and change nothing.
//
// The only keys that make a control's window again, because the control
// reads that style only when it is made (each keeps what the user changed,
// and does nothing while the value is unchanged):
//
//   view                 key                            style
//   ListBoxView          MultiSelect                    LBS_EXTENDEDSEL
//   ScrollBarView        Kind                           SBS_HORZ / SBS_VERT
//   DateTimePickerView   Kind, DateFormat, DateMode     DTS_TIMEFORMAT, DTS_LONGDATEFORMAT, DTS_UPDOWN
//   DbListView (combo)   Style                          CBS_SIMPLE / CBS_DROPDOWN / CBS_DROPDOWNLIST
//
// The grid and the navigator make their portable model again for the keys
// it takes when it is made (Options, ReadOnly, Columns; VisibleButtons,
// Hints, ConfirmDelete); their window stays.
#pragma once
#include <windows.h>

#include <initializer_list>

#include "base/Strings.h"

namespace kv::views {

// Whether name is one of keys.
inline bool KeyIn(StringView name, std::initializer_list<StringView> keys) {
  for (StringView key : keys)
    if (name == key) return true;
  return false;
}

// The custom events: the form runs them, nothing on screen changes.
inline bool EventKey(StringView name) { return name == u"CustomEvents"; }

// Paints the control again (with its background) the next time it paints.
inline void Redraw(HWND h) {
  if (h) InvalidateRect(h, nullptr, TRUE);
}

}  // namespace kv::views
