// Colours, fonts and brushes from the records, clamped before they reach
// the platform: a stored font of size 0 or 10,000 or a colour that is
// neither RGB nor a system colour never arrives raw.
//
// Brushes and fonts are cached per thread, the most recently used ones
// kept (kCachedBrushes, kCachedFonts): a project that tries ten thousand
// sizes or colours does not keep ten thousand GDI objects. A handle from
// SolidBrush or FontOf serves the message being handled (painting, a
// WM_CTLCOLOR* answer): one pushed out of its cache is deleted only once
// the outermost message dispatch has returned. A font given to one of our
// windows with WM_SETFONT (or to a date picker's calendar with
// DTM_SETMCFONT) is held by that window (ui::Window does it) until it gets
// another one or is destroyed, and is never pushed out meanwhile.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/Project.h"

namespace kv::ui {

inline constexpr size_t kCachedBrushes = 64;
inline constexpr size_t kCachedFonts = 64;

// A stored colour (0x00BBGGRR, or 0xFF0000nn for system colour nn) as an
// RGB value; clNone, clDefault and anything else odd give fallback.
COLORREF ToColorRef(int32_t color, COLORREF fallback = GetSysColor(COLOR_BTNFACE));
// A solid brush of that colour, cached.
HBRUSH SolidBrush(COLORREF color);

// The font of a record, cached: face name cut to the platform's length
// (an empty one is "Tahoma"), styles, charset, size clamped (DisplayClamp.h;
// a negative size is a cell height in pixels).
HFONT FontOf(const TFont& font);
// The text colour of a record's font.
inline COLORREF FontColor(const TFont& font) { return ToColorRef(font.Color, RGB(0, 0, 0)); }

// A window keeps font (any font: only cached ones are counted) / lets it go.
void HoldFont(HFONT font) noexcept;
void ReleaseFont(HFONT font) noexcept;
// Deletes the objects pushed out of the caches. Only where no message of
// the thread is being dispatched (the end of the outermost dispatch, the
// program's loop between messages).
void DeleteRetiredGdiObjects() noexcept;

// What the caches of this thread own now.
struct GdiCacheCounts {
  size_t brushes = 0;  // cached brushes
  size_t fonts = 0;    // cached fonts (held ones included)
  size_t held = 0;     // cached fonts a window holds
  size_t retired = 0;  // pushed out, waiting for DeleteRetiredGdiObjects
};
GdiCacheCounts GdiCacheStats();

}  // namespace kv::ui
