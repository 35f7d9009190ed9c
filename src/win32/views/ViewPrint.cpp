#include "win32/views/ViewPrint.h"

#include <algorithm>
#include <memory>

#include "win32/ui/Control.h"
#include "win32/ui/Gdi.h"
#include "win32/views/ObjectView.h"

namespace kv::views {
namespace {

constexpr int kMaxDepth = 200;  // far deeper than any window nests its children

// A 32-bit top-down DIB section selected into a memory DC of its own.
class DibCanvas {
 public:
  DibCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~DibCanvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool Valid() const { return old_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return dc_; }
  uint32_t* Pixels() const { return static_cast<uint32_t*>(bits_); }
  // GDI leaves the alpha byte alone: whatever a window drew over its own
  // rectangle is opaque.
  void MakeOpaque() {
    GdiFlush();
    uint32_t* p = Pixels();
    for (size_t i = 0, n = static_cast<size_t>(width_) * height_; i < n; ++i) p[i] |= 0xFF000000u;
  }
  void CopyTo(ViewImage& image) const {
    GdiFlush();
    image.width = width_;
    image.height = height_;
    image.pixels.assign(Pixels(), Pixels() + static_cast<size_t>(width_) * height_);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Our containers paint their background and windowless items on WM_PAINT
// only; printed, they are painted here. origin: the client area's place in
// the window's bitmap.
void PaintContainer(ui::Container& container, HDC dc, POINT origin) {
  RECT client{};
  GetClientRect(container.Handle(), &client);
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  if (container.Painter)
    container.Painter(dc, client);
  else
    FillRect(dc, &client, ui::SolidBrush(container.Background));
  for (ui::WindowlessItem* item : container.Items()) {
    if (!item->Visible) continue;
    const int inner = SaveDC(dc);
    IntersectClipRect(dc, item->Bounds.left, item->Bounds.top, item->Bounds.right, item->Bounds.bottom);
    item->Paint(dc);
    RestoreDC(dc, inner);
  }
  RestoreDC(dc, saved);
}

bool Shown(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Prints hwnd into a bitmap of its size, then its children over it, each
// the same way (bottom of the z-order first), clipped to its client area.
bool PrintInto(HWND hwnd, DibCanvas*& out, std::vector<std::unique_ptr<DibCanvas>>& keep, int depth) {
  RECT window{};
  if (!GetWindowRect(hwnd, &window)) return false;
  const int w = window.right - window.left, h = window.bottom - window.top;
  if (w <= 0 || h <= 0) return false;
  auto canvas = std::make_unique<DibCanvas>(w, h);
  if (!canvas->Valid()) return false;
  HDC dc = canvas->Dc();
  SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  origin.x -= window.left;
  origin.y -= window.top;
  if (auto* container = dynamic_cast<ui::Container*>(ui::Window::FromHandle(hwnd)))
    PaintContainer(*container, dc, origin);
  canvas->MakeOpaque();
  if (depth < kMaxDepth) {
    RECT client{};
    GetClientRect(hwnd, &client);
    for (HWND child = GetWindow(GetWindow(hwnd, GW_CHILD), GW_HWNDLAST); child;
         child = GetWindow(child, GW_HWNDPREV)) {
      if (!Shown(child)) continue;
      DibCanvas* printed = nullptr;
      if (!PrintInto(child, printed, keep, depth + 1)) continue;
      RECT at{};
      GetWindowRect(child, &at);
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, origin.x, origin.y, origin.x + client.right, origin.y + client.bottom);
      BitBlt(dc, at.left - window.left, at.top - window.top, at.right - at.left, at.bottom - at.top,
             printed->Dc(), 0, 0, SRCCOPY);
      RestoreDC(dc, saved);
    }
  }
  out = canvas.get();
  keep.push_back(std::move(canvas));
  return true;
}

}  // namespace

bool PrintWindowImage(HWND hwnd, ViewImage& image) {
  if (!hwnd || !IsWindow(hwnd)) return false;
  // The children's bitmaps live until the whole tree is printed (few and
  // small: a form's controls).
  std::vector<std::unique_ptr<DibCanvas>> keep;
  DibCanvas* root = nullptr;
  if (!PrintInto(hwnd, root, keep, 0)) return false;
  root->CopyTo(image);
  return true;
}

bool PrintView(const ObjectView& view, ViewImage& image) {
  if (HWND h = view.Handle()) return PrintWindowImage(h, image);
  auto* item = dynamic_cast<const ui::WindowlessItem*>(&view);
  if (!item) return false;
  const RECT b = item->Bounds;
  const int w = b.right - b.left, h = b.bottom - b.top;
  if (w <= 0 || h <= 0) return false;
  DibCanvas canvas(w, h);
  if (!canvas.Valid()) return false;
  // Over the colour of its container, as it shows there.
  RECT all{0, 0, w, h};
  const ui::Container* owner = item->Owner();
  FillRect(canvas.Dc(), &all, ui::SolidBrush(owner ? owner->Background : GetSysColor(COLOR_BTNFACE)));
  SetViewportOrgEx(canvas.Dc(), -b.left, -b.top, nullptr);
  const_cast<ui::WindowlessItem*>(item)->Paint(canvas.Dc());
  canvas.MakeOpaque();
  canvas.CopyTo(image);
  return true;
}

}  // namespace kv::views
