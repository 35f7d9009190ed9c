// Image.SaveToFile writes the format of the file name's extension: the
// picture's own bytes when it already has that format, else what the
// platform's codecs make of it; a format that cannot be written is an
// action error naming it. CopyToClipboard without a clipboard says so.
#include "support/TestPictures.h"
#include "objmethods/ObjectMethodTestSupport.h"

#include "components/VisualContainers.h"

namespace kv::test {
namespace {

uint32_t Be32At(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

class ImageMethodsTest : public ObjectMethodTest {
 protected:
  void SetUp() override {
    ObjectMethodTest::SetUp();
    Platform().pictures = &headless_;  // the same answers natively and under Wine
  }
  TVoObject& ImageWith(const std::vector<uint8_t>& bytes, const char16_t* cls) {
    TVoObject& image = Place(otImage);
    Props<TVoImageProps>(image).Picture.ClassName = cls;
    Props<TVoImageProps>(image).Picture.Data = bytes;
    return image;
  }
  String Quoted(const std::string& name) { return u"'" + dir_.FileW(name) + u"'"; }

  ScopedPlatform restore_;
  HeadlessPictures headless_;
  TempDir dir_;
};

TEST_F(ImageMethodsTest, SameFormatKeepsTheBytesAndBitmapBecomesPng) {
  const std::vector<uint8_t> bmp = TestBitmap24();
  TVoObject& image = ImageWith(bmp, u"TBitmap");
  CallOn(image, u"SaveToFile", {Quoted("same.bmp")});
  EXPECT_EQ(ReadFileBytes(dir_.File("same.bmp")), bmp);

  CallOn(image, u"SaveToFile", {Quoted("copy.png")});
  const std::vector<uint8_t> png = ReadFileBytes(dir_.File("copy.png"));
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(Be32At(png, 16), 3u);  // width
  EXPECT_EQ(Be32At(png, 20), 2u);  // height
}

// Without the platform's codecs the pixels go into stored deflate blocks:
// the rows read back top row first, R G B, each after a filter byte 0.
TEST_F(ImageMethodsTest, HeadlessPngHoldsTheBitmapsRows) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(headless_.Encode(TestBitmap24(), PictureFormat::Png, png));
  // IHDR: 13 bytes of data; IDAT follows it.
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 2);  // colour type RGB
  const size_t idat = 8 + 12 + 13;
  ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  const uint32_t length = Be32At(png, idat);
  const std::vector<uint8_t> z(png.begin() + idat + 8, png.begin() + idat + 8 + length);
  ASSERT_GE(z.size(), 2u + 5u + 4u);
  EXPECT_EQ(z[0], 0x78);
  EXPECT_EQ(z[2], 1);  // one final stored block
  const size_t n = z[3] | (z[4] << 8);
  EXPECT_EQ((z[5] | (z[6] << 8)), (~n & 0xFFFF));
  const std::vector<uint8_t> rows(z.begin() + 7, z.begin() + 7 + static_cast<std::ptrdiff_t>(n));
  EXPECT_EQ(rows, TestBitmapRowsRgb());
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST_F(ImageMethodsTest, FormatsThatCannotBeWrittenAreActionErrors) {
  TVoObject& image = ImageWith(TestBitmap24(), u"TBitmap");
  struct Case {
    const char* file;
    std::u16string message;
  } cases[] = {
      {"photo.jpg", u"Cannot save the picture as JPG: \""},   // no encoder here
      {"icon.ico", u"Cannot save the picture as ICO: \""},    // read only
      {"picture.xyz", u"Unknown picture file extension: \""},
      {"noextension", u"Unknown picture file extension: \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ErrorOn(otImage, image, u"SaveToFile", {Quoted(c.file)}), c.message + dir_.FileW(c.file) + u"\".");
    EXPECT_FALSE(Platform().files->Exists(dir_.FileW(c.file)));
  }
  // A damaged bitmap (its header promises more rows than it holds) is not
  // converted either, and nothing is written.
  std::vector<uint8_t> damaged = TestBitmap24();
  damaged[22] = 200;  // height
  TVoObject& bad = ImageWith(damaged, u"TBitmap");
  EXPECT_EQ(ErrorOn(otImage, bad, u"SaveToFile", {Quoted("bad.png")}),
            u"Cannot save the picture as PNG: \"" + dir_.FileW("bad.png") + u"\".");
  EXPECT_FALSE(Platform().files->Exists(dir_.FileW("bad.png")));
  // An empty picture saves nothing.
  TVoObject& empty = Place(otImage);
  EXPECT_EQ(ErrorOn(otImage, empty, u"SaveToFile", {Quoted("empty.png")}), u"");
  EXPECT_FALSE(Platform().files->Exists(dir_.FileW("empty.png")));
}

TEST_F(ImageMethodsTest, CopyToClipboardWithoutAClipboardSaysSo) {
  TVoObject& image = ImageWith(TestBitmap24(), u"TBitmap");
  EXPECT_EQ(ErrorOn(otImage, image, u"CopyToClipboard", {}), u"Cannot copy the picture to the clipboard.");
  TVoObject& empty = Place(otImage);
  EXPECT_EQ(ErrorOn(otImage, empty, u"CopyToClipboard", {}), u"");
}

}  // namespace
}  // namespace kv::test
