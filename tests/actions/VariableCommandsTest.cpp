// The variable commands at run time: assignment, arithmetic, logic,
// comparison and conversions, with their messages.
#include <cmath>

#include "ActionTestUtil.h"
#include "actions/DateTimeText.h"

namespace kv::test {
namespace {

// One local per kind. s keeps its quotes in the stored value ("'abc'"), c is 0xFF, d is 45000.5, n
// starts as Nil and arr is an array.
class VariableCommandTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    i = IntVar(Locals(), u"i", 5);
    f = FloatVar(Locals(), u"f", 2.5);
    s = StrVar(Locals(), u"s", u"'abc'");
    b = BoolVar(Locals(), u"b", false);
    c = AddVar(Locals(), u"c", vtColor);
    c->IntValue = 0x0000FF;
    d = AddVar(Locals(), u"d", vtDateTime);
    d->FloatValue = 45000.5;
    o = AddVar(Locals(), u"o", vtPointer);
    n = AddVar(Locals(), u"n", vtNil);
    arr = AddVar(Locals(), u"arr", vtArray);
  }
  TVariable *i, *f, *s, *b, *c, *d, *o, *n, *arr;
};

TEST_F(VariableCommandTest, AssignTable) {
  struct Case {
    const char16_t* target;
    const char16_t* source;
    const char16_t* error;  // "" when it succeeds
  } cases[] = {
      {u"i", u"12", u""},
      {u"f", u"12", u""},
      {u"i", u"c", u""},
      {u"i", u"f", u"Incompatible type: \"f\"."},
      {u"i", u"abc", u"The value is not integer: \"abc\"."},
      {u"f", u"s", u"The variable types are not matched: \"s\"."},
      {u"f", u"x1", u"The value is not float value: \"x1\"."},
      {u"d", u"x1", u"The value is not datetime value: \"x1\"."},
      {u"c", u"f", u"The variable types are not matched: \"f\"."},
      {u"c", u"red", u"The value is not color value: \"red\"."},
      {u"b", u"yes", u"The value is not boolean value: \"yes\"."},
      {u"b", u"i", u"The variable types are not matched: \"i\"."},
      {u"o", u"i", u"The variable types are not matched: \"i\"."},
      {u"o", u"thing", u"Variable can not be found: \"thing\"."},
      {u"arr", u"1", u"Invalid variable type for assign: \"arr\"."},
      {u"s", u"i", u"Incompatible type: \"i\"."},
      {u"missing", u"1", u"Variable can not be found: \"missing\"."},
      {u"i", u"n", u"The variable is not assigned(maybe dynamic array element): \"n\"."},
      {u"n", u"arr", u"The variable type can not be array: \"arr\"."},
  };
  // RunOne answers "" on success, otherwise the message, so each row checks success and error text
  // in one comparison.
  for (const auto& k : cases)
    EXPECT_EQ(ToUtf8(RunOne(Act(ctAssign, k.target, k.source))), ToUtf8(k.error))
        << ToUtf8(k.target) << " = " << ToUtf8(k.source);
}

TEST_F(VariableCommandTest, AssignValues) {
  EXPECT_EQ(RunOne(Act(ctAssign, u"i", u"12")), u"");
  EXPECT_EQ(i->IntValue, 12);
  EXPECT_EQ(RunOne(Act(ctAssign, u"f", u"12")), u"");
  EXPECT_EQ(f->FloatValue, 12.0);
  EXPECT_EQ(f->VarType, vtFloat);
  // Color to integer is allowed: i gets c's 0xFF.
  EXPECT_EQ(RunOne(Act(ctAssign, u"i", u"c")), u"");
  EXPECT_EQ(i->IntValue, 0xFF);
  // In script mode the quotes of a string literal are dropped, so '12' stores 12.
  EXPECT_EQ(RunOne(Act(ctAssign, u"s", u"'12'")), u"");
  EXPECT_EQ(s->StringValue, u"12");
  EXPECT_EQ(RunOne(Act(ctAssign, u"b", u"TRUE")), u"");
  EXPECT_EQ(b->IntValue, -1);
  // A Nil target takes type and value of a source variable, keeping its name.
  EXPECT_EQ(RunOne(Act(ctAssign, u"n", u"f")), u"");
  EXPECT_EQ(n->VarType, vtFloat);
  EXPECT_EQ(n->FloatValue, 12.0);
  EXPECT_EQ(n->VarName, u"n");
  // ... and ignores a literal.
  TVariable* n2 = AddVar(Locals(), u"n2", vtNil);
  EXPECT_EQ(RunOne(Act(ctAssign, u"n2", u"5")), u"");
  EXPECT_EQ(n2->VarType, vtNil);
}

