// The dispatcher's rules, the argument limits and result writing, and the
// App, Form, Dialogs, Strings and Registry families.
#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "methods/MethodTestSupport.h"
#include "methods/RegistryPaths.h"
#include "methods/RuntimeWindows.h"
#include "methods/StringListObject.h"

namespace kv::test {
namespace {

// MethodTest supplies the context and the helpers Str, Int, Var, Call and ErrorOf used below.
class DispatchTest : public MethodTest {};

TEST_F(DispatchTest, MoreThanOneHundredLinesDoNothing) {
  TVariable* s = Str(u"s", u"abcdef");
  String text = u"s\r\n2\r\n3";
  // The text starts with 3 lines and the loop adds 97 (i = 3…99), giving exactly 100 argument
  // lines.
  for (int i = 3; i < 100; ++i) text += u"\r\n~";
  TVoAction a;
  a.Command = ctCallMethod;
  a.OptionInt = mfString;
  a.Param2 = u"Part";
  // Part of "abcdef" from 2 with length 3 gives "bcd".
  a.Param3 = text;  // 100 lines: the call is made
  DoCallMethod(a, context);
  EXPECT_EQ(s->StringValue, u"bcd");
  s->StringValue = u"abcdef";
  a.Param3 += u"\r\n~";  // 101 lines
  DoCallMethod(a, context);
  EXPECT_EQ(s->StringValue, u"abcdef");
  // The same for an object-method call: "~~Application" with Exit.
  a.Command = ctCallObjectMethod;
  a.Param1 = u"~~Application";
  a.Param2 = u"Exit";
  DoCallObjectMethod(a, context);
  EXPECT_FALSE(Process().ExitRequested);
  a.Param3 = u"app";
  DoCallObjectMethod(a, context);
  EXPECT_TRUE(Process().ExitRequested);
}

// ErrorOf returns the error text raised by the call, or "" when there is none.
TEST_F(DispatchTest, ResultsIntoLiteralsAndWrongTypes) {
  // A literal (or "~") as result receives nothing and raises nothing.
  EXPECT_EQ(ErrorOf(mfString, u"Length", {u"5", u"'abc'"}), u"");
  EXPECT_EQ(ErrorOf(mfFileAndDir, u"ApplicationDir", {u"'x'"}), u"");
  Int(u"n", 3);
  // The integer n cannot receive the directory text, so the call names it in the error.
  EXPECT_EQ(ErrorOf(mfFileAndDir, u"ApplicationDir", {u"n"}), u"Invalid variable type: \"n\".");
  EXPECT_EQ(ErrorOf(mfString, u"UpperCase", {u"n"}), u"Invalid variable type: \"n\".");
  EXPECT_EQ(ErrorOf(mfString, u"Part", {u"'abc'", u"x1", u"1"}), u"Invalid integer value: \"x1\".");
  // A Nil variable takes the result's type.
  TVariable* nil = Var(u"v", vtNil);
  Call(mfString, u"Length", {u"v", u"'abcd'"});
  EXPECT_EQ(nil->VarType, vtInteger);
  EXPECT_EQ(nil->IntValue, 4);
}

TEST_F(DispatchTest, UnknownNamesAndWebRestrictions) {
  TVariable* s = Str(u"s", u"abc");
  // The unknown "upperCase" changes nothing and gives no error.
  EXPECT_EQ(ErrorOf(mfString, u"upperCase", {u"s"}), u"");  // names compare exactly
  EXPECT_EQ(s->StringValue, u"abc");
  MethodArguments args;
  args.Build(u"s", context);
  // The fifth argument marks a web page: the String family still acts there, but FileAndDir does
  // not.
  DispatchObjectMethod(mfString, u"UpperCase", args.Data(), args.Count(), true, context);
  EXPECT_EQ(s->StringValue, u"ABC") << "String acts in a web page";
  TempDir dir;
  String folder = dir.FileW("web");
  args.Build(u"'" + folder + u"'", context);
  DispatchObjectMethod(mfFileAndDir, u"CreateDir", args.Data(), args.Count(), true, context);
  EXPECT_FALSE(Platform().files->DirectoryExists(folder)) << "FileAndDir does nothing in a web page";
  DispatchObjectMethod(mfFileAndDir, u"CreateDir", args.Data(), args.Count(), false, context);
  EXPECT_TRUE(Platform().files->DirectoryExists(folder));
}

// changes counts AddItem, DeleteItem 0 and SetItemsText, which makes 3. DeleteItem 5 is outside
// the list and is not counted. The lines go a,b then a,b,c then b,c, so the count is 2 and item 1
// is "c".
TEST_F(DispatchTest, StringsFamilyOnAStringListObject) {
  TStringListObject list;
  int changes = 0;
  list.Lines = {u"a", u"b"};
  list.Changed = [&] { ++changes; };
  TVariable* obj = Var(u"list", vtPointer);
  obj->PointerValue = list.Handle();
  TVariable* s = Var(u"s", vtNil);
  TVariable* n = Var(u"n", vtNil);
  Call(mfStrings, u"GetItemsText", {u"list", u"s"});
  EXPECT_EQ(s->StringValue, u"a\r\nb\r\n");
  Call(mfStrings, u"AddItem", {u"list", u"'c'"});
  Call(mfStrings, u"DeleteItem", {u"list", u"5"});
  Call(mfStrings, u"DeleteItem", {u"list", u"0"});
  Call(mfStrings, u"GetItemCount", {u"list", u"n"});
  EXPECT_EQ(n->IntValue, 2);
  Call(mfStrings, u"GetItem", {u"list", u"s", u"1"});
  EXPECT_EQ(s->StringValue, u"c");
  Call(mfStrings, u"GetItem", {u"list", u"s", u"2"});
  EXPECT_EQ(s->StringValue, u"c") << "an index outside the list writes nothing";
  Call(mfStrings, u"SetItemsText", {u"list", u"'x'"});
  EXPECT_EQ(list.Lines, std::vector<String>{u"x"});
  EXPECT_EQ(changes, 3);
}

// A window service for the tests only: records what the App and Form
// methods ask for.
class FakeWindows : public IRuntimeWindows, public IRuntimeWindow {
 public:
  struct Shown {
    String name;
    int kind;
    bool anyKey;
    int closeAfter;
  };
  std::vector<Shown> shown;
  String caption = u"Form1";
  bool canClose = true;
  HandleAnchor anchor;
  // Only "Form2", compared with SameText, is recorded. Other names return false, and the caller's
  // variable is not written.
  bool ShowPage(StringView name, int kind, bool anyKey, int closeAfter, ObjectRef& window) override {
    if (!SameText(name, u"Form2")) return false;
    shown.push_back({String(name), kind, anyKey, closeAfter});
    // Kind 1 (modal) hands back no window. Other kinds get a form handle to this object, the same
    // one MainForm returns.
    window = kind == 1 ? ObjectRef{} : MakeHandle(hkForm, static_cast<IRuntimeWindow*>(this), anchor);
    return true;
  }
  ObjectRef MainForm() override { return MakeHandle(hkForm, static_cast<IRuntimeWindow*>(this), anchor); }
  IRuntimeWindow* Window(const ObjectRef& ref) override {
    return static_cast<IRuntimeWindow*>(ResolveHandle(ref, hkForm));
  }
  IRuntimeMenuItem* MenuItem(const ObjectRef&) override { return nullptr; }
  IRuntimeStatusPanel* StatusPanel(const ObjectRef&) override { return nullptr; }
  String Caption() override { return caption; }
  void SetCaption(StringView c) override { caption = String(c); }
  void Close() override {}
  bool GoToForm(StringView) override { return true; }
  void SetCanClose(bool c) override { canClose = c; }
  bool CallCustomMethod(StringView) override { return true; }
  void SetVisible(bool) override {}
};

// 'form2' matches through SameText, and NoSuchForm is not recorded, which leaves 4 entries.
// ShowForm gives kind 0 with closeAfter 1, ShowModal gives kind 1, the splash gives kind 1 with
// anyKey and 3000, and the background gives kind 2 with 0. The failed second ShowForm leaves w as
// the first call set it.
TEST_F(DispatchTest, AppAndFormThroughTheRuntimeWindows) {
  FakeWindows windows;
  IRuntimeWindows* before = SetRuntimeWindows(&windows);
  TVariable* w = Var(u"w", vtNil);
  Call(mfApp, u"ShowForm", {u"'form2'", u"w"});
  Call(mfApp, u"ShowForm", {u"'NoSuchForm'", u"w"});
  Call(mfApp, u"ShowModal", {u"'Form2'"});
  Call(mfApp, u"ShowSplashScreen", {u"'Form2'"});
  Call(mfApp, u"ShowBackground", {u"'Form2'"});
  ASSERT_EQ(windows.shown.size(), 4u);
  EXPECT_EQ(windows.shown[0].kind, 0);
  EXPECT_EQ(windows.shown[0].closeAfter, 1);
  EXPECT_EQ(windows.shown[1].kind, 1);
  EXPECT_EQ(windows.shown[2].kind, 1);
  EXPECT_TRUE(windows.shown[2].anyKey);
  EXPECT_EQ(windows.shown[2].closeAfter, 3000);
  EXPECT_EQ(windows.shown[3].kind, 2);
  EXPECT_EQ(windows.shown[3].closeAfter, 0);
  ASSERT_EQ(w->VarType, vtPointer);
  // The window written into w is a Form object.
  Call(mfForm, u"SetCaption", {u"w", u"'Changed'"});
  EXPECT_EQ(windows.caption, u"Changed");
  TVariable* c = Var(u"c", vtNil);
  Call(mfForm, u"GetCaption", {u"w", u"c"});
  EXPECT_EQ(c->StringValue, u"Changed");
  Call(mfForm, u"OnCloseQuery_Set_CanClose", {u"w", u"false"});
  EXPECT_FALSE(windows.canClose);
  TVariable* m = Var(u"m", vtNil);
  Call(mfApp, u"GetMainForm", {u"m"});
  // GetMainForm returns the same handle that ShowForm wrote into w.
  EXPECT_EQ(m->PointerValue, w->PointerValue);
  // In the designer nothing is shown and there is no main form.
  Process().DesignerMode = true;
  Call(mfApp, u"ShowForm", {u"'Form2'"});
  Call(mfApp, u"GetMainForm", {u"m"});
  Process().DesignerMode = false;
  EXPECT_EQ(windows.shown.size(), 4u);
  EXPECT_TRUE(m->PointerValue.IsNil());
  // Restoring the previous service keeps the fake from reaching later tests.
  SetRuntimeWindows(before);
}

TEST_F(DispatchTest, ParamStr) {
  TVariable* s = Str(u"s", u"unchanged");
  Call(mfApp, u"GetParamStr", {u"0", u"s"});
  EXPECT_EQ(s->StringValue, Platform().system->ExecutablePath());
  // A negative index, one past the arguments, or INT_MIN each overwrite "unchanged" with "".
  for (const char16_t* index : {u"-1", u"100000", u"-2147483648"}) {
    s->StringValue = u"unchanged";
    Call(mfApp, u"GetParamStr", {index, u"s"});
    EXPECT_EQ(s->StringValue, u"") << ToUtf8(index);
  }
}

// Dialogs for the tests only: answers the file dialogs as told.
class FakeDialogs : public HeadlessDialogs {
 public:
  String chosen;
  // An empty chosen name acts as a cancelled dialog.
  bool FileDialog(bool, StringView, StringView, String& name) override {
    if (chosen.empty()) return false;
    name = chosen;
    return true;
  }
};

TEST_F(DispatchTest, OpenAndSaveDialogsAnswerTheChosenName) {
  // ScopedPlatform puts the earlier platform services back when the test ends.
  ScopedPlatform restore;
  FakeDialogs dialogs;
  Platform().dialogs = &dialogs;
  // Open: the chosen name, or the empty text when cancelled.
  TVariable* f = Str(u"f", u"start.txt");
  dialogs.chosen = u"picked.txt";
  Call(mfDialogs, u"OpenDialog", {u"f", u"'Text|*.txt'"});
  EXPECT_EQ(f->StringValue, u"picked.txt");
  dialogs.chosen.clear();
  // When the dialog is cancelled, "" is written over "start.txt".
  Call(mfDialogs, u"SaveDialog", {u"f", u"~"});
  EXPECT_EQ(f->StringValue, u"");
}

TEST_F(DispatchTest, HeadlessDialogsAreCancelledAndMessagesGoToTheUi) {
  ScopedRecordingUi ui;
  Platform().dialogs = nullptr;
  TVariable* c = Var(u"c", vtColor);
  c->IntValue = 0x123456;
  // With no dialog service the colour dialog counts as cancelled, and c keeps 0x123456.
  Call(mfDialogs, u"ColorDialog", {u"c"});
  EXPECT_EQ(c->IntValue, 0x123456);
  ZephraProject().AppTitle = u"Ledger";
  Call(mfDialogs, u"MessageDialog", {u"'Hello'"});
  ASSERT_EQ(ui.shown().size(), 1u);
  // The message caption is the project's AppTitle.
  EXPECT_EQ(ui.shown()[0].caption, u"Ledger");
  EXPECT_EQ(ui.shown()[0].buttons, MsgButtons::Ok);
}

// Root names must be written in full and are compared ignoring case. depth counts the subkey
// parts. Abbreviations, empty parts, a trailing backslash, "." and ".." are rejected.
TEST(RegistryPaths, KeysStayBelowTheirRoot) {
  struct Case {
    const char16_t* key;
    bool ok;
    int depth;
  } cases[] = {{u"HKEY_CURRENT_USER\\Software\\Kestrova", true, 2},
               {u"hkey_local_machine\\Software", true, 1},
               {u"HKEY_CURRENT_USER\\", false, 0},
               {u"HKEY_CURRENT_USER", false, 0},
               {u"HKCU\\Software", false, 0},
               {u"HKEY_CURRENT_USER\\\\Software", false, 0},
               {u"HKEY_CURRENT_USER\\Software\\", false, 0},
               {u"HKEY_CURRENT_USER\\Software\\..\\..", false, 0},
               {u"HKEY_CURRENT_USER\\.", false, 0}};
  for (const auto& k : cases) {
    RegRoot root;
    String sub;
    int depth = 0;
    EXPECT_EQ(ParseRegistryKey(k.key, root, sub, depth), k.ok) << ToUtf8(k.key);
    if (k.ok) {
      EXPECT_EQ(depth, k.depth);
    }
  }
}

TEST_F(DispatchTest, RegistryBelowCurrentUser) {
#ifndef _WIN32
  GTEST_SKIP() << "the registry exists on Windows only";
#else
  const String key = u"'HKEY_CURRENT_USER\\Software\\KestrovaTest\\Methods'";
  // Deleting first removes any key left behind by an earlier run.
  Call(mfRegistry, u"DeleteKey", {key});
  TVariable* exists = Var(u"e", vtNil);
  Call(mfRegistry, u"KeyExists", {key, u"e"});
  EXPECT_EQ(exists->IntValue, 0);
  TVariable* s = Str(u"s", u"text \u00e9");
  TVariable* n = Int(u"n", -5);
  TVariable* f = Var(u"f", vtFloat);
  f->FloatValue = 2.25;
  // The key does not exist yet, so the write stores nothing.
  Call(mfRegistry, u"WriteValue", {key, u"'S'", u"s"});  // the key is not created by a write
  Call(mfRegistry, u"ValueExists", {key, u"'S'", u"e"});
  EXPECT_EQ(exists->IntValue, 0);
  Call(mfRegistry, u"CreateKey", {key});
  Call(mfRegistry, u"KeyExists", {key, u"e"});
  EXPECT_NE(exists->IntValue, 0);
  Call(mfRegistry, u"WriteValue", {key, u"'S'", u"s"});
  Call(mfRegistry, u"WriteValue", {key, u"'N'", u"n"});
  Call(mfRegistry, u"WriteValue", {key, u"'F'", u"f"});
  s->StringValue.clear();
  n->IntValue = 0;
  f->FloatValue = 0;
  TVariable* nil = Var(u"nil", vtNil);
  Call(mfRegistry, u"ReadValue", {key, u"'S'", u"s"});
  Call(mfRegistry, u"ReadValue", {key, u"'N'", u"n"});
  Call(mfRegistry, u"ReadValue", {key, u"'F'", u"f"});
  // A Nil variable reads nothing and stays Nil.
  Call(mfRegistry, u"ReadValue", {key, u"'S'", u"nil"});
  EXPECT_EQ(s->StringValue, u"text \u00e9");
  EXPECT_EQ(n->IntValue, -5);
  EXPECT_EQ(f->FloatValue, 2.25);
  EXPECT_EQ(nil->VarType, vtNil) << "a Nil variable reads nothing";
  Call(mfRegistry, u"DeleteValue", {key, u"'S'"});
  Call(mfRegistry, u"ValueExists", {key, u"'S'", u"e"});
  EXPECT_EQ(exists->IntValue, 0);
  // Deleting the parent key also removes the test key below it.
  Call(mfRegistry, u"DeleteKey", {u"'HKEY_CURRENT_USER\\Software\\KestrovaTest'"});
  Call(mfRegistry, u"KeyExists", {key, u"e"});
  EXPECT_EQ(exists->IntValue, 0);
#endif
}

}  // namespace
}  // namespace kv::test
