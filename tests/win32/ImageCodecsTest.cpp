// Image.SaveToFile and CopyToClipboard on the Windows codecs (run under
// Wine): every writable format from one picture, read back by signature,
// size and (where the format keeps them) pixels; the clipboard's bitmap
// read back as another program would.
#include <windows.h>

#include <gtest/gtest.h>

#include "components/VisualContainers.h"
#include "objmethods/ObjectMethodTestSupport.h"
#include "support/TestPictures.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Picture.h"

namespace kv::test {
namespace {

// The colour of pixel (x, y) of a decoded picture (opaque: premultiplied
// alpha changes nothing).
TestPixel PixelAt(const ui::DecodedPicture& picture, int x, int y) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint8_t> bits(static_cast<size_t>(picture.Width() * picture.Height() * 4));
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, picture.Bitmap(), 0, static_cast<UINT>(picture.Height()), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  const uint8_t* p = bits.data() + (static_cast<size_t>(y) * picture.Width() + x) * 4;
  return {p[2], p[1], p[0]};
}

void ExpectTestPixels(const std::vector<uint8_t>& file, int tolerance) {
  auto decoded = ui::DecodePictureBytes(file.data(), file.size());
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->Width(), 3);
  ASSERT_EQ(decoded->Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const TestPixel want = kTestPixels[y][x], got = PixelAt(*decoded, x, y);
      EXPECT_NEAR(got.r, want.r, tolerance) << x << "," << y;
      EXPECT_NEAR(got.g, want.g, tolerance) << x << "," << y;
      EXPECT_NEAR(got.b, want.b, tolerance) << x << "," << y;
    }
}

class ImageCodecsTest : public ObjectMethodTest {
 protected:
  void SetUp() override {
    ObjectMethodTest::SetUp();
    InstallWin32Platform(false);
  }
  TVoObject& ImageWith(const std::vector<uint8_t>& bytes, const char16_t* cls) {
    TVoObject& image = Place(otImage);
    Props<TVoImageProps>(image).Picture.ClassName = cls;
    Props<TVoImageProps>(image).Picture.Data = bytes;
    return image;
  }
  std::vector<uint8_t> Saved(TVoObject& image, const std::string& name) {
    CallOn(image, u"SaveToFile", {u"'" + dir_.FileW(name) + u"'"});
    return ReadFileBytes(dir_.File(name));
  }
  ScopedPlatform restore_;
  TempDir dir_;
};

TEST_F(ImageCodecsTest, SaveToFileWritesTheFormatOfTheExtension) {
  TVoObject& bitmap = ImageWith(TestBitmap24(), u"TBitmap");
  struct Case {
    const char* file;
    std::vector<std::vector<uint8_t>> signatures;
    int tolerance;  // per channel; -1: lossy, the size only
  } cases[] = {
      {"out.png", {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}}, 0},
      {"out.jpg", {{0xFF, 0xD8, 0xFF}}, -1},
      {"out.gif", {{'G', 'I', 'F', '8'}}, 8},  // through a palette made from the picture

      {"out.tif", {{'I', 'I', 42, 0}, {'M', 'M', 0, 42}}, 0},
  };
  std::vector<uint8_t> png;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> file = Saved(bitmap, c.file);
    ASSERT_GT(file.size(), 20u);
    bool signed_ = false;
    for (const auto& s : c.signatures) signed_ = signed_ || std::equal(s.begin(), s.end(), file.begin());
    EXPECT_TRUE(signed_);
    if (c.tolerance >= 0) {
      ExpectTestPixels(file, c.tolerance);
    } else {
      auto decoded = ui::DecodePictureBytes(file.data(), file.size());
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->Width(), 3);
      EXPECT_EQ(decoded->Height(), 2);
    }
    if (c.file == std::string("out.png")) png = file;
  }
  // From a PNG picture back to a bitmap: "BM", 3 by 2, the same pixels.
  TVoObject& fromPng = ImageWith(png, u"TPngImage");
  const std::vector<uint8_t> bmp = Saved(fromPng, "back.bmp");
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmp[18], 3);
  EXPECT_EQ(bmp[22] == 2 || bmp[22] == 0xFE, true);  // bottom-up or top-down
  ExpectTestPixels(bmp, 0);
  // Unknown extensions stay an action error with the codecs too.
  EXPECT_EQ(ErrorOn(otImage, bitmap, u"SaveToFile", {u"'" + dir_.FileW("x.abc") + u"'"}),
            u"Unknown picture file extension: \"" + dir_.FileW("x.abc") + u"\".");
}

// The headless PNG writer's files are real PNG files: the Windows decoder
// reads the same pixels from them.
TEST_F(ImageCodecsTest, HeadlessPngReadsBackWithTheWindowsDecoder) {
  HeadlessPictures headless;
  std::vector<uint8_t> png;
  ASSERT_TRUE(headless.Encode(TestBitmap24(), PictureFormat::Png, png));
  ExpectTestPixels(png, 0);
}

TEST_F(ImageCodecsTest, CopyToClipboardPutsTheBitmapOfThePicture) {
  TVoObject& image = ImageWith(TestBitmap24(), u"TBitmap");
  CallOn(image, u"CopyToClipboard", {});
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, 3);
  EXPECT_EQ(header->biHeight, 2);  // bottom-up
  ASSERT_EQ(header->biBitCount, 24);
  ASSERT_GE(GlobalSize(data), sizeof *header + 24);
  const auto* bits = reinterpret_cast<const uint8_t*>(header + 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = bits + (1 - y) * 12 + x * 3;  // stored bottom row first, 12 bytes a row
      const TestPixel want = kTestPixels[y][x];
      EXPECT_EQ(p[2], want.r) << x << "," << y;
      EXPECT_EQ(p[1], want.g) << x << "," << y;
      EXPECT_EQ(p[0], want.b) << x << "," << y;
    }
  GlobalUnlock(data);
  CloseClipboard();
}

}  // namespace
}  // namespace kv::test
