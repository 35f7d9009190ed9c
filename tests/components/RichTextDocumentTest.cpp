// The document of a rich text object as text: rich text with code-page
// bytes, Unicode escapes, ignorable destinations and damage; plain text as
// UTF-8 or the Western code page; text written back as rich text.
#include <gtest/gtest.h>

#include "components/RichTextDocument.h"

namespace kv::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RichTextDocument, ReadsTheTextOfRichAndPlainDocuments) {
  struct Case {
    std::string document;
    bool plainText;
    const char16_t* text;
  } cases[] = {
      {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Caf\'e9\par Two})", false, u"Caf\u00e9\r\nTwo"},
      {R"({\rtf1 a\{b\}\\c})", false, u"a{b}\\c"},
      {R"({\rtf1\uc1 x\u8364?y\u-3?z})", false, u"x\u20acy\ufffdz"},
      {R"({\rtf1\uc2 \u233XYz})", false, u"\u00e9z"},
      {"{\\rtf1 {\\*\\generator Msftedit 5.41;}{\\colortbl ;\\red0\\green0\\blue0;}Hi\\tab there\\par\r\n\\par}",
       false, u"Hi\tthere"},
      {R"({\rtf1 \'80 \'9f\'})", false, u"\u20ac \u0178"},
      // Damaged: unbalanced groups, a cut escape, a cut control word.
      {R"({\rtf1 {{{ab)", false, u"ab"},
      {R"({\rtf1 ab\')", false, u"ab"},
      {R"({\rtf1 ab\u)", false, u"ab"},
      {"abc\r\ndef\r\n", true, u"abc\r\ndef"},
      {"Caf\xC3\xA9", false, u"Caf\u00e9"},  // not rich text: UTF-8
      {"Caf\xE9", true, u"Caf\u00e9"},       // not UTF-8: the Western code page
      {R"({\rtf1 kept as written})", true, u"{\\rtf1 kept as written}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RichTextToPlain(Bytes(c.document), c.plainText), c.text) << c.document;
}

TEST(RichTextDocument, WritesTextAsRichTextThatReadsBackEqual) {
  TFont font;
  font.Name = u"Times New Roman";
  font.Size = 12;
  std::vector<uint8_t> doc = PlainToRichText(u"a{b}\\c\r\n\tend", font, false);
  EXPECT_EQ(std::string(doc.begin(), doc.end()),
            R"({\rtf1\ansi\deff0{\fonttbl{\f0 Times New Roman;}}\f0\fs24 a\{b\}\\c\par \tab end})");
  for (const char16_t* text : {u"", u"one", u"x\r\ny\r\nz", u"\u20ac \u00e9 \u4e2d\u6587", u"{{}}\\\\"})
    EXPECT_EQ(RichTextToPlain(PlainToRichText(text, font, false), false), text);
  // A font name cannot break out of the font table.
  font.Name = u"Evil;}}\\par";
  doc = PlainToRichText(u"t", font, false);
  EXPECT_EQ(std::string(doc.begin(), doc.end()), R"({\rtf1\ansi\deff0{\fonttbl{\f0 Evilpar;}}\f0\fs24 t})");
}

}  // namespace
}  // namespace kv::test