// In list mode "~t" names the variable t, and the string literal keeps its quotes.
TEST_F(VariableCommandTest, AssignStringInListModeKeepsQuotes) {
  UseMode(apstNone);
  TVariable* t = StrVar(Locals(), u"t", u"");
  EXPECT_EQ(RunOne(Act(ctAssign, u"~t", u"'12'")), u"");
  EXPECT_EQ(t->StringValue, u"'12'");
}

TEST_F(VariableCommandTest, ArithmeticTable) {
  struct Case {
    TCommandType command;
    const char16_t *r, *a, *b, *error;
  } cases[] = {
      {ctDiv, u"i", u"4", u"2", u"Invalid variable type for \"/\", the result should be a float value: \"i\"."},
      {ctSub, u"s", u"s", u"s", u"Invalid variable type for \"-\": \"s\"."},
      {ctMul, u"b", u"1", u"2", u"Invalid variable type for \"*\": \"b\"."},
      {ctAdd, u"d", u"1", u"2", u"Invalid variable type for \"+\": \"d\"."},
      {ctAdd, u"i", u"f", u"1", u"The variable types are not matched: \"f\"."},
      {ctAdd, u"i", u"1", u"1.5", u"The value is not a integer value: \"1.5\"."},
      {ctAdd, u"f", u"1", u"x", u"The value is not a float or integer value: \"x\"."},
      {ctAdd, u"f", u"d", u"1", u"The variable types are not matched: \"d\"."},
      {ctAdd, u"n", u"1", u"1", u"The variable is not assigned(maybe dynamic array element): \"n\"."},
      {ctAdd, u"i", u"n", u"1", u"The variable is not assigned(maybe dynamic array element): \"n\"."},
      {ctAdd, u"zz", u"1", u"1", u"Variable can not be found: \"zz\"."},
      {ctAdd, u"s", u"s", u"i", u"The variable types are not matched: \"i\"."},
  };
  for (const auto& k : cases)
    EXPECT_EQ(ToUtf8(RunOne(Act(k.command, k.r, k.a, k.b))), ToUtf8(k.error)) << int(k.command) << ToUtf8(k.r);
}

TEST_F(VariableCommandTest, ArithmeticValues) {
  i->IntValue = 2147483647;
  // Integer addition wraps: 2147483647 + 1 gives INT32_MIN.
  EXPECT_EQ(RunOne(Act(ctAdd, u"i", u"i", u"1")), u"");
  EXPECT_EQ(i->IntValue, INT32_MIN);
  // 65536 * 65536 = 2^32 wraps to 0 in 32 bits.
  EXPECT_EQ(RunOne(Act(ctMul, u"i", u"65536", u"65536")), u"");
  EXPECT_EQ(i->IntValue, 0);
  EXPECT_EQ(RunOne(Act(ctDiv, u"f", u"7", u"2")), u"");
  EXPECT_EQ(f->FloatValue, 3.5);
  // A failing division leaves the result unchanged.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctDiv, u"f", u"1", u"0"))), "Floating point division by zero: \"0\".");
  EXPECT_EQ(f->FloatValue, 3.5);  // unchanged
  TVariable* zero = IntVar(Locals(), u"zero", 0);
  // The message names the divisor as written, here the variable name.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctDiv, u"f", u"1", u"zero"))), "Floating point division by zero: \"zero\".");
  (void)zero;
  EXPECT_EQ(RunOne(Act(ctAdd, u"s", u"s", u"'def'")), u"");
  // Only the literal loses its quotes; s already held "'abc'", so the result is "'abc'def".
  EXPECT_EQ(s->StringValue, u"'abc'def");
  EXPECT_EQ(RunOne(Act(ctSub, u"f", u"i", u"0.5")), u"");
  EXPECT_EQ(f->FloatValue, -0.5);  // i is 0 after the product above
}

