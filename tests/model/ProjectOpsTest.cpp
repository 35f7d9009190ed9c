// Creating, copying, releasing and resetting the records; identifiers and
// the two naming modes.
#include <gtest/gtest.h>

#include "model/Naming.h"
#include "model/Project.h"

namespace kv {
namespace {

TEST(ProjectOps, NewObjectHasTheDefaults) {
  auto o = NewVoObject();
  EXPECT_EQ(o->ObjectType, otPanel);
  EXPECT_EQ(o->Width, 100);
  EXPECT_EQ(o->Height, 100);
  EXPECT_TRUE(o->Enable && o->Visible);
  EXPECT_FALSE(o->Locked || o->MoveHandle || o->Selected);
  EXPECT_TRUE(o->OnClickActions.Actions.empty() && o->OnMouseUpActions.Actions.empty());
  EXPECT_EQ(o->OnClickActions.Variables.VarType, vtArray);
  // FreeVoObject empties the holder it is given, so o is null afterwards, and the second call
  // checks that an empty holder is ignored rather than released twice.
  FreeVoObject(o);
  EXPECT_EQ(o, nullptr);
  FreeVoObject(o);  // nil is ignored
}

TEST(ProjectOps, CopyVariableFollowsTheSourceType) {
  TVariable target;
  target.VarType = vtString;
  target.StringValue = u"old text";
  TVariable source;
  source.VarName = u"n";
  source.VarType = vtInteger;
  source.IntValue = 7;
  source.StringValue = u"ignored";
  // CopyVariable takes the source's type and only the value field of that type: the integer 7
  // arrives, while the target's old string survives because a vtInteger source does not carry its
  // string over.
  CopyVariable(target, source);
  EXPECT_EQ(target.VarType, vtInteger);
  EXPECT_EQ(target.IntValue, 7);
  EXPECT_EQ(target.StringValue, u"old text");

  TVariable array;
  array.VarType = vtArray;
  array.ArrayValue.push_back(std::make_unique<TVariable>());
  array.ArrayValue[0]->VarType = vtString;
  array.ArrayValue[0]->StringValue = u"a";
  TVariable copy;
  CopyVariable(copy, array);
  // The elements are copied deeply, so editing the copy's first element must leave the source's
  // "a" untouched; shared element pointers would fail this check.
  copy.ArrayValue[0]->StringValue = u"changed";
  EXPECT_EQ(array.ArrayValue[0]->StringValue, u"a");
  // An array copied into one of its own elements' holders stays sound.
  CopyVariable(*array.ArrayValue[0], array);
  // The element now holds the array's single element, which requires the source to be read in full
  // before its own element is overwritten.
  EXPECT_EQ(array.ArrayValue[0]->ArrayValue.size(), 1u);
}

TEST(ProjectOps, ClearAndCopyActions) {
  TVoActions list;
  list.Variables.ArrayValue.push_back(std::make_unique<TVariable>());
  list.Actions.push_back(std::make_unique<TVoAction>());
  list.Actions[0]->Actions1.Actions.push_back(std::make_unique<TVoAction>());
  list.Actions[0]->Font = std::make_unique<TFont>();
  TVoActions copy;
  CopyActions(copy, list);
  ASSERT_EQ(copy.Actions.size(), 1u);
  // The copy owns a separate font object, and the nested Actions1 list is copied too, so copying
  // descends into sub-lists.
  EXPECT_NE(copy.Actions[0]->Font.get(), list.Actions[0]->Font.get());
  EXPECT_EQ(copy.Actions[0]->Actions1.Actions.size(), 1u);
  ClearActions(list);
  // Clearing empties both the actions and the locals container, and the next line shows a null
  // list is accepted without effect.
  EXPECT_TRUE(list.Actions.empty() && list.Variables.ArrayValue.empty());
  ClearActions(nullptr);
}

TEST(ProjectOps, ResetProjectGivesTheDefaultsOfANewProject) {
  auto& hooks = ProjectHooksInstalled();
  // The hooks are shared by the whole process, so the writer is saved here and put back at the
  // end; otherwise later tests would call this lambda, which refers to the local calls.
  const auto saved = hooks.writeNewForm;
  ZephraProject().Variables.push_back(std::make_unique<TVariable>());
  ZephraProject().UserName = u"someone";
  // With both flags false no form is made: forms, variables and the user name go, and fields
  // return to their defaults, such as the title "Desktop Application" and web port 8888.
  ResetProject(false, false, apstNone, 0);
  const TZephraProject& p = ZephraProject();
  EXPECT_TRUE(p.Forms.empty());
  EXPECT_TRUE(p.Variables.empty());
  EXPECT_TRUE(p.UserName.empty());
  EXPECT_EQ(p.AppTitle, u"Desktop Application");
  EXPECT_EQ(p.WebPort, 8888u);
  EXPECT_FALSE(p.Modified);

  int calls = 0;
  // The writer counts its calls, checks the caption of the first form and gives that form a 3-byte
  // block of ones, which the project must keep as the form's data.
  hooks.writeNewForm = [&](TFormData& form, StringView caption) {
    ++calls;
    EXPECT_EQ(caption, u"Form1");
    form.FormInfoData = std::make_unique<std::vector<uint8_t>>(3, 1);
    return true;
  };
  // With both flags set, one form named Form1 is made through the writer and the project is marked
  // modified; title and type follow from the flags together with the number 2.
  ResetProject(true, true, apstScript, 2);
  ASSERT_EQ(p.Forms.size(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.Forms[0]->FormName, u"Form1");
  EXPECT_EQ(p.Forms[0]->FormInfoData->size(), 3u);
  EXPECT_EQ(p.AppTitle, u"Web Application");
  EXPECT_EQ(p.ApplicationType, atWebStandAlone);
  EXPECT_TRUE(p.Modified);
  hooks.writeNewForm = nullptr;
  // Without a writer the form is still made but has no block, and with the second flag cleared the
  // same number gives the title "Zephra CD Menu".
  ResetProject(true, false, apstScript, 2);
  EXPECT_EQ(p.AppTitle, u"Zephra CD Menu");
  EXPECT_EQ(p.Forms[0]->FormInfoData, nullptr);
  EXPECT_EQ(DefaultAppTitle(false, 7), u"Application");
  hooks.writeNewForm = saved;
  // Resetting once more after restoring the writer leaves an empty project for the next test.
  ResetProject(false, false, apstNone, 0);
}

TEST(Naming, ValidIdentifiers) {
  struct Case {
    const char16_t* name;
    bool valid;
  } cases[] = {{u"a_1", true}, {u"Button1", true}, {u"Case", false}, {u"MENUBAR", false},
               {u"1a", false}, {u"a b", false},     {u" a", false},  {u"", false},
               {u"   ", false}, {u"_a", false},     {u"é", false},   {u"statusbar2", true}};
  // Per the table, an identifier starts with an ASCII letter and holds only ASCII letters, digits
  // and underscores; reserved words fail in any case ("Case", "MENUBAR"), as do empty, blank and
  // spaced names. The streamed name labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(IsValidIdentifier(c.name), c.valid) << ToUtf8(c.name);
}

TEST(Naming, ListModeUsesPathsScriptModeBareNames) {
  auto root = NewVoObject();
  auto panel = NewVoObject();
  panel->ObjectName = u"Panel1";
  auto button = NewVoObject();
  button->ObjectName = u"Button1";
  // The raw pointer is kept before the move, since after it the tree owns the button: root, then
  // Panel1, then Button1.
  TVoObject* b = button.get();
  panel->Objects.push_back(std::move(button));
  root->Objects.push_back(std::move(panel));
  // In list mode a reference is the path of names below the root joined by " - " and matched with
  // case, so the bare name and the lower-case path are both not found.
  EXPECT_EQ(FindObjectByReference(apstNone, *root, u"Panel1 - Button1"), b);
  EXPECT_EQ(FindObjectByReference(apstNone, *root, u"Button1"), nullptr);
  EXPECT_EQ(FindObjectByReference(apstNone, *root, u"panel1 - button1"), nullptr);
  // In script mode the bare name finds the object below the panel, matched without case.
  EXPECT_EQ(FindObjectByReference(apstScript, *root, u"bUTTON1"), b);
  EXPECT_EQ(ObjectReference(apstNone, *root, *b), u"Panel1 - Button1");
  EXPECT_EQ(ObjectReference(apstScript, *root, *b), u"Button1");
  // List mode marks a form variable with one tilde and a project variable with two; script mode
  // uses the name alone.
  EXPECT_EQ(FormVariableReference(apstNone, u"x"), u"~x");
  EXPECT_EQ(ProjectVariableReference(apstNone, u"x"), u"~~x");
  EXPECT_EQ(ProjectVariableReference(apstScript, u"x"), u"x");
  // Script mode names a menu item by its last name after "menubar.", list mode by the whole path.
  EXPECT_EQ(MenuItemReference(apstScript, {u"File", u"Open"}), u"menubar.Open");
  EXPECT_EQ(MenuItemReference(apstNone, {u"File", u"Open"}), u"File - Open");
  EXPECT_TRUE(SameName(apstScript, u"Abc", u"aBC"));
  EXPECT_FALSE(SameName(apstNone, u"Abc", u"aBC"));
}

}  // namespace
}  // namespace kv
