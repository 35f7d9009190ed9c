/*
 * Checks how script text turns into action lists. A single statement becomes one action with a
 * command and three text parameters, method calls get a family code, blocks become nested lists,
 * declarations become locals, and failures become a message ending with a line number. Most tests
 * go through the ScriptWorld fixture's ParseBody. ParseActionsScript is called directly where the
 * locals section or the raw line index matters; it returns -1 on success and otherwise a
 * zero-based line that ScriptErrorText prints as one-based. A randomized test damages a valid
 * script and requires every parse to either print back or point inside the text.
 */
#include "actions/ScriptParser.h"

#include <random>

#include "ScriptTestSupport.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

using test::ScriptWorld;
using Lines = std::vector<String>;
using ScriptParser = ScriptWorld;

// One statement (a body line of a form list) and the action it gives.
TEST_F(ScriptParser, StatementsGiveActions) {
  // Each row pairs a statement with the expected command and Param1 to Param3. Names take their
  // declared casing ("N" becomes "n", "APPCOUNT" becomes "AppCount"). Numbers are written in
  // normal form ("+0012" becomes "12", "$FF" becomes "255"), and booleans and nil become "True",
  // "False" and "Nil". Both "=" and "==" compare. Call arguments are joined with CRLF, object
  // calls repeat the object name as their first argument, and "~" marks a skipped argument.
  struct Row {
    const char16_t* line;
    TCommandType command;
    const char16_t* p1;
    const char16_t* p2;
    const char16_t* p3;
  } rows[] = {
      {u"b = n == f;", ctEqu, u"b", u"n", u"f"},
      {u"b = n = f;", ctEqu, u"b", u"n", u"f"},
      {u"b = n <> 3;", ctInequ, u"b", u"n", u"3"},
      {u"b = n < 3;", ctLess, u"b", u"n", u"3"},
      {u"b = n > 3;", ctGreater, u"b", u"n", u"3"},
      {u"b = n <= 3;", ctLessOrEqu, u"b", u"n", u"3"},
      {u"b = n >= -3;", ctGreaterOrEqu, u"b", u"n", u"-3"},
      {u"b = done & FormFlag;", ctAnd, u"b", u"done", u"FormFlag"},
      {u"b = done | done;", ctOr, u"b", u"done", u"done"},
      {u"b = ! done;", ctNot, u"b", u"done", u""},
      {u"N = -5;", ctAssign, u"n", u"-5", u""},
      {u"n = +0012;", ctAssign, u"n", u"12", u""},
      {u"n = n - -5;", ctSub, u"n", u"n", u"-5"},
      {u"n = -5 + APPCOUNT;", ctAdd, u"n", u"-5", u"AppCount"},
      {u"f = n * 2.5;", ctMul, u"f", u"n", u"2.5"},
      {u"f = f / 4;", ctDiv, u"f", u"f", u"4"},
      {u"s = 'a-b' + \"c*d\";", ctAdd, u"s", u"'a-b'", u"\"c*d\""},
      {u"s = 'x = y;';", ctAssign, u"s", u"'x = y;'", u""},
      {u"s = IntToStr(n);", ctIntToStr, u"s", u"n", u""},
      {u"n = strtoint(s, done);", ctStrToInt, u"n", u"s", u"done"},
      {u"n = TruncFloat(f);", ctTrunc, u"n", u"f", u""},
      {u"Refresh;", ctCallCustomMethod, u"Refresh", u"", u""},
      {u"projectinit;", ctCallCustomMethod, u"ProjectInit", u"", u""},
      {u"[string].part(s, 2, 3);", ctCallMethod, u"", u"Part", u"s\r\n2\r\n3"},
      {u"[App].Exit();", ctCallMethod, u"", u"Exit", u""},
      {u"app.exit();", ctCallObjectMethod, u"App", u"Exit", u"App"},
      {u"edit1.settext('a, b');", ctCallObjectMethod, u"Edit1", u"SetText", u"Edit1\r\n'a, b'"},
      {u"Button1.SetVisible(TRUE);", ctCallObjectMethod, u"Button1", u"SetVisible", u"Button1\r\nTrue"},
      {u"form.SetCaption(s);", ctCallObjectMethod, u"Form", u"SetCaption", u"Form\r\ns"},
      {u"menubar.fileopen.SetChecked(false);", ctCallObjectMethod, u"MenuBar.FileOpen", u"SetChecked",
       u"MenuBar.FileOpen\r\nFalse"},
      {u"StatusBar.Panel1.SetCaption('x');", ctCallObjectMethod, u"StatusBar.Panel1", u"SetCaption",
       u"StatusBar.Panel1\r\n'x'"},
      {u"[Color].SetRedGreenBlue(col, $FF, ~, 0);", ctCallMethod, u"", u"SetRedGreenBlue", u"col\r\n255\r\n~\r\n0"},
      {u"[Dialogs].MessageDialog(\"Hi\", ~, 3, n);", ctCallMethod, u"", u"MessageDialog", u"\"Hi\"\r\n~\r\n3\r\nn"},
      {u"[App].ShowForm('F2', NIL);", ctCallMethod, u"", u"ShowForm", u"'F2'\r\nNil"},
      {u"[DateTime].EncodeDateTime(when, 2024, 1, 2, ~, ~, ~, ~);", ctCallMethod, u"", u"EncodeDateTime",
       u"when\r\n2024\r\n1\r\n2\r\n~\r\n~\r\n~\r\n~"},
  };
  // ASSERT is used so a wrong error or count stops the row before Actions[0] is read.
  for (const auto& r : rows) {
    TVoActions out;
    String error = ParseBody({r.line}, out);
    ASSERT_EQ(error, u"") << ToUtf8(r.line) << ": " << ToUtf8(error);
    ASSERT_EQ(out.Actions.size(), 1u) << ToUtf8(r.line);
    const TVoAction& a = *out.Actions[0];
    EXPECT_EQ(a.Command, r.command) << ToUtf8(r.line);
    EXPECT_EQ(a.Param1, r.p1) << ToUtf8(r.line);
    EXPECT_EQ(a.Param2, r.p2) << ToUtf8(r.line);
    EXPECT_EQ(a.Param3, r.p3) << ToUtf8(r.line);
  }
}

