// The platform's pictures (IPictures): a picture written in another file
// format through the encoders of the Windows Imaging Component, and a
// picture put on the clipboard as a device-independent bitmap. The picture
// is decoded as it is for drawing (ui::DecodePictureBytes).
#include <objbase.h>
#include <wincodec.h>

#include <cstring>

#include "win32/Win32Services.h"
#include "win32/ui/Picture.h"

namespace kv {
namespace {

// Holds one COM interface pointer and releases it when the holder goes out of scope, so every
// early return in EncodePicture frees what was made so far. The address operator hands out the raw
// pointer's address for creation calls to fill, so it is only used on an empty holder; a filled
// one would lose its old pointer unreleased.
template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// Any format not listed here, Tiff among them, is written in the TIFF container.
const GUID& ContainerOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png: return GUID_ContainerFormatPng;
    case PictureFormat::Jpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::Bmp: return GUID_ContainerFormatBmp;
    case PictureFormat::Gif: return GUID_ContainerFormatGif;
    default: return GUID_ContainerFormatTiff;
  }
}

// The pixel format asked of the encoder: with alpha where the file keeps it.
WICPixelFormatGUID PixelFormatOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Tiff: return GUID_WICPixelFormat32bppBGRA;
    case PictureFormat::Gif: return GUID_WICPixelFormat8bppIndexed;
    default: return GUID_WICPixelFormat24bppBGR;
  }
}

// Copies the whole content of a memory-backed stream into out, from the start of its memory and
// for the size Stat reports, whatever the stream's seek position. An empty stream, or one over
// 0x7FFFFFFF bytes, fails, so a successful encode never yields an empty vector.
bool ReadStream(IStream* stream, std::vector<uint8_t>& out) {
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart == 0 ||
      stat.cbSize.QuadPart > 0x7FFFFFFF)
    return false;
  HGLOBAL memory = nullptr;
  if (FAILED(GetHGlobalFromStream(stream, &memory))) return false;
  const void* bytes = GlobalLock(memory);
  if (!bytes) return false;
  out.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + stat.cbSize.QuadPart);
  GlobalUnlock(memory);
  return true;
}

// Decodes the picture to a bitmap, wraps it as a WIC bitmap and encodes one frame into a growable
// memory stream, whose bytes are then copied out. The calls keep WIC's order: frame Initialize,
// SetSize, SetPixelFormat, SetPalette when indexed, WriteSource, then the frame's Commit before
// the encoder's.
bool EncodePicture(const std::vector<uint8_t>& picture, PictureFormat format, std::vector<uint8_t>& out) {
  auto decoded = ui::DecodePictureBytes(picture.data(), picture.size());
  IWICImagingFactory* factory = ui::WicFactory();
  if (!decoded || !factory) return false;
  Com<IWICBitmap> bitmap;
  if (FAILED(factory->CreateBitmapFromHBITMAP(decoded->Bitmap(), nullptr, WICBitmapUsePremultipliedAlpha, &bitmap)))
    return false;
  Com<IStream> stream;
  // TRUE: the stream owns its memory and frees it on release, after ReadStream has copied it.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  Com<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(ContainerOf(format), nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)))
    return false;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.p)) ||
      FAILED(frame->SetSize(static_cast<UINT>(decoded->Width()), static_cast<UINT>(decoded->Height()))))
    return false;
  // The encoder answers the nearest format it writes.
  WICPixelFormatGUID pixels = PixelFormatOf(format);
  // SetPixelFormat may replace pixels with what the encoder writes; the branch below tests that
  // answer, not the format asked for.
  if (FAILED(frame->SetPixelFormat(&pixels))) return false;
  Com<IWICBitmapSource> source;
  Com<IWICPalette> palette;
  Com<IWICFormatConverter> converter;
  if (IsEqualGUID(pixels, GUID_WICPixelFormat8bppIndexed)) {
    // Indexed (GIF): the picture's own 256 colours, else the web palette.
    if (FAILED(factory->CreatePalette(&palette))) return false;
    // The palette takes up to 256 colours found in the bitmap; only when that fails is the fixed
    // web palette used.
    if (FAILED(palette->InitializeFromBitmap(bitmap.p, 256, FALSE)) &&
        FAILED(palette->InitializePredefined(WICBitmapPaletteTypeFixedWebPalette, FALSE)))
      return false;
    // The converter and the frame share one palette, so the indices the converter writes mean the
    // same colours in the file.
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(bitmap.p, pixels, WICBitmapDitherTypeNone, palette.p, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(frame->SetPalette(palette.p)))
      return false;
    if (FAILED(converter->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(&source)))) return false;
  } else if (FAILED(WICConvertBitmapSource(pixels, bitmap.p, &source))) {
    return false;
  }
  if (FAILED(frame->WriteSource(source.p, nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()))
    return false;
  return ReadStream(stream.p, out);
}

