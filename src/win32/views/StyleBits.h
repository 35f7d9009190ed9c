// Changing the style bits of a live control (tab stop, orientation, ticks)
// and loading the common control classes the value views need.
#pragma once
#include <windows.h>

#include <commctrl.h>

namespace kv::views {

// Replaces the bits of mask in the window's style (or extended style) and
// lets the frame follow.
inline void ReplaceStyle(HWND h, LONG_PTR mask, LONG_PTR bits, int which = GWL_STYLE) {
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, which);
  LONG_PTR want = (style & ~mask) | (bits & mask);
  if (want == style) return;
  SetWindowLongPtrW(h, which, want);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(h, nullptr, TRUE);
}

// Track bars, progress bars, up-down buttons, date pickers and calendars.
inline void LoadValueControlClasses() {
  static const bool loaded = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)loaded;
}

}  // namespace kv::views