// OptionInt holds the call's family: -8 for a [String] call, the control's own type for a placed
// object (otMemo here), -7 for a status panel and -6 for a menu item.
TEST_F(ScriptParser, FamiliesOfMethodCalls) {
  TVoActions out;
  ASSERT_EQ(ParseBody({u"[string].part(s, 2, 3);", u"Memo1.AddLine(s);", u"StatusBar.Panel0.GetCaption(s);",
                       u"menubar.FileOpen.Click();"},
                      out),
            u"");
  EXPECT_EQ(out.Actions[0]->OptionInt, -8);
  EXPECT_EQ(out.Actions[1]->OptionInt, otMemo);
  EXPECT_EQ(out.Actions[2]->OptionInt, -7);
  EXPECT_EQ(out.Actions[3]->OptionInt, -6);
}

// Statements that fail, with the message and line (the body starts on line 2).
TEST_F(ScriptParser, StatementErrors) {
  struct Row {
    Lines body;
    const char16_t* error;
  } rows[] = {
      {{u"n = --5;"}, u"Syntax Error! Line 2"},
      {{u"n = - -5;"}, u"Syntax Error! Line 2"},
      {{u"n = 5"}, u"Line end \";\" is missing! Line 2"},
      {{u"if(b)"}, u"Syntax Error! Line 2"},
      {{u"if b", u"n = 1;"}, u"\"{\" line expected! Line 3"},
      {{u"if"}, u"Bool variable expected! Line 2"},
      {{u"loop"}, u"\"(\" expected! Line 2"},
      {{u"if n", u"{", u"}"}, u"Incompatible variable type: \"n\"! Line 2"},
      {{u"if nothing", u"{", u"}"}, u"Variable can not be found: \"nothing\"! Line 2"},
      {{u"loop (b)", u"{", u"}"}, u"Incompatible variable type: \"b\"! Line 2"},
      {{u"loop (n, n)", u"{", u"}"}, u"Incompatible variable type: \"n\"! Line 2"},
      {{u"loop (n, zz)", u"{", u"}"}, u"Variable can not be found: \"zz\"! Line 2"},
      {{u"loop (n"}, u"\")\" expected! Line 2"},
      {{u"repeat (n)"}, u"Syntax Error! Line 2"},
      {{u"loop (n)", u"{", u"}", u"else", u"{", u"}"}, u"Syntax Error! Line 5"},
      {{u"if b", u"{", u"}", u"else", u"{", u"}", u"else", u"{", u"}"}, u"Syntax Error! Line 8"},
      {{u"else"}, u"Syntax Error! Line 2"},
      {{u"n = 1"}, u"Line end \";\" is missing! Line 2"},
      {{u"n"}, u"\";\" is missing! Line 2"},
      {{u"Nowhere;"}, u"Syntax Error or undeclared identifier! Line 2"},
      {{u"Refresh; x"}, u"Syntax Error! Line 2"},
      {{u"s = 'abc;"}, u"Unterminated string! Line 2"},
      {{u"[String.Part(s, 1, 2);"}, u"\"]\" is missing! Line 2"},
      {{u"[String]Part(s, 1, 2);"}, u"\".\" is missing! Line 2"},
      {{u"[String].Part;"}, u"\"(\" is missing! Line 2"},
      {{u"[String].Part(s, 1, 2;"}, u"\")\" is missing! Line 2"},
      {{u"[String].Part(s, 1, 2)"}, u"\";\" is missing! Line 2"},
      {{u"[String].Part(s, 1, 2):"}, u"\";\" is missing! Line 2"},
      {{u"[String].Part(s, 1, 2); x"}, u"Syntax Error! Line 2"},
      {{u"[Nope].Part(s, 1, 2);"}, u"Unknown method name! Line 2"},
      {{u"[TreeView].GetCount(n);"}, u"Unknown method name! Line 2"},
      {{u"[String].Parts(s, 1, 2);"}, u"Unknown method name! Line 2"},
      {{u"[String].Part(s, 1, 2, 3);"}, u"Too many arguments! Line 2"},
      {{u"[String].Part(s, 1);"}, u"Not enough arguments! Line 2"},
      {{u"[String].Replace(s, 'a', 'b');"}, u"Not enough arguments! Line 2"},
      {{u"[String].Length(n, abc);"}, u"Invalid string format('xxxx' or \"xxxx\")! Line 2"},
      {{u"[String].Length(n, 5);"}, u"Incompatible value! Line 2"},
      {{u"[String].Part(s, 1.5, 2);"}, u"Incompatible value! Line 2"},
      {{u"[String].Part(n, 1, 2);"}, u"Incompatible variable type! Line 2"},
      {{u"[String].Part('s', 1, 2);"}, u"Variable is request, but can not be found! Line 2"},
      {{u"[String].Part(s, ~, 2);"}, u"Argument can not be ignored! Line 2"},
      {{u"[String].Part(s, true, 2);"}, u"Syntax Error! Line 2"},
      {{u"[Dialogs].MessageDialog('x', ~, ~, 5);"}, u"Variable is request, but can not be found! Line 2"},
      {{u"[App].Exit(n);"}, u"Too many arguments! Line 2"},
      {{u"App.Exit(n);"}, u"Too many arguments! Line 2"},
      {{u"App.ShowModal('F2');"}, u"Too many arguments! Line 2"},
      {{u"Ghost.SetText('a');"}, u"Object can not be found! Line 2"},
      {{u"StatusBar.Panel2.SetCaption('a');"}, u"Object can not be found! Line 2"},
      {{u"menubar.Nope.Click();"}, u"Object can not be found! Line 2"},
      {{u"Tree1.Nope();"}, u"Unknown method name! Line 2"},
      {{u"n = 'text';"}, nullptr},  // the check pass's own message
      {{u"s = abc;"}, nullptr},
      {{u"n = Frobnicate(s);"}, u"Syntax Error! Line 2"},
      {{u"n = IntToStr(s"}, u"Line end \";\" is missing! Line 2"},
  };
  for (const auto& r : rows) {
    TVoActions out;
    String error = ParseBody(r.body, out);
    if (r.error) {
      EXPECT_EQ(error, r.error) << ToUtf8(r.body[0]);
    } else {
      EXPECT_NE(error, u"") << ToUtf8(r.body[0]);
      EXPECT_TRUE(error.ends_with(u" Line 2")) << ToUtf8(error);
    }
    // A failed parse leaves the output list empty rather than holding the statements read before
    // the error.
    EXPECT_TRUE(out.Actions.empty()) << ToUtf8(r.body[0]);  // no partial list survives
  }
}

