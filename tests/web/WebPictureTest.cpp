// Web images: the size read from a picture's header and where the picture
// lies in its object's box.
#include <nlohmann/json.hpp>

#include "WebTestSupport.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "web/WebPicture.h"

namespace kv::web::test {
namespace {

// Turns each int into one byte, so a header can be written as a mix of small numbers and
// characters.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// A PNG header of 100 x 10 pixels (signature, then the IHDR chunk).
std::vector<uint8_t> Png100x10() {
  return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 100, 0, 0, 0, 10,
                8, 6, 0, 0, 0});
}

// Each case feeds raw header bytes to PictureSize. Width and height are compared only when the
// call should succeed. Data that is cut short, has zero width, has no frame or is of an unknown
// kind must all return false.
TEST(WebPictureSizeTest, HeadersOfEachFormat) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    int32_t width, height;
  } cases[] = {
      {"png", Png100x10(), true, 100, 10},
      {"gif", Bytes({'G', 'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0x05, 0x00}), true, 300, 5},
      {"bmp info header, bottom-up", Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x20, 0, 0, 0,
                                            0x10, 0, 0, 0}),
       true, 32, 16},
      {"bmp top-down (negative height)", Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x20, 0, 0,
                                                0, 0xF0, 0xFF, 0xFF, 0xFF}),
       true, 32, 16},
      // SOI, an APP0 segment of 4 bytes, then SOF0: height 0x0102, width 0x0304.
      {"jpeg", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0x01, 0x02, 0x03, 0x04, 3}), true, 772,
       258},
      {"jpeg without a frame", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0}), false, 0, 0},
      {"png cut short", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H'}), false, 0, 0},
      {"png of zero width", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0,
                                   0, 0, 0, 0, 0, 10}),
       false, 0, 0},
      {"not a picture", Bytes({'<', 's', 'v', 'g'}), false, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(PictureSize(c.bytes, w, h), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.what;
      EXPECT_EQ(h, c.height) << c.what;
    }
  }
}

// PlacePicture gives the picture's box inside an object of w by h. When centred, left is (w - pw)
// / 2 and top is (h - ph) / 2, divided toward zero. So 51 and 100 give -49 / 2 = -24, and 10 and
// 11 give -1 / 2 = 0. Then 50, 10 with 100, 13 give -25 and -3 / 2 = -1, and 151, 20 with 100, 9
// give 25 and 11 / 2 = 5. Uncentred keeps the picture's own size at 0, 0. Stretch fills the
// object's box at 0, 0.
TEST(WebPicturePlaceTest, CentredOffsetsRoundTowardZero) {
  struct Case {
    int32_t w, h, pw, ph;
    bool stretch, center;
    int32_t left, top, width, height;
  } cases[] = {
      {51, 10, 100, 11, false, true, -24, 0, 100, 11},  // -49 div 2 and -1 div 2
      {50, 10, 100, 13, false, true, -25, -1, 100, 13},
      {151, 20, 100, 9, false, true, 25, 5, 100, 9},
      {51, 10, 100, 11, false, false, 0, 0, 100, 11},
      {51, 10, 100, 11, true, true, 0, 0, 51, 10},
  };
  for (const Case& c : cases) {
    const PicturePlace at = PlacePicture(c.w, c.h, c.pw, c.ph, c.stretch, c.center);
    EXPECT_EQ(at.left, c.left) << c.w << " " << c.pw;
    EXPECT_EQ(at.top, c.top) << c.h << " " << c.ph;
    EXPECT_EQ(at.width, c.width);
    EXPECT_EQ(at.height, c.height);
  }
}

using WebImagePageTest = WebProjectTest;

// A 51 by 10 image object with Center set is added to the first form, and after login it is given
// a 100 by 10 PNG. RenderControl must then place it at (51 - 100) / 2 = -24 and (10 - 10) / 2 = 0
// at its natural size. Picture must return its bytes with the PNG mime type.
TEST_F(WebImagePageTest, CentredImageIsDrawnAtTheTruncatedOffset) {
  LoadDemo([](std::string& text) {
    nlohmann::json project = nlohmann::json::parse(text);
    project["Forms"][0]["Form"]["PagePanel"]["Objects"].push_back(
        {{"Name", "Logo"}, {"Type", "otImage"}, {"Enable", true}, {"Visible", true}, {"Align", "alNone"},
         {"Left", 400}, {"Top", 300}, {"Width", 51}, {"Height", 10}, {"Properties", {{"Center", true}}}});
    text = project.dump();
  });
  auto s = NewSession();
  Login(*s, "demo", "secret");
  const int tag = Tag(*s, "Logo");
  ASSERT_GE(tag, 0);
  auto* image = PropsAs<TVoImageProps>(*s->WebForm->GetVoObjectFromName(u"Logo"));
  image->Picture.ClassName = u"TPngImage";
  image->Picture.Data = Png100x10();
  const std::string html = s->WebForm->RenderControl(tag);
  EXPECT_NE(html.find("left:-24px;top:0px;width:100px;height:10px;"), std::string::npos) << html;
  std::string mime, bytes;
  EXPECT_TRUE(s->WebForm->Picture(tag, mime, bytes));
  EXPECT_EQ(mime, "image/png");
}

}  // namespace
}  // namespace kv::web::test
