/*
 * Decodes picture bytes with the Windows Imaging Component into a 32-bit top-down DIB with
 * premultiplied alpha, which it then draws or turns into an icon. DecodePictureBytes builds a WIC
 * stream over the bytes, then a decoder, its first frame and a conversion to premultiplied BGRA.
 * It checks the size limits and copies the pixels into a DIB section that the returned
 * DecodedPicture owns. Draw alpha-blends that DIB, scaled, into a rectangle, and PictureIcon draws
 * it into a square DIB to build an icon.
 */
#include "win32/ui/Picture.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>

namespace kv::ui {
namespace {

// Larger pictures are refused rather than allocated (64 megapixels).
constexpr UINT kMaxPixels = 64u * 1024u * 1024u;

// Holds one COM reference and releases it at scope end; operator& hands out the empty slot for an
// out parameter, and each use here fills a still-empty one.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

}  // namespace

IWICImagingFactory* WicFactory() {
  // The static is initialised once, on the first caller's thread, which COM joins as a
  // single-threaded apartment; a failed CoCreateInstance caches nullptr, so later calls answer
  // nullptr too.
  static IWICImagingFactory* factory = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* f = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&f))))
      f = nullptr;
    return f;
  }();
  return factory;
}

void DecodedPicture::Draw(HDC dc, const RECT& dest) const {
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, bitmap_);
  // Constant alpha 255 with AC_SRC_ALPHA makes each pixel's own premultiplied alpha decide the
  // blend, which matches the PBGRA layout the decoder produced.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  int w = dest.right - dest.left, h = dest.bottom - dest.top;
  // An empty or inverted rectangle draws nothing; HALFTONE smooths the scaling when dest differs
  // from the picture's size.
  if (w > 0 && h > 0) {
    SetStretchBltMode(dc, HALFTONE);
    AlphaBlend(dc, dest.left, dest.top, w, h, mem, 0, 0, width_, height_, blend);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
}

std::shared_ptr<DecodedPicture> DecodePictureBytes(const uint8_t* data, size_t size) {
  // The upper bound keeps size within the DWORD that InitializeFromMemory takes.
  if (!data || size == 0 || size > 0x7FFFFFFF) return nullptr;
  IWICImagingFactory* factory = WicFactory();
  if (!factory) return nullptr;
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream))) return nullptr;
  // The stream reads data in place, so the caller's bytes only need to live until this function
  // returns.
  if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) return nullptr;
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
    return nullptr;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, &frame))) return nullptr;
  ComPtr<IWICBitmapSource> converted;
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted))) return nullptr;
  UINT w = 0, h = 0;
  // Each side may be at most 32768, and the product at most kMaxPixels: 8192 x 8192 = 67,108,864
  // passes exactly, while 8192 x 8193 is refused.
  if (FAILED(converted->GetSize(&w, &h)) || w == 0 || h == 0 || w > 32768 || h > 32768 ||
      static_cast<uint64_t>(w) * h > kMaxPixels)
    return nullptr;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = static_cast<LONG>(w);
  // A negative height makes the DIB top-down, so its first row is the picture's top row, as
  // CopyPixels writes it.
  bi.bmiHeader.biHeight = -static_cast<LONG>(h);
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) {
    if (bmp) DeleteObject(bmp);
    return nullptr;
  }
  // Rows of 32-bit pixels need no padding: a picture 100 wide has a stride of 400, and with 100
  // rows the buffer is 40,000 bytes.
  UINT stride = w * 4;
  if (FAILED(converted->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
    DeleteObject(bmp);
    return nullptr;
  }
  // From here the DecodedPicture owns bmp and deletes it in its destructor.
  return std::make_shared<DecodedPicture>(bmp, static_cast<int>(w), static_cast<int>(h));
}

std::shared_ptr<DecodedPicture> DecodePicture(const TPicture& picture) {
  if (picture.Data.empty()) return nullptr;
  return DecodePictureBytes(picture.Data.data(), picture.Data.size());
}

HICON PictureIcon(const TPicture& picture, int size) {
  auto decoded = DecodePicture(picture);
  if (!decoded) return nullptr;
  // Scale into a size-by-size colour bitmap with its alpha; the mask is unused.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size;
  bi.bmiHeader.biHeight = -size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  // biCompression stays zero, which is BI_RGB.
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!color) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, color);
  RECT r{0, 0, size, size};
  decoded->Draw(dc, r);
  SelectObject(dc, old);
  DeleteDC(dc);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  // The icon is made from its own copies of both bitmaps, so they are deleted right after.
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

}  // namespace kv::ui
