// The check pass: resolves and normalises parameters, collects the first
// error, stores nothing.
#include "ActionTestUtil.h"

namespace kv::test {
namespace {

// Runs only the check pass on a single action and exposes the parameters it rewrote.
class CheckPassTest : public ActionTest {
 protected:
  // Answers the error text ("" when fine); a passing action's parameters are
  // written into p1..p3.
  String Check(TCommandType c, StringView a, StringView b = {}, StringView d = {}) {
    auto action = Act(c, a, b, d);
    String error;
    // CheckVariableAction's result must agree with the error text: true exactly when nothing was
    // written to it.
    bool ok = CheckVariableAction(*action, Context(), error);
    EXPECT_EQ(ok, error.empty());
    // The parameters are read after the check, so p1 to p3 show the normalised form that the pass
    // wrote back into the action.
    p1 = action->Param1, p2 = action->Param2, p3 = action->Param3;
    return error;
  }
  String p1, p2, p3;
};

// Each case traces one rule. A name matches whatever its case and is rewritten to the declared
// spelling, so COUNT becomes Count, and Title is found among the globals. "0012" and "+3" become
// 12 and 3, hex "$0A" becomes 10, and "1.50" becomes 1.5. Boolean and nil literals are
// capitalised, a quoted string is kept with its quotes, and "~" is left as it is.
TEST_F(CheckPassTest, NormalisesLiteralsAndNames) {
  TVariable* count = IntVar(Locals(), u"Count", 7);
  FloatVar(Locals(), u"Ratio", 0);
  BoolVar(Locals(), u"Flag", false);
  AddVar(Locals(), u"Obj", vtPointer);
  StrVar(Globals(), u"Title", u"");
  struct Case {
    TCommandType c;
    const char16_t *a, *b, *d;
    const char16_t *e1, *e2, *e3;
  } cases[] = {
      {ctAssign, u"COUNT", u"0012", u"", u"Count", u"12", u""},
      {ctAssign, u"ratio", u"1.50", u"", u"Ratio", u"1.5", u""},
      {ctAssign, u"flag", u"TRUE", u"", u"Flag", u"True", u""},
      {ctAssign, u"obj", u"NIL", u"", u"Obj", u"Nil", u""},
      {ctAssign, u"title", u"'12'", u"", u"Title", u"'12'", u""},
      {ctAdd, u"count", u"count", u"+3", u"Count", u"Count", u"3"},
      {ctEqu, u"flag", u"ratio", u"2", u"Flag", u"Ratio", u"2"},
      {ctEqu, u"flag", u"ratio", u"2.50", u"Flag", u"Ratio", u"2.5"},
      {ctArrayGetElement, u"obj", u"obj", u"$0A", u"Obj", u"Obj", u"10"},
      {ctStrToInt, u"count", u"title", u"", u"Count", u"Title", u"~"},
  };
  for (const auto& k : cases) {
    ASSERT_EQ(ToUtf8(Check(k.c, k.a, k.b, k.d)), "") << ToUtf8(k.a) << "," << ToUtf8(k.b);
    EXPECT_EQ(ToUtf8(p1), ToUtf8(k.e1));
    EXPECT_EQ(ToUtf8(p2), ToUtf8(k.e2));
    EXPECT_EQ(ToUtf8(p3), ToUtf8(k.e3));
  }
  // Count still holds 7, so the check pass stored nothing.
  EXPECT_EQ(count->IntValue, 7);  // nothing stored
}

// Each case gives exactly the listed message, for example a Div whose target is an Integer, since
// its result must be a float.
TEST_F(CheckPassTest, Errors) {
  IntVar(Locals(), u"i", 7);
  StrVar(Locals(), u"s", u"");
  FloatVar(Locals(), u"f", 0);
  BoolVar(Locals(), u"b", false);
  AddVar(Locals(), u"arr", vtArray);
  AddVar(Locals(), u"n", vtNil);
  struct Case {
    TCommandType c;
    const char16_t *a, *b, *d, *error;
  } cases[] = {
      {ctAssign, u"s", u"12", u"", u"Invalid string format('xxxx' or \"xxxx\"): \"12\"!"},
      {ctAssign, u"i", u"f", u"", u"Incompatible type: \"f\"."},
      {ctAssign, u"i", u"abc", u"", u"Incompatible type: \"abc\"."},
      {ctAssign, u"x", u"1", u"", u"Variable can not be found: \"x\"."},
      {ctAssign, u"arr", u"1", u"", u"Invalid variable type for assign: \"arr\"."},
      {ctAssign, u"i", u"n", u"", u"The variable is not assigned(maybe dynamic array element): \"n\"."},
      {ctDiv, u"i", u"1", u"2", u"Invalid variable type for \"/\", the result should be a float value: \"i\"."},
      {ctAdd, u"s", u"s", u"x", u"Invalid string format('xxxx' or \"xxxx\"): \"x\"!"},
      {ctAdd, u"i", u"i", u"b + c", u"Incompatible type: \"b + c\"."},
      {ctNot, u"i", u"b", u"", u"Incompatible type: \"i\"."},
      {ctLess, u"b", u"s", u"1", u"Incompatible type: \"s\"."},
      {ctEqu, u"b", u"s", u"abc", u"Invalid string format('xxxx' or \"xxxx\"): \"abc\"!"},
      {ctStrToInt, u"i", u"s", u"f", u"Incompatible type: \"f\"."},
  };
  for (const auto& k : cases) EXPECT_EQ(ToUtf8(Check(k.c, k.a, k.b, k.d)), ToUtf8(k.error)) << ToUtf8(k.a);
}

// With its last argument true, DoVariableAction reports failure by returning false and adds the
// message after the text already in error. Param2 keeps the unresolved "x".
TEST_F(CheckPassTest, AppendsToTheErrorTextAndRaisesNothing) {
  IntVar(Locals(), u"i", 1);
  auto action = Act(ctAssign, u"i", u"x");
  String error = u"prefix ";
  ActionContext c = Context();
  EXPECT_FALSE(DoVariableAction(*action, c, error, true));
  EXPECT_EQ(ToUtf8(error), "prefix Incompatible type: \"x\".");
  EXPECT_EQ(action->Param2, u"x");
}

// In list mode (apstNone), names keep their prefixes, "~" for the local s and "~~" for the global
// g. A String value needs no quotes, and names match only in their exact case, so "~S" is not
// found.
TEST_F(CheckPassTest, ListModeWritesPrefixedNamesAndTakesUnquotedStrings) {
  UseMode(apstNone);
  StrVar(Locals(), u"s", u"");
  StrVar(Globals(), u"g", u"");
  ASSERT_EQ(ToUtf8(Check(ctAssign, u"~s", u"hello")), "");
  EXPECT_EQ(p1, u"~s");
  EXPECT_EQ(p2, u"hello");
  ASSERT_EQ(ToUtf8(Check(ctAdd, u"~~g", u"~s", u"x")), "");
  EXPECT_EQ(p1, u"~~g");
  EXPECT_EQ(ToUtf8(Check(ctAssign, u"~S", u"x")), "Variable can not be found: \"~S\".");
}

}  // namespace
}  // namespace kv::test