TEST_F(ScriptParser, CheckPassMessagesAreShownWithTheirLine) {
  TVoActions out;
  String error = ParseBody({u"n = 1;", u"s = abc;"}, out);
  EXPECT_EQ(error, u"Invalid string format('xxxx' or \"xxxx\"): \"abc\"! Line 3");
}

// Backtick comments and blank lines are skipped, and keywords and variable names are
// case-insensitive. OptionBool is true only when an else branch exists, and the else branch holds
// the loop. A one-argument loop gets "~" as Param2, while the two-argument form stores its bool
// there.
TEST_F(ScriptParser, IfElseAndLoopBlocks) {
  TVoActions out;
  ASSERT_EQ(ParseBody({u"`a comment`", u"if DONE", u"{", u"n = 1;", u"}", u"", u"ELSE", u"{", u"loop (n)",
                       u"{", u"n = 2;", u"}", u"}", u"loop(n, done)", u"{", u"}"},
                      out),
            u"");
  ASSERT_EQ(out.Actions.size(), 2u);
  const TVoAction& ifa = *out.Actions[0];
  EXPECT_EQ(ifa.Command, ctIfThenElse);
  EXPECT_EQ(ifa.Param1, u"done");
  EXPECT_EQ(ifa.OptionInt, -1);
  EXPECT_TRUE(ifa.OptionBool);
  ASSERT_EQ(ifa.Actions1.Actions.size(), 1u);
  ASSERT_EQ(ifa.Actions2.Actions.size(), 1u);
  const TVoAction& loop = *ifa.Actions2.Actions[0];
  EXPECT_EQ(loop.Command, ctLoop);
  EXPECT_EQ(loop.Param1, u"n");
  EXPECT_EQ(loop.Param2, u"~");
  EXPECT_EQ(out.Actions[1]->Param2, u"done");

  TVoActions plain;
  ASSERT_EQ(ParseBody({u"if b", u"{", u"}"}, plain), u"");
  EXPECT_FALSE(plain.Actions[0]->OptionBool);
}

