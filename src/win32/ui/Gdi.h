// Colours, fonts and brushes from the records, clamped before they reach
// the platform: a stored font of size 0 or 10,000 or a colour that is
// neither RGB nor a system colour never arrives raw.
#pragma once
#include <windows.h>

#include <cstdint>

#include "model/Project.h"

namespace kv::ui {

// A stored colour (0x00BBGGRR, or 0xFF0000nn for system colour nn) as an
// RGB value; clNone, clDefault and anything else odd give fallback.
COLORREF ToColorRef(int32_t color, COLORREF fallback = GetSysColor(COLOR_BTNFACE));
// A solid brush of that colour, cached for the life of the thread.
HBRUSH SolidBrush(COLORREF color);

// The font of a record, cached: face name cut to the platform's length
// (an empty one is "Tahoma"), styles, charset, size clamped (DisplayClamp.h;
// a negative size is a cell height in pixels).
HFONT FontOf(const TFont& font);
// The text colour of a record's font.
inline COLORREF FontColor(const TFont& font) { return ToColorRef(font.Color, RGB(0, 0, 0)); }

}  // namespace kv::ui
