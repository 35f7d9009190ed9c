#include "win32/ui/Gdi.h"

#include "components/DisplayClamp.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace kv::ui {
namespace {

// Brushes and fonts are few (one per distinct colour or font of a project)
// and shared by every window; they live as long as the program.
std::unordered_map<COLORREF, HBRUSH>& Brushes() {
  static std::unordered_map<COLORREF, HBRUSH> brushes;
  return brushes;
}

using FontKey = std::tuple<std::u16string, int, uint8_t, uint8_t>;
std::map<FontKey, HFONT>& Fonts() {
  static std::map<FontKey, HFONT> fonts;
  return fonts;
}

}  // namespace

COLORREF ToColorRef(int32_t color, COLORREF fallback) {
  uint32_t c = static_cast<uint32_t>(color);
  if ((c & 0xFF000000u) == 0xFF000000u) {
    uint32_t index = c & 0xFFu;
    if (index > COLOR_MENUBAR) return fallback;
    return GetSysColor(static_cast<int>(index));
  }
  if ((c & 0xFF000000u) != 0) return fallback;  // clNone, clDefault, palette forms
  return static_cast<COLORREF>(c);
}

HBRUSH SolidBrush(COLORREF color) {
  auto& brushes = Brushes();
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second;
  HBRUSH b = CreateSolidBrush(color);
  brushes.emplace(color, b);
  return b;
}

HFONT FontOf(const TFont& font) {
  std::u16string face = font.Name.empty() ? std::u16string(u"Tahoma") : std::u16string(font.Name);
  if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
  int32_t size = ClampFontSize(font.Size);
  FontKey key{face, size, font.Style, font.Charset};
  auto& fonts = Fonts();
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf{};
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  lf.lfHeight = size > 0 ? -MulDiv(size, dpi > 0 ? dpi : 96, 72) : -size;
  lf.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.Style & fsItalic) ? TRUE : FALSE;
  lf.lfUnderline = (font.Style & fsUnderline) ? TRUE : FALSE;
  lf.lfStrikeOut = (font.Style & fsStrikeOut) ? TRUE : FALSE;
  lf.lfCharSet = font.Charset;
  lf.lfQuality = DEFAULT_QUALITY;
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT f = CreateFontIndirectW(&lf);
  if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts.emplace(key, f);
  return f;
}

}  // namespace kv::ui
