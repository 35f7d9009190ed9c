// String, Color, Random and DateTime families: tables of cases worked out
// by hand.
#include <cmath>

#include "actions/DateTimeText.h"
#include "methods/MethodTestSupport.h"
#include "methods/TextFunctions.h"

namespace kv::test {
namespace {

// Adds nothing to MethodTest; each test works through its helpers Str, Int, Var, Call and ErrorOf,
// which act on the fixture's local variables and call context.
class SystemTextTest : public MethodTest {};

// Each case puts text into variable s, calls the named String method on s with a 1-based index and
// count, and compares what is left in s. For example, Part from 2 taking 3 of abcdef gives bcd,
// and Delete from 2 of 3 leaves a followed by ef.
TEST_F(SystemTextTest, PartDeleteAndPosFollowThePlatformsCopyAndDelete) {
  // In the case with index and count both 2147483647, their sum lies past the 32-bit range. The
  // expected empty text shows that the end must not wrap around to an earlier position.
  struct Case {
    const char16_t* method;
    const char16_t* text;
    const char16_t* index;
    const char16_t* count;
    const char16_t* expected;
  } cases[] = {
      {u"Part", u"abcdef", u"2", u"3", u"bcd"},
      {u"Part", u"abcdef", u"0", u"2", u"ab"},       // index below 1 starts at 1
      {u"Part", u"abcdef", u"-5", u"2", u"ab"},
      {u"Part", u"abcdef", u"5", u"10", u"ef"},      // fewer at the end
      {u"Part", u"abcdef", u"7", u"1", u""},         // past the end
      {u"Part", u"abcdef", u"2", u"-1", u""},
      {u"Part", u"abcdef", u"2147483647", u"2147483647", u""},
      {u"Delete", u"abcdef", u"2", u"3", u"aef"},
      {u"Delete", u"abcdef", u"0", u"3", u"abcdef"},  // outside: unchanged
      {u"Delete", u"abcdef", u"7", u"1", u"abcdef"},
      {u"Delete", u"abcdef", u"6", u"5", u"abcde"},
      {u"Delete", u"abcdef", u"1", u"0", u"abcdef"},
      {u"Delete", u"abcdef", u"1", u"2147483647", u""},
  };
  // Clearing the local variables after each case means the next case's Str starts from a list
  // holding only its own s.
  for (const auto& k : cases) {
    TVariable* s = Str(u"s", k.text);
    Call(mfString, k.method, {u"s", k.index, k.count});
    EXPECT_EQ(s->StringValue, k.expected) << ToUtf8(k.method) << " " << ToUtf8(k.index) << " " << ToUtf8(k.count);
    locals.ArrayValue.clear();
  }
}

// Pos writes the 1-based position of the first match into n, so cd in abcdcd gives 3. It writes 0
// when there is no match, and also when the pattern is empty. Length counts UTF-16 units, so é
// counts as one.
TEST_F(SystemTextTest, PosLengthCaseAndTrim) {
  TVariable* n = Int(u"n", -9);
  Call(mfString, u"Pos", {u"n", u"'z'", u"'abc'"});
  EXPECT_EQ(n->IntValue, 0);
  Call(mfString, u"Pos", {u"n", u"'cd'", u"'abcdcd'"});
  EXPECT_EQ(n->IntValue, 3);
  Call(mfString, u"Pos", {u"n", u"''", u"'abc'"});
  EXPECT_EQ(n->IntValue, 0);
  Call(mfString, u"Length", {u"n", u"'h\u00e9llo'"});
  EXPECT_EQ(n->IntValue, 5);
  // Trim removes the spaces, tab, CR and LF at both ends but keeps the inner space that UpperCase
  // and LowerCase then pass through.
  TVariable* s = Str(u"s", u"  \t Mixed Case \r\n");
  Call(mfString, u"Trim", {u"s"});
  EXPECT_EQ(s->StringValue, u"Mixed Case");
  Call(mfString, u"UpperCase", {u"s"});
  EXPECT_EQ(s->StringValue, u"MIXED CASE");
  Call(mfString, u"LowerCase", {u"s"});
  EXPECT_EQ(s->StringValue, u"mixed case");
  // Pos needs three arguments, none omitted.
  n->IntValue = 42;
  // The tilde marks an omitted argument. Pos then does nothing at all, so n keeps the 42 set just
  // before.
  Call(mfString, u"Pos", {u"n", u"~", u"'abc'"});
  EXPECT_EQ(n->IntValue, 42);
}

// After s come the pattern, the replacement, a replace-all flag and an ignore-case flag. With A to
// empty, first-only and ignore case, the first a matches, so aAa becomes Aa.
TEST_F(SystemTextTest, Replace) {
  struct Case {
    const char16_t* text;
    std::initializer_list<StringView> rest;
    const char16_t* expected;
  } cases[] = {
      {u"a-b-c", {u"'-'", u"'+'", u"true"}, u"a+b+c"},
      {u"a-b-c", {u"'-'", u"'+'", u"false"}, u"a+b-c"},
      {u"a-b-c", {u"'-'", u"'+'"}, u"a+b-c"},              // omitted Booleans are false
      {u"aAa", {u"'a'", u"'x'", u"true", u"~"}, u"xAx"},   // letter case counts
      {u"aAa", {u"'a'", u"'x'", u"true", u"true"}, u"xxx"},
      {u"aAa", {u"'A'", u"''", u"false", u"true"}, u"Aa"},
      {u"abc", {u"''", u"'x'", u"true"}, u"abc"},          // an empty pattern replaces nothing
      {u"aaa", {u"'a'", u"'aa'", u"true"}, u"aaaaaa"},     // no re-scan of the replacement
  };
  for (const auto& k : cases) {
    TVariable* s = Str(u"s", k.text);
    // Call takes a fixed braced list, so for a varying number of trailing arguments the test
    // builds the call action itself. Param3 holds one argument per line, joined by CRLF, and
    // DoCallMethod runs it in the fixture's context.
    std::vector<StringView> lines = {u"s"};
    lines.insert(lines.end(), k.rest.begin(), k.rest.end());
    TVoAction a;
    a.Command = ctCallMethod;
    a.OptionInt = mfString;
    a.Param2 = u"Replace";
    for (size_t i = 0; i < lines.size(); ++i) a.Param3 += (i ? u"\r\n" : u"") + String(lines[i]);
    DoCallMethod(a, context);
    EXPECT_EQ(s->StringValue, k.expected) << ToUtf8(a.Param3);
    locals.ArrayValue.clear();
  }
}

// A colour keeps red in the low byte, green in the middle byte and blue in the high byte. So
// 0xFF8040 splits into red 0x40 = 64, green 0x80 = 128 and blue 0xFF = 255.
TEST_F(SystemTextTest, ColorComponents) {
  TVariable* c = Var(u"c", vtColor);
  c->IntValue = 0xFF8040;  // blue FF, green 80, red 40
  TVariable* r = Var(u"r", vtNil);
  TVariable* g = Var(u"g", vtNil);
  TVariable* b = Var(u"b", vtNil);
  Call(mfColor, u"GetRedGreenBlue", {u"c", u"r", u"g", u"b"});
  EXPECT_EQ(r->IntValue, 64);
  EXPECT_EQ(g->IntValue, 128);
  EXPECT_EQ(b->IntValue, 255);
  // The omitted components keep their bytes and only green becomes 01, so 0xFF8040 turns into
  // 0xFF0140.
  Call(mfColor, u"SetRedGreenBlue", {u"c", u"~", u"1", u"~"});
  EXPECT_EQ(c->IntValue, 0xFF0140);
  // 511 is 0x1FF, so red keeps FF, green stays 01 from the last call and blue becomes 00.
  Call(mfColor, u"SetRedGreenBlue", {u"c", u"511", u"~", u"0"});  // the low 8 bits
  EXPECT_EQ(c->IntValue, 0x0001FF);
}

// RandomInteger gives a value from 0 to range minus 1, so a range of 1 can only give 0. A range of
// 0 or less, down to the 32-bit minimum, leaves n unchanged.
TEST_F(SystemTextTest, RandomBounds) {
  TVariable* n = Int(u"n", 0);
  for (int i = 0; i < 300; ++i) {
    Call(mfRandom, u"RandomInteger", {u"n", u"7"});
    ASSERT_GE(n->IntValue, 0);
    ASSERT_LT(n->IntValue, 7);
  }
  Call(mfRandom, u"RandomInteger", {u"n", u"1"});
  EXPECT_EQ(n->IntValue, 0);
  for (const char16_t* range : {u"0", u"-3", u"-2147483648"}) {
    n->IntValue = 77;
    Call(mfRandom, u"RandomInteger", {u"n", range});
    EXPECT_EQ(n->IntValue, 77) << "a range of 0 or less gives nothing";
  }
  // f starts as nil, so RandomFloat must also set its type to float, besides keeping the value in
  // [0, 1).
  TVariable* f = Var(u"f", vtNil);
  for (int i = 0; i < 300; ++i) {
    Call(mfRandom, u"RandomFloat", {u"f"});
    ASSERT_EQ(f->VarType, vtFloat);
    ASSERT_GE(f->FloatValue, 0.0);
    ASSERT_LT(f->FloatValue, 1.0);
  }
}

TEST_F(SystemTextTest, DateTimeFormatDecodeEncode) {
  // 29 February 2024 is day 45351; 13:05:09 is 47109 seconds into the day.
  TVariable* d = Var(u"d", vtDateTime);
  // 13 h 5 min 9 s is 46800 + 300 + 9 = 47109 seconds, so the fraction of the day is 47109 /
  // 86400.
  d->FloatValue = 45351 + 47109.0 / 86400;
  TVariable* s = Var(u"s", vtNil);
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  } formats[] = {{u"'yyyy-mm-dd hh:nn:ss'", u"2024-02-29 13:05:09"},
                 {u"'d.m.yy h:n:s'", u"29.2.24 13:5:9"},
                 {u"'yyyymmdd'", u"20240229"},
                 {u"'hh:nn am/pm'", u"01:05 pm"}};
  // Doubled letters pad to two digits and single letters do not, with n standing for minutes. With
  // am/pm the hour is shown on a 12-hour clock, so 13 becomes 01 pm.
  for (const auto& k : formats) {
    Call(mfDateTime, u"FormatDateTime", {u"s", u"d", k.format});
    EXPECT_EQ(s->StringValue, k.expected) << ToUtf8(k.format);
  }
  const char16_t* names[] = {u"y", u"mo", u"dd", u"h", u"mi", u"se", u"ms"};
  std::vector<TVariable*> parts;
  for (auto* n : names) parts.push_back(Var(n, vtNil));
  // A fraction of .5 is noon, so the decoded parts are 2024, 2, 29 and then 12 h with zero
  // minutes, seconds and milliseconds.
  d->FloatValue = 45351.5;
  Call(mfDateTime, u"DecodeDateTime", {u"d", u"y", u"mo", u"dd", u"h", u"mi", u"se", u"ms"});
  const int expected[] = {2024, 2, 29, 12, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(parts[static_cast<size_t>(i)]->IntValue, expected[i]) << i;

  // Omitted parts keep those of d, so only the month changes. February 2024 has 29 days, so this
  // is 45351 + 29 = 45380, still at noon.
  Call(mfDateTime, u"EncodeDateTime", {u"d", u"~", u"3"});  // 29 March 2024, 12:00
  EXPECT_DOUBLE_EQ(d->FloatValue, 45380.5);
  // Day 2 for 1 January 1900 puts day 0 at 30 December 1899 in this day count.
  Call(mfDateTime, u"EncodeDateTime", {u"d", u"1900", u"1", u"1", u"0", u"0", u"0", u"0"});
  EXPECT_DOUBLE_EQ(d->FloatValue, 2.0);
  d->FloatValue = 45351;
  // Year 2023 with the kept February 29 is not a date, so the call fails with this text and leaves
  // d unchanged.
  EXPECT_EQ(ErrorOf(mfDateTime, u"EncodeDateTime", {u"d", u"2023"}), u"Invalid argument to date encode");
  EXPECT_EQ(d->FloatValue, 45351);
}

TEST(TextFunctions, ReplaceKeepsTextOutsideMatches) {
  // With both flags on, ab matches AB and ab alike, giving x-x-. On empty text, CopyText and
  // DeleteText return empty text even for index 1.
  EXPECT_EQ(ReplaceText(u"xABxab", u"ab", u"-", true, true), u"x-x-");
  EXPECT_EQ(CopyText(u"", 1, 1), u"");
  EXPECT_EQ(DeleteText(u"", 1, 1), u"");
}

}  // namespace
}  // namespace kv::test
