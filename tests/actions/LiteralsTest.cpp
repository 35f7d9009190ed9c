// Literal syntax and the normal forms the check pass writes.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/Literals.h"

namespace kv {
namespace {

// Each row gives the text, whether TryParseInteger accepts it and the value it should yield. Hex
// after '$' is read as 32 bits, so $FFFFFFFF gives -1 and -$10 gives -16. $100000000 needs 33 bits
// and fails, as does decimal 2147483648, one past INT32_MAX. Leading zeros and one sign are
// allowed, but a trailing space, a second sign or a fraction are not.
TEST(LiteralsTest, Integers) {
  struct Case {
    const char16_t* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {u"12", true, 12},       {u"0012", true, 12},        {u"-5", true, -5},          {u"+7", true, 7},
      {u"$1F", true, 31},      {u"$FFFFFFFF", true, -1},   {u"-$10", true, -16},       {u"2147483647", true, INT32_MAX},
      {u"-2147483648", true, INT32_MIN}, {u"2147483648", false, 0}, {u"$100000000", false, 0},
      {u"", false, 0},         {u"-", false, 0},           {u"1.5", false, 0},         {u"12 ", false, 0},
      {u"abc", false, 0},      {u"$", false, 0},           {u"--5", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryParseInteger(c.text, v), c.ok) << ToUtf8(c.text);
    // The value is only compared on success, because what a failed parse leaves in v is not
    // asserted.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << ToUtf8(c.text);
    }
  }
}

// The separator argument decides the decimal mark, so "1,25" passes with ',' and fails with '.'.
// Unlike integers, surrounding spaces are accepted. Non-finite text such as nan and inf is
// refused, and so is 1e999, which overflows a double.
TEST(LiteralsTest, FloatsUseTheGivenSeparator) {
  double v = 0;
  EXPECT_TRUE(TryParseFloat(u"1.5", v, u'.'));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(TryParseFloat(u" -2.5e3 ", v, u'.'));
  EXPECT_EQ(v, -2500);
  EXPECT_TRUE(TryParseFloat(u"1,25", v, u','));
  EXPECT_EQ(v, 1.25);
  EXPECT_FALSE(TryParseFloat(u"1,25", v, u'.'));
  for (const char16_t* bad : {u"", u".", u"e5", u"1e", u"1.2.3", u"nan", u"inf", u"1e999"})
    EXPECT_FALSE(TryParseFloat(bad, v, u'.')) << ToUtf8(bad);
}

// Output keeps at most 15 significant digits: 1/3 gives fifteen 3s, and 2/3 rounds its last digit
// up to 7. Exponent form uses an uppercase E with no plus sign. 1e15 switches to it while the
// 15-digit 123456789012345 stays plain, and 0.00001 stays plain while 1.5e-7 does not.
TEST(LiteralsTest, FloatToTextGeneralFormat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},          {12, "12"},       {1.5, "1.5"},        {-2.7, "-2.7"},   {0.1, "0.1"},
      {1e15, "1E15"},    {123456789012345.0, "123456789012345"}, {1e20, "1E20"}, {0.00001, "0.00001"},
      {1.5e-7, "1.5E-7"}, {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FloatToText(c.value, u'.')), c.text) << c.value;
  EXPECT_EQ(ToUtf8(FloatToText(1.5, u',')), "1,5");
}

// A quoted literal needs the same quote character at both ends and at least two characters.
// UnquoteLiteral strips the quotes only when its flag is true and leaves unquoted text alone.
// Booleans and nil are matched case-insensitively, but "null" is not nil.
TEST(LiteralsTest, QuotesBooleansNil) {
  EXPECT_TRUE(IsQuotedLiteral(u"'a'"));
  EXPECT_TRUE(IsQuotedLiteral(u"\"\""));
  EXPECT_FALSE(IsQuotedLiteral(u"'a\""));
  EXPECT_FALSE(IsQuotedLiteral(u"'"));
  EXPECT_EQ(UnquoteLiteral(u"'abc'", true), u"abc");
  EXPECT_EQ(UnquoteLiteral(u"'abc'", false), u"'abc'");
  EXPECT_EQ(UnquoteLiteral(u"abc", true), u"abc");
  bool b = false;
  EXPECT_TRUE(TryParseBoolean(u"TRUE", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(TryParseBoolean(u"false", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(TryParseBoolean(u"yes", b));
  EXPECT_TRUE(IsNilLiteral(u"NiL"));
  EXPECT_FALSE(IsNilLiteral(u"null"));
}

}  // namespace
}  // namespace kv