// Reading the declaration section replaces the existing locals: "old" is gone, leaving a, B, name
// and o. Names keep their written case. String maps to vtString and Object to vtPointer. Text
// after the ";" of a declaration line is ignored.
TEST_F(ScriptParser, LocalVariableSection) {
  TVoActions out;
  TVariable locals;
  locals.ArrayValue.push_back(test::Var(u"old", vtInteger));
  ScriptParseOptions options;
  options.form = &form_;
  String error;
  Lines script = {u"`-----Local Variables-----`", u"Int a, B ;", u"  string  name;  trailing text", u"Object o;",
                  u"", u"`-----begin-----`", u"{", u"a = 1;", u"name = 'x';", u"}", u"`-----end-----`", u""};
  ASSERT_EQ(ParseActionsScript(script, out, locals, options, error), -1) << ToUtf8(error);
  ASSERT_EQ(locals.ArrayValue.size(), 4u);
  EXPECT_EQ(locals.ArrayValue[1]->VarName, u"B");
  EXPECT_EQ(locals.ArrayValue[2]->VarType, vtString);
  EXPECT_EQ(locals.ArrayValue[3]->VarType, vtPointer);
  EXPECT_EQ(out.Actions.size(), 2u);

  // Names must be identifiers that are not keywords. Duplicates are found case-insensitively, both
  // within one line ("a, A") and across lines. Both braces must be present, and only comments and
  // blank lines may follow the final "}".
  struct Row {
    Lines script;
    const char16_t* error;
  } rows[] = {
      {{u"Array a;", u"{", u"}"}, u"Unknown variable type! Line 1"},
      {{u"Int if;", u"{", u"}"}, u"Invalid variable name! Line 1"},
      {{u"Int a b;", u"{", u"}"}, u"Invalid variable name! Line 1"},
      {{u"Int 1a;", u"{", u"}"}, u"Invalid variable name! Line 1"},
      {{u"Int a, A;", u"{", u"}"}, u"Local varialbe redeclared! Line 1"},
      {{u"Int a;", u"Bool a;", u"{", u"}"}, u"Local varialbe redeclared! Line 2"},
      {{u"Int;", u"{", u"}"}, u"Syntax Error! Line 1"},
      {{u"Int a", u"{", u"}"}, u"\";\" is missing! Line 1"},
      {{u"Int ;", u"{", u"}"}, u"Syntax Error! Line 1"},
      {{u"Int a;"}, u"\"{\" line is missing! Line 1"},
      {{u"{", u"[App].Exit();"}, u"\"}\" line is missing! Line 2"},
      {{u"{", u"}", u"`ok`", u"", u"extra"}, u"Text after final \"}\" line! Line 5"},
  };
  for (const auto& r : rows) {
    TVoActions list;
    TVariable vars;
    // The same options and error string are reused for every row; each failing parse sets the
    // error again.
    int line = ParseActionsScript(r.script, list, vars, options, error);
    ASSERT_GE(line, 0) << ToUtf8(r.error);
    EXPECT_EQ(ScriptErrorText(error, line), r.error);
  }
}

