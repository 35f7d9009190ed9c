// What the views share when one property of a record changes
// (IObjectView::ApplyProperty): matching the field's name against the keys
// a view handles, and redrawing a control whose look follows the record.
//
// Each view's ApplyProperty handles every key of its record's field list by
// changing just that on the live window; the window handle stays. The keys
// a view recreates its window for (a style the control reads only when it
// is made) are listed in a table beside that view's ApplyProperty. Keys
// with nothing to show on the desktop (custom events, web settings,
// validation texts, values used only by methods, names bound when the form
// starts) are accepted and change nothing.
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