// The picture over white in a 24-bit bottom-up DIB: header and bits.
HGLOBAL PictureDib(const ui::DecodedPicture& picture) {
  // A positive height makes the DIB bottom-up. The bits are filled with 0xFF first so that parts
  // the picture leaves undrawn stay white.
  const int w = picture.Width(), h = picture.Height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!canvas || !bits) {
    if (canvas) DeleteObject(canvas);
    return nullptr;
  }
  // Rows are padded to a multiple of 4 bytes: a width of 10 needs 30 bytes, so the stride is 32.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t size = stride * static_cast<size_t>(h);
  std::memset(bits, 0xFF, size);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  picture.Draw(dc, RECT{0, 0, w, h});
  // Flushes batched drawing so the bits are complete before they are copied.
  GdiFlush();
  SelectObject(dc, old);
  DeleteDC(dc);
  info.bmiHeader.biSizeImage = static_cast<DWORD>(size);
  // The CF_DIB layout: the header directly followed by the bits, with no colour table for a 24-bit
  // BI_RGB image. A failed allocation returns nullptr.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof info.bmiHeader + size);
  if (void* p = memory ? GlobalLock(memory) : nullptr) {
    std::memcpy(p, &info.bmiHeader, sizeof info.bmiHeader);
    std::memcpy(static_cast<uint8_t*>(p) + sizeof info.bmiHeader, bits, size);
    GlobalUnlock(memory);
  }
  DeleteObject(canvas);
  return memory;
}

// The clipboard's owner: a message-only window of the user-interface thread.
HWND ClipboardOwner() {
  // Created once, on the thread of the first call; HWND_MESSAGE makes it a message-only window.
  static HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  return owner;
}

class Win32Pictures final : public IPictures {
 public:
  // out is cleared before and after a failure, so a caller never sees partial bytes.
  bool Encode(const std::vector<uint8_t>& picture, PictureFormat format, std::vector<uint8_t>& out) override {
    out.clear();
    if (EncodePicture(picture, format, out)) return true;
    out.clear();
    return false;
  }

  bool CopyToClipboard(const std::vector<uint8_t>& picture) override {
    auto decoded = ui::DecodePictureBytes(picture.data(), picture.size());
    if (!decoded) return false;
    HGLOBAL dib = PictureDib(*decoded);
    if (!dib) return false;
    // On success the clipboard takes ownership of dib; it is freed here only when opening the
    // clipboard or handing over the data fails.
    if (!OpenClipboard(ClipboardOwner())) {
      GlobalFree(dib);
      return false;
    }
    // Previous clipboard content is removed before the bitmap is put.
    EmptyClipboard();
    const bool put = SetClipboardData(CF_DIB, dib) != nullptr;
    if (!put) GlobalFree(dib);
    CloseClipboard();
    return put;
  }
};

}  // namespace

IPictures& Win32PictureCodecs() {
  static Win32Pictures pictures;
  return pictures;
}

}  // namespace kv
