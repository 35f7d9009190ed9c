// Escaping of every text put into pages and answers, colours and fonts as
// CSS, and the constant-time comparison of the login.
#include <gtest/gtest.h>

#include "web/HtmlText.h"

namespace kv::web {
namespace {

// Each row pairs an input with its escaped form. The characters that can open or close markup or
// an attribute value become entities. An existing entity is escaped again, and multi-byte UTF-8
// passes through as the same bytes.
TEST(HtmlTextTest, HtmlEscapeLeavesNoMarkup) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a & b", "a &amp; b"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"&amp;", "&amp;amp;"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 passes unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEscape(std::string_view(c.in)), c.out) << c.in;
}

TEST(HtmlTextTest, JsonStringIsInertInsideHtml) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"</script><b>", "\"\\u003c/script\\u003e\\u003cb\\u003e\""},
      {"a&b'c", "\"a\\u0026b\\u0027c\""},
      {"line\r\nnext\ttab", "\"line\\r\\nnext\\ttab\""},
      {"\x01", "\"\\u0001\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(std::string_view(c.in)), c.out) << c.in;
}

TEST(HtmlTextTest, StoredColoursBecomeCssColours) {
  EXPECT_EQ(CssColor(0x0000FF), "#ff0000");   // clRed is stored 0x00BBGGRR
  EXPECT_EQ(CssColor(0xFF0000), "#0000ff");   // clBlue
  // Red sits in the lowest byte, so 0x123456 reads as red 0x56, green 0x34 and blue 0x12, giving
  // #563412.
  EXPECT_EQ(CssColor(0x123456), "#563412");
  EXPECT_EQ(CssColor(int32_t(0xFF000005)), "#ffffff");  // clWindow
  EXPECT_EQ(CssColor(int32_t(0xFF00000F)), "#f0f0f0");  // clBtnFace
  // Both special values give an empty string, so no colour is written at all.
  EXPECT_EQ(CssColor(0x1FFFFFFF), "");  // clNone
  EXPECT_EQ(CssColor(0x20000000), "");  // clDefault
}

TEST(HtmlTextTest, FontNamesCannotLeaveTheirCssString) {
  TFont font;
  // Quotes, semicolons, braces, slashes and angle brackets are dropped from the name, so it cannot
  // end the quoted family or the style block.
  font.Name = u"Tahoma';}</style><script>x";
  font.Size = 12;
  font.Color = 0x0000FF;
  font.Style = fsBold | fsUnderline;
  const std::string css = CssFont(font);
  EXPECT_EQ(css,
            "font-family:'Tahomastylescriptx',sans-serif;font-size:12pt;color:#ff0000;font-weight:bold;"
            "text-decoration: underline;");
  font.Size = -16;  // a pixel height: 12 points
  font.Name = u"Arial";
  font.Style = 0;
  // With no style bits set, neither a weight nor a decoration is written.
  EXPECT_EQ(CssFont(font), "font-family:'Arial',sans-serif;font-size:12pt;color:#ff0000;");
}

TEST(HtmlTextTest, ConstantTimeEqualsComparesWholeTexts) {
  EXPECT_TRUE(ConstantTimeEquals(u"secret", u"secret"));
  EXPECT_TRUE(ConstantTimeEquals(u"", u""));
  EXPECT_FALSE(ConstantTimeEquals(u"secret", u"Secret"));
  EXPECT_FALSE(ConstantTimeEquals(u"secret", u"secret2"));
  EXPECT_FALSE(ConstantTimeEquals(u"secret", u""));
  // Length counts, not a terminator: a text with a trailing null character differs from the same
  // text without it.
  EXPECT_FALSE(ConstantTimeEquals(u"a", std::u16string(u"a\0", 2)));
}

}  // namespace
}  // namespace kv::web