TEST_F(VariableCommandTest, LogicNeedsBooleanVariables) {
  TVariable* t = BoolVar(Locals(), u"t", true);
  // A Nil target becomes boolean; not t (-1) gives 0, so n is false and the Or/And below give -1
  // and 0.
  EXPECT_EQ(RunOne(Act(ctNot, u"n", u"t")), u"");
  EXPECT_EQ(n->VarType, vtBoolean);
  EXPECT_EQ(n->IntValue, 0);
  EXPECT_EQ(RunOne(Act(ctOr, u"b", u"t", u"n")), u"");
  EXPECT_EQ(b->IntValue, -1);
  EXPECT_EQ(RunOne(Act(ctAnd, u"b", u"t", u"n")), u"");
  EXPECT_EQ(b->IntValue, 0);
  // Logic operands must be variables; "true" is looked up as a name.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctAnd, u"b", u"t", u"true"))), "Variable can not be found: \"true\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctNot, u"b", u"i"))), "The argument is not a boolean variable: \"i\".");
  // The result must be boolean too; the message then names the target.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctNot, u"i", u"t"))), "The argument is not a boolean variable: \"i\".");
  (void)t;
}

TEST_F(VariableCommandTest, EqualityAndOrder) {
  StrVar(Locals(), u"s2", u"abc");
  struct Case {
    TCommandType command;
    const char16_t *a, *bb;
    bool expected;
  } cases[] = {
      {ctEqu, u"s", u"\"abc\"", true},  // quotes ignored on both sides in script mode
      {ctEqu, u"s", u"s2", true},      {ctInequ, u"s", u"'abd'", true}, {ctEqu, u"i", u"5", true},
      {ctEqu, u"i", u"5.0", true},     {ctEqu, u"i", u"f", false},      {ctLess, u"i", u"f", false},
      {ctGreater, u"i", u"f", true},   {ctLessOrEqu, u"i", u"5", true}, {ctGreaterOrEqu, u"f", u"2.6", false},
      {ctEqu, u"c", u"255", true},     {ctEqu, u"b", u"FALSE", true},   {ctEqu, u"o", u"nil", true},
      {ctLess, u"d", u"45001", true},
  };
  // r starts Nil and turns boolean on the first case. Resetting IntValue to 7 before each case
  // shows that every case writes r.
  TVariable* r = AddVar(Locals(), u"r", vtNil);
  for (const auto& k : cases) {
    // 7 is neither -1 nor 0, so a case that left r untouched cannot pass.
    r->IntValue = 7;
    ASSERT_EQ(RunOne(Act(k.command, u"r", k.a, k.bb)), u"") << ToUtf8(k.a) << " ? " << ToUtf8(k.bb);
    EXPECT_EQ(r->VarType, vtBoolean);
    EXPECT_EQ(r->IntValue, k.expected ? -1 : 0) << ToUtf8(k.a) << " ? " << ToUtf8(k.bb);
  }
  struct Bad {
    TCommandType command;
    const char16_t *a, *bb, *error;
  } bad[] = {
      {ctEqu, u"s", u"i", u"The variable types are not matched: \"s\" and \"i\"."},
      {ctEqu, u"arr", u"1", u"The argument is not string, integer, float, color, boolean or datetime variable: \"arr\"."},
      {ctEqu, u"i", u"x", u"The value is not float or integer value: \"x\"."},
      {ctEqu, u"o", u"x", u"The value is not object value: \"x\"."},
      {ctLess, u"s", u"1", u"The argument is not integer, float or datetime variable: \"s\"."},
      {ctLess, u"d", u"i", u"The variable types are not matched: \"d\" and \"i\"."},
      {ctLess, u"i", u"x", u"The value is not integer or float value: \"x\"."},
      {ctLess, u"d", u"x", u"The value is not datetime value: \"x\"."},
      {ctLess, u"q", u"1", u"Variable can not be found: \"q\"."},
  };
  // Every bad case writes to b, so the messages come only from the operands.
  for (const auto& k : bad) EXPECT_EQ(ToUtf8(RunOne(Act(k.command, u"b", k.a, k.bb))), ToUtf8(k.error));
}

