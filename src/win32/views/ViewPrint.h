// A view printed into a bitmap: the designer's off-screen canvas shows its
// form as a picture, and the tests read what a view draws. Each window is
// printed (WM_PRINT) into a bitmap of its own and copied into place in its
// parent's; the windowless items of a container are painted directly.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

namespace kv::views {

class ObjectView;

// A 32-bit picture: rows top-down, each pixel 0xAARRGGBB; alpha 255 where a
// window or item was drawn, 0 elsewhere.
struct ViewImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window hwnd with its frame, its client area and every visible child
// window at every depth, clipped as on screen. False when it is no window.
bool PrintWindowImage(HWND hwnd, ViewImage& image);
// The view as it would show: its window (children included), or for a
// windowless view the item alone at its size. False when it has nothing to
// print (no window, or a window of size 0).
bool PrintView(const ObjectView& view, ViewImage& image);

// The pixel of a COLORREF (0x00BBGGRR) as a ViewImage holds it, opaque.
constexpr uint32_t ImagePixel(COLORREF color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace kv::views
