// Method arguments: line splitting, the argument array, readers and writers.
#include "ActionTestUtil.h"
#include "actions/Arguments.h"
#include "actions/Handles.h"

namespace kv::test {
namespace {

// CR LF, a lone CR and a lone LF each end a line. A final terminator adds no empty line, so
// "a\r\n" is one line. An empty text gives no lines at all, while "\n" gives one empty line.
TEST(ArgumentLinesTest, SplitAtCrLfCrOrLf) {
  struct Case {
    const char16_t* text;
    std::vector<String> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {u"\n", {u""}},
  };
  // The streamed text names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(SplitArgumentLines(c.text), c.lines) << ToUtf8(c.text);
  EXPECT_EQ(JoinArgumentLines({u"a", u"b"}), u"a\r\nb");
}

class ArgumentTest : public ActionTest {};

TEST_F(ArgumentTest, BuildResolvesVariablesAndKeepsRawLines) {
  TVariable* x = IntVar(Locals(), u"x", 3);
  MethodArguments args;
  // For an object call, element 0 holds the ObjectRef (id 9), and the remaining lines fill
  // elements 1 to 3. A variable name yields that very variable, quoted text stays raw with its
  // quotes, and "~" marks an omitted argument.
  args.Build(u"obj\r\nx\r\n'text'\r\n~", Context(), true, ObjectRef{hkControl, 9, 1});
  ASSERT_EQ(args.Count(), 4);
  EXPECT_EQ(args[0]->VarType, vtRaw);
  EXPECT_EQ(args[0]->PointerValue.id, 9u);
  EXPECT_EQ(args[1], x);
  EXPECT_EQ(args[2]->VarType, vtRaw);
  EXPECT_EQ(args[2]->StringValue, u"'text'");
  EXPECT_TRUE(IsArgumentOmitted(args[3]));
  EXPECT_FALSE(IsArgumentOmitted(args[1]));
  // An object call has at least its object element; more than 100 lines give none.
  args.Build(u"", Context(), true);
  EXPECT_EQ(args.Count(), 1);
  String many;
  // 101 lines, one more than the limit, so Build fails and leaves no elements.
  for (int i = 0; i < 101; ++i) many += u"1\r\n";
  EXPECT_FALSE(args.Build(many, Context()));
  EXPECT_EQ(args.Count(), 0);
  EXPECT_FALSE(args.Build(many, Context(), true, ObjectRef{hkControl, 9, 1}));
  EXPECT_EQ(args.Count(), 0) << "an object call with too many lines is not made at all";
}

TEST_F(ArgumentTest, ReadersAndWriters) {
  MethodArguments args;
  args.Build(u"~\r\n12\r\nabc\r\n'q'\r\ntrue", Context());
  int32_t i = 0;
  // An omitted argument reads as false and shows no message box.
  EXPECT_FALSE(GetIntegerArgument(args[0], i));
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_TRUE(GetIntegerArgument(args[1], i));
  EXPECT_EQ(i, 12);
  try {
    GetIntegerArgument(args[2], i);
    FAIL();
  } catch (const ActionError& e) {
    EXPECT_EQ(ToUtf8(e.Message()), "Invalid integer value: \"abc\".");
  }
  String s;
  EXPECT_TRUE(GetStringArgument(args[3], s));
  // The quotes are stripped when the argument is read as text.
  EXPECT_EQ(s, u"q");
  bool b = false;
  EXPECT_TRUE(GetBooleanArgument(args[4], b));
  EXPECT_TRUE(b);
  double f = 0;
  EXPECT_TRUE(GetFloatArgument(args[1], f));
  EXPECT_EQ(f, 12.0);
  // Writers skip literals and "~".
  EXPECT_FALSE(SetIntegerResult(args[0], 5));
  // Both writes are refused. The literal 12 still holds its text afterwards.
  EXPECT_FALSE(SetIntegerResult(args[1], 5));
  EXPECT_EQ(args[1]->StringValue, u"12");

  TVariable* n = AddVar(Locals(), u"n", vtNil);
  TVariable* fl = FloatVar(Locals(), u"fl", 0);
  TVariable* st = StrVar(Locals(), u"st", u"");
  // A nil variable takes the integer type, while a float variable keeps its type and receives 5.0.
  EXPECT_TRUE(SetIntegerResult(n, 5));
  EXPECT_EQ(n->VarType, vtInteger);
  EXPECT_TRUE(SetIntegerResult(fl, 5));
  EXPECT_EQ(fl->VarType, vtFloat);
  EXPECT_EQ(fl->FloatValue, 5.0);
  try {
    SetIntegerResult(st, 1);
    FAIL();
  } catch (const ActionError& e) {
    EXPECT_EQ(ToUtf8(e.Message()), "Invalid variable type: \"st\".");
  }
  try {
    GetColorArgument(fl, i);
    FAIL();
  } catch (const ActionError& e) {
    EXPECT_EQ(ToUtf8(e.Message()), "Invalid variable type: \"fl\".");
  }
  TVariable* flag = AddVar(Locals(), u"flag", vtNil);
  EXPECT_TRUE(SetBooleanResult(flag, true));
  EXPECT_EQ(flag->IntValue, -1);
}

}  // namespace
}  // namespace kv::test