TEST_F(VariableCommandTest, Conversions) {
  f->FloatValue = -2.7;
  // Truncation goes toward zero: -2.7 gives -2.
  EXPECT_EQ(RunOne(Act(ctTrunc, u"i", u"f")), u"");
  EXPECT_EQ(i->IntValue, -2);
  f->FloatValue = 4294967298.9;  // low 32 bits of 4294967298
  // A Nil target takes integer type from the conversion.
  EXPECT_EQ(RunOne(Act(ctTrunc, u"n", u"f")), u"");
  EXPECT_EQ(n->VarType, vtInteger);
  EXPECT_EQ(n->IntValue, 2);
  EXPECT_EQ(RunOne(Act(ctIntToStr, u"s", u"i")), u"");
  EXPECT_EQ(s->StringValue, u"-2");
  f->FloatValue = 1.5;
  EXPECT_EQ(RunOne(Act(ctFloatToStr, u"s", u"f")), u"");
  EXPECT_EQ(s->StringValue, u"1.5");
  d->FloatValue = EncodeDateTime(2024, 2, 29, 13, 5, 9);
  EXPECT_EQ(RunOne(Act(ctDateTimeToStr, u"s", u"d")), u"");
  EXPECT_EQ(ToUtf8(s->StringValue), "2024-02-29 13:05:09");
  d->FloatValue = EncodeDateTime(2024, 2, 29);
  EXPECT_EQ(RunOne(Act(ctDateTimeToStr, u"s", u"d")), u"");
  EXPECT_EQ(ToUtf8(s->StringValue), "2024-02-29");  // no time at midnight
  EXPECT_EQ(RunOne(Act(ctTimeToStr, u"s", u"d")), u"");
  EXPECT_EQ(ToUtf8(s->StringValue), "00:00:00");
  // Argument-type errors name the variable at fault, the source or the target.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctTrunc, u"i", u"i"))), "The argument is not a float variable: \"i\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctIntToStr, u"i", u"i"))), "The argument is not a string variable: \"i\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctDateToStr, u"s", u"f"))), "The argument is not a datetime variable: \"f\".");
  // Conversion sources must be variables; the literal 7 is looked up as a name.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctIntToStr, u"s", u"7"))), "Variable can not be found: \"7\".");
}

TEST_F(VariableCommandTest, StringToValueWithAndWithoutSuccessVariable) {
  s->StringValue = u"abc";
  i->IntValue = 9;
  b->IntValue = -1;
  // With a success variable, a failed conversion sets b to 0 and leaves i at 9 with no error.
  EXPECT_EQ(RunOne(Act(ctStrToInt, u"i", u"s", u"b")), u"");
  EXPECT_EQ(b->IntValue, 0);
  EXPECT_EQ(i->IntValue, 9);
  // With "~" instead, the failure is reported as an error.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctStrToInt, u"i", u"s", u"~"))),
            "Can not convert the string to integer value: \"abc\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctStrToFloat, u"f", u"s", u"~"))), "Can not convert the string to float value: \"abc\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctStrToDateTime, u"d", u"s", u"~"))),
            "Can not convert the string to datetime value: \"abc\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctStrToInt, u"i", u"s", u"nope"))), "Variable can not be found: \"nope\".");
  EXPECT_EQ(ToUtf8(RunOne(Act(ctStrToInt, u"i", u"s", u"f"))), "Variable is not boolean type: \"f\".");
  s->StringValue = u"$10";
  // "$10" is read as hex 16, and b turns back to -1.
  EXPECT_EQ(RunOne(Act(ctStrToInt, u"i", u"s", u"b")), u"");
  EXPECT_EQ(i->IntValue, 16);
  EXPECT_EQ(b->IntValue, -1);
  s->StringValue = u"2024-01-31 08:30";
  EXPECT_EQ(RunOne(Act(ctStrToDateTime, u"d", u"s", u"~")), u"");
  // EXPECT_DOUBLE_EQ allows for rounding in the parsed time of day.
  EXPECT_DOUBLE_EQ(d->FloatValue, EncodeDateTime(2024, 1, 31, 8, 30));
}

}  // namespace
}  // namespace kv::test
