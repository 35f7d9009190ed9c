// The edit mask: typed and pasted input filtered position by position, the
// caret skipping literals, the text read back with or without literals,
// stored texts applied, the check when the box is left, and masks that are
// damaged or far too long.
#include <gtest/gtest.h>

#include "components/EditMask.h"

namespace kv {
namespace {

// Types every character of keys from the start, as the box does.
void TypeAll(EditMask& m, StringView keys) {
  size_t caret = 0;
  for (char16_t c : keys) {
    int next = m.Type(caret, c);
    if (next >= 0) caret = static_cast<size_t>(next);
  }
}

struct Case {
  const char16_t* mask;
  const char16_t* input;
  bool paste;
  const char16_t* display;
  const char16_t* text;
  bool complete;
};

TEST(EditMaskTest, TypedAndPastedInputIsFilteredAndReadBackAsTheMaskSays) {
  const Case cases[] = {
      // Digits only; literals none; optional digits trimmed at the end.
      {u"!99999;1;_", u"15450", false, u"15450", u"15450", true},
      {u"!99999;1;_", u"1a2b3", false, u"123__", u"123", true},
      {u"!99999;1;_", u"x-4 5", true, u"45___", u"45", true},
      {u"!99999;1;_", u"1234567", false, u"12345", u"12345", true},
      // Dates: separators are literals skipped by the caret.
      {u"!99/99/0000;1;_", u"27061999", false, u"27/06/1999", u"27/06/1999", true},
      {u"!99/99/0000;1;_", u"27/06/1999", true, u"27/06/1999", u"27/06/1999", true},
      {u"!99/99/0000;0;_", u"27061999", false, u"27/06/1999", u"27061999", true},
      {u"!99/99/0000;1;_", u"311", false, u"31/1_/____", u"31/1 /", false},
      // Phone numbers: escaped brackets are literals, '-' too.
      {u"!\\(999\\)000-0000;1;_", u"4155551212", false, u"(415)555-1212", u"(415)555-1212", true},
      {u"!\\(999\\)000-0000;1;_", u"(415) 555-1212", true, u"(415)555-1212", u"(415)555-1212", true},
      {u"!\\(999\\)000-0000;0;_", u"4155551212", false, u"(415)555-1212", u"4155551212", true},
      {u"!\\(999\\)000-0000;1;*", u"415", false, u"(415)***-****", u"(415)   -", false},
      // Upper-case codes: letters forced to upper case, digits refused in
      // letter positions and letters in digit positions.
      {u">LL-0000;0;_", u"ab1234", false, u"AB-1234", u"AB1234", true},
      {u">LL-0000;0;_", u"a1b2c3d4", false, u"AB-234_", u"AB234", false},
      {u">LL-0000;1;_", u"xy-9876", true, u"XY-9876", u"XY-9876", true},
      {u">LL-0000;0;_", u"q", false, u"Q_-____", u"Q", false},
      // Case switches within one mask; <> keeps what is typed.
      {u">L<ll<>L;1;_", u"aBCd", false, u"Abcd", u"Abcd", true},
      // Sign positions, alphanumerics, any character.
      {u"#99;1;_", u"-42", false, u"-42", u"-42", true},
      {u"AAaa;1;_", u"a1-b2", false, u"a1b2", u"a1b2", true},
      {u"CCcc;1;_", u"%$", false, u"%$__", u"%$", true},
      // A time with upper-case AM/PM.
      {u"!90:00:00>LL;1;_", u"090515pm", false, u"09:05:15PM", u"09:05:15PM", true},
  };
  for (const Case& c : cases) {
    EditMask m(c.mask);
    ASSERT_TRUE(m.Active()) << ToUtf8(c.mask);
    if (c.paste) m.Paste(0, c.input);
    else TypeAll(m, c.input);
    const std::string what = ToUtf8(c.mask) + " <- " + ToUtf8(c.input);
    EXPECT_EQ(m.DisplayText(), c.display) << what;
    EXPECT_EQ(m.Text(), c.text) << what;
    EXPECT_EQ(m.IsComplete(), c.complete) << what;
  }
}

TEST(EditMaskTest, TheCaretSkipsLiteralsAndRefusedKeysChangeNothing) {
  EditMask m(u"!\\(999\\)000-0000;1;_");
  EXPECT_EQ(m.NextInput(0), 1u);
  EXPECT_EQ(m.Type(0, u'4'), 2);  // typed over the '(' into position 1
  EXPECT_EQ(m.Type(2, u'1'), 3);
  EXPECT_EQ(m.Type(3, u'5'), 5);  // past ')'
  EXPECT_EQ(m.Type(5, u'x'), -1);
  EXPECT_EQ(m.DisplayText(), u"(415)___-____");
  EXPECT_EQ(m.Type(8, u'-'), 9);  // the literal itself moves past it
  EXPECT_EQ(m.Type(13, u'1'), -1);  // past the end
  // Backspace clears the input position before the caret, over literals.
  EXPECT_EQ(m.Backspace(5), 3u);
  EXPECT_EQ(m.DisplayText(), u"(41_)___-____");
  EXPECT_EQ(m.Backspace(0), 0u);
  // Delete clears a selection or the next input position.
  m.Delete(1, 3);
  EXPECT_EQ(m.DisplayText(), u"(___)___-____");
  EXPECT_TRUE(m.IsEmpty());
}

TEST(EditMaskTest, StoredTextsAreAppliedWithOrWithoutTheirLiterals) {
  struct Stored {
    const char16_t* mask;
    const char16_t* text;
    const char16_t* display;
    const char16_t* readBack;
  } cases[] = {
      {u"!\\(999\\)000-0000;1;_", u"(415)555-1212", u"(415)555-1212", u"(415)555-1212"},
      {u"!\\(999\\)000-0000;0;_", u"4155551212", u"(415)555-1212", u"4155551212"},
      // A text written with literals under a mask that drops them.
      {u"!\\(999\\)000-0000;0;_", u"(415)555-1212", u"(415)555-1212", u"4155551212"},
      // Blanks as read back keep their positions unfilled.
      {u"!99/99/0000;1;_", u"31/1 /", u"31/1_/____", u"31/1 /"},
      {u">LL-0000;0;_", u"ab12", u"AB-12__", u"AB12"},
      // Characters that fit nowhere are dropped.
      {u"!99999;1;_", u"12ab34", u"1234_", u"1234"},
      {u"!99999;1;_", u"", u"_____", u""},
  };
  for (const Stored& c : cases) {
    EditMask m(c.mask);
    m.SetText(c.text);
    EXPECT_EQ(m.DisplayText(), c.display) << ToUtf8(c.mask) << " = " << ToUtf8(c.text);
    EXPECT_EQ(m.Text(), c.readBack) << ToUtf8(c.mask) << " = " << ToUtf8(c.text);
  }
  // The box's own display form reads back the same positions.
  EditMask m(u"!99/99/0000;1;_");
  m.SetDisplayText(u"27/0_/1999");
  EXPECT_EQ(m.Text(), u"27/0 /1999");
  EXPECT_TRUE(m.IsComplete());  // 9 is optional
}

TEST(EditMaskTest, SectionsDefaultsAndEscapes) {
  EditMask plain(u"000");
  EXPECT_TRUE(plain.SaveLiterals());
  EXPECT_EQ(plain.Blank(), u'_');
  EditMask sections(u"0\\;0;0;#");
  EXPECT_FALSE(sections.SaveLiterals());
  EXPECT_EQ(sections.Blank(), u'#');
  EXPECT_EQ(sections.Size(), 3u);
  EXPECT_TRUE(sections.IsLiteral(1));
  EXPECT_EQ(sections.DisplayText(), u"#;#");
  // A trailing backslash is a literal backslash.
  EditMask trailing(u"00\\");
  EXPECT_EQ(trailing.DisplayText(), u"__\\");
}

TEST(EditMaskTest, EmptyLiteralOnlyGarbageAndHugeMasksNeverFail) {
  for (const char16_t* mask : {u"", u";1;_", u"---", u"\\0\\9", u";;;;;", u"\\"}) {
    EditMask m(mask);
    EXPECT_FALSE(m.Active()) << ToUtf8(mask);
    EXPECT_EQ(m.Type(0, u'1'), -1);
    EXPECT_EQ(m.Paste(0, u"123"), 0u);
    EXPECT_EQ(m.Text(), u"");
    EXPECT_TRUE(m.IsComplete());
  }
  String huge(EditMask::kMaxMaskPositions + 1, u'0');
  EditMask tooLong(huge);
  EXPECT_FALSE(tooLong.Active());
  String atLimit(EditMask::kMaxMaskPositions, u'9');
  EditMask fits(atLimit);
  EXPECT_TRUE(fits.Active());
  EXPECT_EQ(fits.Paste(0, String(5000, u'7')), EditMask::kMaxMaskPositions);
  EXPECT_EQ(fits.Text(), String(EditMask::kMaxMaskPositions, u'7'));
  // Control characters and unpaired surrogates never fill a position.
  EditMask any(u"cLa;1;_");
  any.Paste(0, String(u"\x01\xD800\x7F") + u"x");
  EXPECT_EQ(any.DisplayText(), u"x__");
}

}  // namespace
}  // namespace kv