// The third argument parses as a project list. Form controls, the form's custom methods and form
// variables are rejected there, while project methods and variables such as AppCount are accepted.
TEST_F(ScriptParser, ProjectListsSeeOnlyProjectThings) {
  TVoActions out;
  EXPECT_EQ(ParseBody({u"Edit1.SetText('a');"}, out, true), u"Syntax Error for project event or method! Line 2");
  EXPECT_EQ(ParseBody({u"app.Exit();"}, out, true), u"Syntax Error for project event or method! Line 2");
  EXPECT_EQ(ParseBody({u"Refresh;"}, out, true), u"Syntax Error or undeclared identifier! Line 2");
  EXPECT_EQ(ParseBody({u"if FormFlag", u"{", u"}"}, out, true), u"Variable can not be found: \"FormFlag\"! Line 2");
  EXPECT_EQ(ParseBody({u"ProjectInit;", u"AppCount = AppCount + 1;", u"[App].Exit();"}, out, true), u"");
  EXPECT_EQ(out.Actions.size(), 3u);
}

// With a web application type the Click method is unknown, while MessageDialog with one argument
// and ShowForm still parse.
TEST_F(ScriptParser, WebProjectsOfferFewerMethods) {
  ZephraProject().ApplicationType = atWebStandAlone;
  TVoActions out;
  EXPECT_EQ(ParseBody({u"Button1.Click();"}, out), u"Unknown method name! Line 2");
  EXPECT_EQ(ParseBody({u"[Dialogs].MessageDialog('a');"}, out), u"");
  EXPECT_EQ(ParseBody({u"[App].ShowForm('F2');"}, out), u"");
}

TEST_F(ScriptParser, EditorEntryShowsTheMessageAndKeepsTheList) {
  test::ScopedRecordingUi ui;
  TVoActions list;
  list.Actions.push_back(std::make_unique<TVoAction>());
  TVariable locals;
  int line = ScriptsToActions(list, {u"Int n;", u"{", u"n = 1;", u"n = x;", u"}"}, locals, false, true, &form_);
  EXPECT_EQ(line, 3);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_TRUE(ui.shown()[0].text.ends_with(u" Line 4"));
  EXPECT_EQ(ui.shown()[0].caption, u"Error");
  EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Information);
  EXPECT_EQ(list.Actions.size(), 1u);      // the edited list stays
  EXPECT_EQ(locals.ArrayValue.size(), 1u); // the locals were replaced when their section was read
}

