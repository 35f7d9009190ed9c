#include "win32/ui/Gdi.h"

#include <algorithm>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "components/DisplayClamp.h"

namespace kv::ui {
namespace {

// Objects pushed out of a cache, deleted when nothing can be using them.
struct RetiredObjects {
  std::vector<HGDIOBJ> items;
  ~RetiredObjects() {
    for (HGDIOBJ h : items) DeleteObject(h);
  }
};
std::vector<HGDIOBJ>& Retired() {
  thread_local RetiredObjects retired;
  return retired.items;
}

// A least-recently-used cache of GDI objects by key. An object a window
// holds stays however old it is; the cache then runs over its capacity by
// the held ones only.
template <class Key>
class GdiCache {
 public:
  explicit GdiCache(size_t capacity) : capacity_(capacity) {}
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  ~GdiCache() {
    // The thread ends: what no window holds goes (a held one stays with its window).
    for (Entry& e : lru_)
      if (e.holds == 0) DeleteObject(e.handle);
  }

  HGDIOBJ Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->handle;
  }
  void Add(const Key& key, HGDIOBJ handle) {
    lru_.push_front(Entry{key, handle, 0});
    index_[key] = lru_.begin();
    byHandle_[handle] = lru_.begin();
    Trim();
  }
  // false: not one of this cache's objects.
  bool Hold(HGDIOBJ handle) noexcept {
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end()) return false;
    if (it->second->holds++ == 0) ++held_;
    return true;
  }
  bool Release(HGDIOBJ handle) noexcept {
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end() || it->second->holds == 0) return false;
    if (--it->second->holds == 0) --held_;
    Trim();
    return true;
  }
  size_t Size() const { return lru_.size(); }
  size_t Held() const { return held_; }

 private:
  struct Entry {
    Key key;
    HGDIOBJ handle;
    int holds;
  };
  void Trim() noexcept {
    // The oldest entries no window holds go first.
    auto it = lru_.end();
    while (lru_.size() > capacity_ && it != lru_.begin()) {
      --it;
      if (it->holds > 0) continue;
      try {
        Retired().push_back(it->handle);
      } catch (...) {
        DeleteObject(it->handle);  // no memory to wait with: the oldest goes now
      }
      index_.erase(it->key);
      byHandle_.erase(it->handle);
      it = lru_.erase(it);
    }
  }

  size_t capacity_;
  size_t held_ = 0;  // entries with holds > 0
  std::list<Entry> lru_;  // most recently used first
  std::map<Key, typename std::list<Entry>::iterator> index_;
  std::unordered_map<HGDIOBJ, typename std::list<Entry>::iterator> byHandle_;
};

GdiCache<COLORREF>& Brushes() {
  thread_local GdiCache<COLORREF> brushes(kCachedBrushes);
  return brushes;
}

using FontKey = std::tuple<std::u16string, int, uint8_t, uint8_t>;
GdiCache<FontKey>& Fonts() {
  thread_local GdiCache<FontKey> fonts(kCachedFonts);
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
  if (HGDIOBJ b = brushes.Find(color)) return static_cast<HBRUSH>(b);
  HBRUSH b = CreateSolidBrush(color);
  if (!b) return static_cast<HBRUSH>(GetStockObject(color == RGB(255, 255, 255) ? WHITE_BRUSH : BLACK_BRUSH));
  brushes.Add(color, b);
  return b;
}

HFONT FontOf(const TFont& font) {
  std::u16string face = font.Name.empty() ? std::u16string(u"Tahoma") : std::u16string(font.Name);
  if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
  int32_t size = ClampFontSize(font.Size);
  FontKey key{face, size, font.Style, font.Charset};
  auto& fonts = Fonts();
  if (HGDIOBJ f = fonts.Find(key)) return static_cast<HFONT>(f);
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
  if (!f) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts.Add(key, f);
  return f;
}

void HoldFont(HFONT font) noexcept {
  if (font) Fonts().Hold(font);
}

void ReleaseFont(HFONT font) noexcept {
  if (font) Fonts().Release(font);
}

void DeleteRetiredGdiObjects() noexcept {
  std::vector<HGDIOBJ> retired;
  retired.swap(Retired());
  for (HGDIOBJ h : retired) DeleteObject(h);
}

GdiCacheCounts GdiCacheStats() {
  GdiCacheCounts counts;
  counts.brushes = Brushes().Size();
  counts.fonts = Fonts().Size();
  counts.held = Fonts().Held();
  counts.retired = Retired().size();
  return counts;
}

}  // namespace kv::ui
