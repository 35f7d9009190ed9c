// Pictures of the records decoded for drawing: PNG, JPEG, GIF (first
// frame), BMP and ICO through the Windows Imaging Component. Bytes that do
// not decode give no picture (the record keeps them unchanged).
#pragma once
#include <windows.h>

#include <memory>

#include "model/Project.h"

struct IWICImagingFactory;

namespace kv::ui {

// A decoded picture: a 32-bit top-down DIB with premultiplied alpha.
class DecodedPicture {
 public:
  DecodedPicture(HBITMAP bitmap, int width, int height) : bitmap_(bitmap), width_(width), height_(height) {}
  ~DecodedPicture() { DeleteObject(bitmap_); }
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws into dest (scaled), blending by the picture's alpha.
  void Draw(HDC dc, const RECT& dest) const;

 private:
  HBITMAP bitmap_;
  int width_, height_;
};

// nullptr when the record is empty or its bytes are no picture we read.
std::shared_ptr<DecodedPicture> DecodePicture(const TPicture& picture);
// The same for bare file bytes.
std::shared_ptr<DecodedPicture> DecodePictureBytes(const uint8_t* data, size_t size);

// The process's imaging factory (COM started on this thread), or nullptr.
::IWICImagingFactory* WicFactory();

// An icon of the picture (for a window's caption), or nullptr.
HICON PictureIcon(const TPicture& picture, int size);

}  // namespace kv::ui