// 5000 nested if blocks would exhaust recursion. The parser stops at a depth limit and reports an
// error at a line instead.
TEST_F(ScriptParser, DeepNestingFailsInsteadOfOverflowing) {
  Lines script = {u"Bool b;"};
  for (int i = 0; i < 5000; ++i) {
    script.push_back(u"if b");
    script.push_back(u"{");
  }
  // A "{" after the declaration opens the body, so the nesting starts inside a valid frame.
  script.insert(script.begin() + 1, u"{");
  TVoActions list;
  TVariable locals;
  String error;
  ScriptParseOptions options;
  EXPECT_GE(ParseActionsScript(script, list, locals, options, error), 0);
  EXPECT_EQ(error, u"Blocks are nested too deeply!");
}

// Damaged scripts (characters deleted, inserted or swapped, lines cut) never
// crash the parser: each parse either succeeds or names a line of the text.
TEST_F(ScriptParser, RobustAgainstDamagedScripts) {
  const Lines valid = {u"Int i, j;", u"String s;", u"Bool b;", u"{", u"loop (i, b)", u"{",
                       u"s = 'a, (b)' + \"c;d\";", u"}", u"if b", u"{", u"[String].Part(s, 1, 2);",
                       u"Edit1.SetText('x');", u"}", u"else", u"{", u"StatusBar.Panel1.SetCaption(s);",
                       u"menubar.FileOpen.Click();", u"j = StrToInt(s, b);", u"b = i <> j;", u"}",
                       u"Refresh;", u"}", u"`end`"};
  const String alphabet = u"{}[]();.,= '\"!<>+-*/&|~`$ifloopelseIntabc0123456789\r";
  std::mt19937 rng(20240601);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    Lines script = valid;
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
      String& line = script[pick(script.size())];
      switch (pick(4)) {
        case 0:
          if (!line.empty()) line.erase(pick(line.size()), 1);
          break;
        case 1: line.insert(line.begin() + static_cast<long>(pick(line.size() + 1)), alphabet[pick(alphabet.size())]); break;
        // At least one line is kept, because pick(0) would pass n - 1 below zero to the
        // distribution.
        case 2: script.erase(script.begin() + static_cast<long>(pick(script.size()))); if (script.empty()) script.push_back(u"{"); break;
        default: std::swap(script[pick(script.size())], script[pick(script.size())]); break;
      }
    }
    TVoActions list;
    TVariable locals;
    ScriptParseOptions options;
    options.form = &form_;
    // Odd rounds parse as a project action, so both name scopes meet damaged text.
    options.projectAction = round % 2 == 1;
    String error;
    int line = ParseActionsScript(script, list, locals, options, error);
    if (line < 0) {
      ++accepted;
      std::vector<String> printed;
      // The locals move into the list's own variables so the printer writes the declarations that
      // were parsed.
      list.Variables.ArrayValue = std::move(locals.ArrayValue);
      EXPECT_TRUE(PrintActionsScript(list, printed, error));
    } else {
      // A failed parse must point to a real line of the damaged script and carry a message.
      EXPECT_LT(line, static_cast<int>(script.size()));
      EXPECT_FALSE(error.empty());
    }
  }
  // At least one damaged script must still parse, so the printing branch is exercised.
  EXPECT_GT(accepted, 0);
}

// CRLF, CR and LF each end a line. A final break adds no empty line, an empty line between two
// breaks is kept, and empty text gives no lines.
TEST(ScriptLines, SplitAtAnyLineBreak) {
  EXPECT_EQ(ScriptLinesOf(u"a\r\nb\rc\nd"), (Lines{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(ScriptLinesOf(u"a\r\n"), (Lines{u"a"}));
  EXPECT_EQ(ScriptLinesOf(u"a\n\nb"), (Lines{u"a", u"", u"b"}));
  EXPECT_TRUE(ScriptLinesOf(u"").empty());
}

}  // namespace
}  // namespace kv
