#include "actions/ScriptPrinter.h"

#include "ScriptTestSupport.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

using test::ScriptWorld;
using Lines = std::vector<String>;

TVoAction& Add(TVoActions& list, TCommandType c, const char16_t* p1 = u"", const char16_t* p2 = u"",
               const char16_t* p3 = u"") {
  list.Actions.push_back(std::make_unique<TVoAction>());
  TVoAction& a = *list.Actions.back();
  a.Command = c;
  a.Param1 = p1;
  a.Param2 = p2;
  a.Param3 = p3;
  return a;
}

Lines Print(const TVoActions& list) {
  Lines out;
  String error;
  EXPECT_TRUE(PrintActionsScript(list, out, error)) << ToUtf8(error);
  return out;
}

using ScriptPrinter = ScriptWorld;

TEST_F(ScriptPrinter, EmptyListWithoutLocals) {
  TVoActions list;
  EXPECT_EQ(Print(list), (Lines{u"`You can add local variables here`", u"", u"`-----begin-----`", u"{", u"  ",
                                u"}", u"`-----end-----`"}));
}

TEST_F(ScriptPrinter, HeadersOfOwnAndInheritedLocals) {
  TVoActions list;
  list.Variables.ArrayValue.push_back(test::Var(u"count", vtInteger));
  list.Variables.ArrayValue.push_back(test::Var(u"Name", vtString));
  EXPECT_EQ(Print(list), (Lines{u"`-----Local Variables-----`", u"Int count;", u"String Name;", u"",
                                u"`-----begin-----`", u"{", u"  ", u"}", u"`-----end-----`"}));
  Lines sub;
  String error;
  ASSERT_TRUE(PrintActionsScript(list, sub, &list.Variables, true, true, 0, error));
  EXPECT_EQ(sub[0], u"`Local Variables inherited, do not edit`");
  TVariable none;
  sub.clear();
  ASSERT_TRUE(PrintActionsScript(list, sub, &none, true, true, 0, error));
  EXPECT_EQ(sub[0], u"");  // nothing before the empty line
}

TEST_F(ScriptPrinter, EveryStatementForm) {
  TVoActions list;
  Add(list, ctAssign, u"x", u"'a b'");
  Add(list, ctAdd, u"x", u"y", u"-5");
  Add(list, ctSub, u"x", u"y", u"z");
  Add(list, ctMul, u"x", u"y", u"z");
  Add(list, ctDiv, u"x", u"y", u"z");
  Add(list, ctNot, u"b", u"c");
  Add(list, ctAnd, u"b", u"c", u"d");
  Add(list, ctOr, u"b", u"c", u"d");
  Add(list, ctEqu, u"b", u"x", u"1");
  Add(list, ctInequ, u"b", u"x", u"1");
  Add(list, ctLess, u"b", u"x", u"1");
  Add(list, ctGreater, u"b", u"x", u"1");
  Add(list, ctLessOrEqu, u"b", u"x", u"1");
  Add(list, ctGreaterOrEqu, u"b", u"x", u"1");
  Add(list, ctTrunc, u"n", u"f");
  Add(list, ctStrToInt, u"n", u"s", u"~");
  Add(list, ctDateToStr, u"s", u"when");
  Add(list, ctCallCustomMethod, u"Refresh");
  Add(list, ctCallObjectMethod, u"Edit1", u"SetText", u"Edit1\r\n'hi'").OptionInt = otEdit;
  Add(list, ctCallObjectMethod, u"App", u"Exit", u"App").OptionInt = -1;
  Add(list, ctCallMethod, u"", u"Part", u"s\r\n2\r\n3").OptionInt = -8;
  Add(list, ctCallMethod, u"", u"Exit", u"").OptionInt = -1;
  Lines out;
  String error;
  ASSERT_TRUE(PrintActionsScript(list, out, nullptr, false, false, 0, error));
  EXPECT_EQ(out, (Lines{u"{",
                        u"  x = 'a b';",
                        u"  x = y + -5;",
                        u"  x = y - z;",
                        u"  x = y * z;",
                        u"  x = y / z;",
                        u"  b = ! c;",
                        u"  b = c & d;",
                        u"  b = c | d;",
                        u"  b = x = 1;",
                        u"  b = x <> 1;",
                        u"  b = x < 1;",
                        u"  b = x > 1;",
                        u"  b = x <= 1;",
                        u"  b = x >= 1;",
                        u"  n = TruncFloat(f);",
                        u"  n = StrToInt(s, ~);",
                        u"  s = DateToStr(when);",
                        u"  Refresh;",
                        u"  Edit1.SetText('hi');",
                        u"  App.Exit();",
                        u"  [String].Part(s, 2, 3);",
                        u"  [App].Exit();",
                        u"}"}));
}

TEST_F(ScriptPrinter, NestedBlocksAndElse) {
  TVoActions list;
  TVoAction& loop = Add(list, ctLoop, u"n", u"~");
  TVoAction& inner = Add(loop.Actions1, ctIfThenElse, u"b");
  Add(inner.Actions1, ctAssign, u"n", u"1");
  Add(inner.Actions2, ctAssign, u"n", u"2");
  TVoAction& noElse = Add(list, ctIfThenElse, u"b");
  Add(noElse.Actions1, ctAssign, u"n", u"3");
  Lines out;
  String error;
  ASSERT_TRUE(PrintActionsScript(list, out, nullptr, false, false, 0, error));
  EXPECT_EQ(out, (Lines{u"{", u"  loop (n, ~)", u"  {", u"    if b", u"    {", u"      n = 1;", u"    }",
                        u"    else", u"    {", u"      n = 2;", u"    }", u"  }", u"  if b", u"  {",
                        u"    n = 3;", u"  }", u"}"}));
}

TEST_F(ScriptPrinter, CommandsWithoutScriptFormStopThePrinting) {
  TVoActions list;
  Add(list, ctAssign, u"n", u"1");
  Add(list, ctShowPage, u"Form2");
  Add(list, ctAssign, u"n", u"2");
  Lines out;
  String error;
  EXPECT_FALSE(PrintActionsScript(list, out, nullptr, false, false, 0, error));
  EXPECT_EQ(error, u"Can not convert \"ShowForm\" action to script!");
  EXPECT_EQ(out, (Lines{u"{", u"  n = 1;"}));  // what was written stays

  for (int c : {0, 13, 36, 38, 48, 51, 68, 69, 79, 80, 81}) {
    TVoActions one;
    Add(one, static_cast<TCommandType>(c));
    Lines o;
    EXPECT_FALSE(PrintActionsScript(one, o, nullptr, false, false, 0, error)) << c;
  }
  test::ScopedRecordingUi ui;
  Lines o;
  TVoActions orList;
  Add(orList, ctReferenceTo, u"o", u"n");
  EXPECT_FALSE(ActionsToScripts(orList, o, nullptr, false, false, true, 0));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"Can not convert \"@ (ReferenceTo)\" action to script!");
  EXPECT_EQ(ui.shown()[0].caption, u"Error");
  EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
}

}  // namespace
}  // namespace kv
