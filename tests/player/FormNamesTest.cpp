// Name lookups and name lists of the runtime form in both naming modes,
// the object-property commands on the standard types, and the login.
#include "FormTestSupport.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "design/ActionNames.h"
#include "player/Player.h"

namespace kv::test {
namespace {

// Fixture for the naming tests. OpenSample stores one form named Main in the project and opens it
// through OpenMain, so every lookup below runs against the loaded runtime form rather than the
// design model.
class FormNamesTest : public FormTest {
 protected:
  // Panel1 > GroupBox1 > Edit1; Button1; Timer1; menu File > Open, "-";
  // two status panels; form variables count (integer) and name (string).
  TZephraForm& OpenSample() {
    AddForm(u"Main", [](TFormModel& m) {
      TVoObject& panel = AddObject(m, *m.PanelObject, otPanel, u"Panel1");
      TVoObject& group = AddObject(m, panel, otGroupBox, u"GroupBox1");
      AddObject(m, group, otEdit, u"Edit1");
      AddObject(m, *m.PanelObject, otStandardButton, u"Button1");
      AddObject(m, *m.PanelObject, otTimer, u"Timer1");
      // The second argument becomes the item's Hint, and that is the name used in lookups. The
      // third is its caption, so "File" is the name and "&File" is the caption.
      TMenuItemData& file = AddMenuItem(m.MainMenu, u"File", u"&File");
      AddMenuItem(file.Items, u"Open", u"&Open");
      // A caption of "-" makes this item a separator. The enable and visible list further down
      // leaves it out.
      AddMenuItem(file.Items, u"Line", u"-");
      // Status panels are addressed by index, 0 and 1 here. An index of 2 resolves to nothing.
      m.StatusPanels.resize(2);
      IntVar(m.Variables, u"count", 1);
      StrVar(m.Variables, u"name", u"x");
    });
    return OpenMain();
  }
};

// In list mode (apstNone) an object's name is its full path joined with " - ", and the match is
// case-sensitive. Variables need a "~" prefix.
TEST_F(FormNamesTest, LookupsInListMode) {
  UseNaming(apstNone);
  TZephraForm& form = OpenSample();
  TVoObject* edit = form.GetVoObjectFromName(u"Panel1 - GroupBox1 - Edit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->ObjectType, otEdit);
  // A bare name is not enough in this mode; only the whole path matches.
  EXPECT_EQ(form.GetVoObjectFromName(u"Edit1"), nullptr);
  // The same path in lower case fails, because the match is exact.
  EXPECT_EQ(form.GetVoObjectFromName(u"panel1 - groupbox1 - edit1"), nullptr);
  EXPECT_EQ(form.GetVoObjectFromName(u"PagePanel"), nullptr);
  ASSERT_NE(form.GetMenuItemFromName(u"File - Open"), nullptr);
  // The script-mode spelling of a menu item is not accepted in list mode.
  EXPECT_EQ(form.GetMenuItemFromName(u"MenuBar.Open"), nullptr);
  EXPECT_NE(form.GetVariable(u"~count"), nullptr);
  EXPECT_EQ(form.GetVariable(u"count"), nullptr);
  EXPECT_EQ(form.GetVariable(u"~Count"), nullptr);
}

// In script mode objects are found by their bare names, with case ignored. Menu items take a
// "MenuBar." prefix, and variables take no "~".
TEST_F(FormNamesTest, LookupsInScriptMode) {
  UseNaming(apstScript);
  TZephraForm& form = OpenSample();
  ASSERT_NE(form.GetVoObjectFromName(u"edit1"), nullptr);
  EXPECT_EQ(form.GetVoObjectFromName(u"Panel1 - GroupBox1 - Edit1"), nullptr);
  ASSERT_NE(form.GetMenuItemFromName(u"MENUBAR.open"), nullptr);
  EXPECT_EQ(form.GetMenuItemFromName(u"File - Open"), nullptr);
  EXPECT_NE(form.GetVariable(u"COUNT"), nullptr);
  EXPECT_EQ(form.GetVariable(u"~count"), nullptr);
  // Handles for the method calls: a placed object with its type as family,
  // a menu item, a panel; nothing for a panel index out of range.
  int family = -1;
  // FindObject hands the object's type back through family, so the caller learns which method set
  // applies.
  EXPECT_FALSE(form.FindObject(u"button1", family).IsNil());
  EXPECT_EQ(family, otStandardButton);
  EXPECT_FALSE(form.FindMenuItem(u"menubar.file").IsNil());
  EXPECT_FALSE(form.FindStatusPanel(1).IsNil());
  EXPECT_TRUE(form.FindStatusPanel(2).IsNil());
  // The form's window handle maps back to the same form object.
  EXPECT_EQ(ResolveFormHandle(form.WindowHandle()), &form);
}

TEST_F(FormNamesTest, NameListsInBothModes) {
  UseNaming(apstNone);
  TZephraForm& form = OpenSample();
  std::vector<String> names;
  // Text names follow the object tree, then the status panels, then the menu items. Timer1 is
  // absent because it has no text, while GroupBox1 is listed.
  GetTextNames(form.Model(), names);
  EXPECT_EQ(names, (std::vector<String>{u"Panel1", u"Panel1 - GroupBox1", u"Panel1 - GroupBox1 - Edit1",
                                        u"Button1", u"StatusBar - Panel[0]", u"StatusBar - Panel[1]",
                                        u"File", u"File - Open"}));
  names.clear();
  // This list starts with "~Form", puts the menu before the objects and includes Timer1. GroupBox1
  // is absent here, while the Edit1 inside it is listed.
  GetCallMethodObjectNames(form.Model(), names);
  EXPECT_EQ(names, (std::vector<String>{u"~Form", u"File", u"File - Open", u"Panel1",
                                        u"Panel1 - GroupBox1 - Edit1", u"Button1", u"Timer1",
                                        u"StatusBar - Panel[0]", u"StatusBar - Panel[1]"}));
  names.clear();
  // With the filter "i" only the integer variable is listed. The filter "is", further down, lists
  // the string variable as well.
  GetVariableNames(form.Model(), names, u"i", false);
  EXPECT_EQ(names, std::vector<String>{u"~count"});

  // The form stays open while the naming changes. The lists are built again from the model in the
  // new mode.
  UseNaming(apstScript);
  names.clear();
  GetCallMethodObjectNames(form.Model(), names);
  // Script names drop the paths: menu items carry the "MenuBar." prefix and status panels become
  // Panel0 and Panel1.
  EXPECT_EQ(names, (std::vector<String>{u"Form", u"MenuBar.File", u"MenuBar.Open", u"Panel1", u"GroupBox1",
                                        u"Edit1", u"Button1", u"Timer1", u"StatusBar.Panel0",
                                        u"StatusBar.Panel1"}));
  names.clear();
  GetFontObjectNames(form.Model(), names);  // a list of paths in every mode
  EXPECT_EQ(names, (std::vector<String>{u"Panel1", u"Panel1 - GroupBox1", u"Panel1 - GroupBox1 - Edit1",
                                        u"Button1"}));
  names.clear();
  GetVariableNames(form.Model(), names, u"is", false);
  EXPECT_EQ(names, (std::vector<String>{u"count", u"name"}));
  names.clear();
  GetEnableVisibleNames(form.Model(), names);
  EXPECT_EQ(names.size(), 5u + 2u);  // five objects, two menu items (the separator is left out)
}

// Each object-property command is sent to every standard type that can take it, and the test reads
// the result back from the props, the model or the headless window.
TEST_F(FormNamesTest, ObjectPropertyCommands) {
  UseNaming(apstScript);
  AddForm(u"Main", [](TFormModel& m) {
    // Twelve objects sit directly on the root panel, one per type. Their short names work as
    // script-mode lookups.
    for (auto [type, name] : std::vector<std::pair<TObjectType, const char16_t*>>{
             {otPanel, u"Pan"}, {otGroupBox, u"Grp"}, {otStandardButton, u"Btn"}, {otImageButton, u"Img"},
             {otSimpleText, u"Lbl"}, {otEdit, u"Edt"}, {otCheckBox, u"Chk"}, {otMemo, u"Mem"},
             {otBevel, u"Bev"}, {otListBox, u"Lst"}, {otImage, u"Pic"}, {otTimer, u"Tmr"}})
      AddObject(m, *m.PanelObject, type, name);
    // R1 and R2 share this group box, so selecting one of them clears the other.
    TVoObject& radios = AddObject(m, *m.PanelObject, otGroupBox, u"Radios");
    AddObject(m, radios, otRadioButton, u"R1");
    AddObject(m, radios, otRadioButton, u"R2");
    AddMenuItem(m.MainMenu, u"Help", u"&Help");
    m.StatusPanels.resize(2);
  });
  TZephraForm& form = OpenMain();
  // Btn only triggers the commands. It is kept out of the targets so its own caption is never
  // changed.
  TVoObject& trigger = *form.GetVoObjectFromName(u"Btn");
  // run replaces Btn's click actions with a single action and clicks it, so each command goes
  // through the normal click path. Clearing first stops earlier commands from running again.
  auto run = [&](std::unique_ptr<TVoAction> action) {
    ClearActions(trigger.OnClickActions);
    trigger.OnClickActions.Actions.push_back(std::move(action));
    form.ObjectClick(trigger);
  };
  // The targets mix a list-style status panel path, a script-style menu name and the unknown name
  // "Nothing". The loop continues past the unknown name, and every other target gets the text.
  for (const char16_t* name : {u"Pan", u"Grp", u"Img", u"Lbl", u"Edt", u"Chk", u"Mem", u"Bev",
                               u"StatusBar - Panel[1]", u"MenuBar.Help", u"Nothing"})
    run(Act(ctSetObjectText, u"new\ntext", name));
  // A panel keeps its caption inside its Back block.
  EXPECT_EQ(Props<TVoPanelProps>(form, u"Pan").Back.Caption, u"new\ntext");
  EXPECT_EQ(Props<TVoGroupBoxProps>(form, u"Grp").Caption, u"new\ntext");
  EXPECT_EQ(Props<TVoImageButtonProps>(form, u"Img").Caption, u"new\ntext");
  EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Lbl").Caption, u"new\ntext");
  EXPECT_EQ(Props<TVoEditProps>(form, u"Edt").Text, u"new\ntext");
  EXPECT_EQ(Props<TVoCheckBoxProps>(form, u"Chk").Caption, u"new\ntext");
  EXPECT_EQ(Props<TVoMemoProps>(form, u"Mem").Lines, u"new\r\ntext");  // lines split at the break
  EXPECT_EQ(form.Model().StatusPanels[1].Text, u"new\ntext");
  // The headless window holds its own copy of the status panel text, and the command updates it
  // too. Panel 0 stays empty.
  EXPECT_EQ(HeadlessOf(form).StatusPanels[1].Text, u"new\ntext");
  EXPECT_EQ(form.Model().StatusPanels[0].Text, u"");
  EXPECT_EQ(form.Model().MainMenu[0]->Caption, u"new\ntext");

  run(Act(ctSetObjectSelected, {}, u"Chk"));
  EXPECT_TRUE(Props<TVoCheckBoxProps>(form, u"Chk").Checked);
  // The fifth argument of Act is the list index to select.
  run(Act(ctSetObjectSelected, {}, u"Lst", {}, 2));
  EXPECT_EQ(Props<TVoListBoxProps>(form, u"Lst").ItemIndex, 2);
  // Unselecting with the same index clears the selection to -1.
  run(Act(ctSetObjectUnselected, {}, u"Lst", {}, 2));
  EXPECT_EQ(Props<TVoListBoxProps>(form, u"Lst").ItemIndex, -1);
  run(Act(ctSetObjectSelected, {}, u"R1"));
  run(Act(ctSetObjectSelected, {}, u"R2"));  // the group keeps one checked
  EXPECT_FALSE(Props<TVoRadioButtonProps>(form, u"R1").Checked);
  EXPECT_TRUE(Props<TVoRadioButtonProps>(form, u"R2").Checked);
  run(Act(ctSetObjectSelected, {}, u"MenuBar.Help"));
  EXPECT_TRUE(form.Model().MainMenu[0]->Checked);

  // An edit's colour is stored in its Box block.
  run(Act(ctSetObjectColor, {}, u"Edt", {}, 0x123456));
  EXPECT_EQ(Props<TVoEditProps>(form, u"Edt").Box.Color, 0x123456);
  run(Act(ctSetObjectColor, {}, u"Bev", {}, 0x123456));  // no colour of its own
  EXPECT_EQ(Props<TVoBevelProps>(form, u"Bev").HighlightColor, clBtnHighlight);
  // The font travels on the action itself, not in its text arguments.
  auto font = Act(ctSetObjectFont, {}, u"Lbl");
  font->Font = std::make_unique<TFont>();
  font->Font->Name = u"Arial";
  font->Font->Size = 14;
  run(std::move(font));
  EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Lbl").Font.Name, u"Arial");
  auto picture = Act(ctSetObjectImage, {}, u"Pic");
  picture->Picture = std::make_unique<TPicture>(TPicture{u"TPngImage", {1, 2, 3}});
  run(std::move(picture));
  EXPECT_EQ(Props<TVoImageProps>(form, u"Pic").Picture.Data, (std::vector<uint8_t>{1, 2, 3}));
  // An image command without a picture empties the image.
  run(Act(ctSetObjectImage, {}, u"Pic"));
  EXPECT_TRUE(Props<TVoImageProps>(form, u"Pic").Picture.Empty());

  // OptionBool false disables the object. Both the object's Enable flag and the timer's own
  // Enabled are checked.
  auto disable = Act(ctSetObjectEnabled, {}, u"Tmr");
  disable->OptionBool = false;
  run(std::move(disable));
  EXPECT_FALSE(form.GetVoObjectFromName(u"Tmr")->Enable);
  EXPECT_FALSE(Props<TVoTimerProps>(form, u"Tmr").Enabled);
  auto hide = Act(ctSetObjectVisible, {}, u"MenuBar.Help");
  hide->OptionBool = false;
  run(std::move(hide));
  EXPECT_FALSE(form.Model().MainMenu[0]->Visible);

  // ObjectSelected (If condition 4) reads the same state back.
  bool result = true;
  // The call returns true when it handled the condition and writes the answer to result. R1 reads
  // as unselected after R2 was selected.
  EXPECT_TRUE(form.CheckObjectCondition(4, u"R1", u"", result));
  EXPECT_FALSE(result);
  run(Act(ctSetObjectSelected, {}, u"Lst", {}, 1));
  EXPECT_FALSE(form.CheckObjectCondition(4, u"Lst", u"", result));   // no index given
  // Selecting index 1 earlier did not add items. With an empty list, index 0 cannot be checked.
  EXPECT_FALSE(form.CheckObjectCondition(4, u"Lst", u"0", result));  // the list has no items
  Props<TVoListBoxProps>(form, u"Lst").Items = u"a\r\nb\r\n";
  EXPECT_TRUE(form.CheckObjectCondition(4, u"Lst", u"1", result));
  EXPECT_TRUE(result);
  // The text "a\r\nb\r\n" makes two items, so index 2 lies past the end.
  EXPECT_FALSE(form.CheckObjectCondition(4, u"Lst", u"2", result));
  EXPECT_FALSE(form.CheckObjectCondition(3, u"Lst", u"", result));  // the data layer's
}

// Each case queues dialog answers and checks the login result and how many messages it showed. The
// third case stops after three failed tries, so its fourth, correct answer is never read.
TEST_F(FormNamesTest, LoginAllowsThreeTries) {
  TZephraProject& p = ZephraProject();
  p.UserName = u"ann";
  p.Password = u"Secret";
  p.AppTitle = u"Shop";
  struct Case {
    std::vector<std::pair<String, String>> answers;
    bool ok;
    size_t messages;
  } cases[] = {
      {{{u"ann", u"Secret"}}, true, 0},
      {{{u"ann", u"secret"}, {u"ann", u"Secret"}}, true, 1},  // case counts
      {{{u"Ann", u"Secret"}, {u"x", u"y"}, {u"ann", u"Secre"}, {u"ann", u"Secret"}}, false, 3},
      {{{u"", u""}, {u"ann", u"Secret"}}, true, 0},  // an empty user name is no try
      {{}, false, 0},                                  // cancelled
  };
  // Each case gets a new dialog and a cleared message list, so the counts are per case.
  for (const Case& c : cases) {
    QueuedLoginDialog dialog;
    dialog.Answers.assign(c.answers.begin(), c.answers.end());
    ui_.ui().shown.clear();
    EXPECT_EQ(RunLogin(dialog), c.ok);
    ASSERT_EQ(ui_.shown().size(), c.messages);
    for (const auto& shown : ui_.shown()) {
      EXPECT_EQ(shown.text, u"Invalid user name or password.");
      EXPECT_EQ(shown.caption, u"Shop");
      EXPECT_EQ(shown.icon, MsgIcon::Information);
    }
  }
  // A failed login ends the player before its start actions.
  p.OnStartActions.Actions.push_back(Act(ctMessage, u"started", u"Start", {}, 1));
  // With no dialog set, the headless login dialog is used. With no answers queued it acts as
  // cancelled, as the last case shows.
  SetLoginDialog(nullptr);
  HeadlessLogin().Answers.clear();
  ui_.ui().shown.clear();
  EXPECT_FALSE(RunPlayerStart());
  EXPECT_TRUE(Process().ExitRequested);
  // No message appears, so the "started" start action never ran.
  EXPECT_TRUE(ui_.shown().empty());
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Records what the shell is asked to open (a fake, for tests only).
class OpenRecordingShell : public IShell {
 public:
  String SpecialFolderPath(int) override { return {}; }
  bool BringWindowToFront(intptr_t) override { return false; }
  // Only the "open" operation is recorded. Any other operation returns 0 without a record.
  intptr_t Execute(StringView operation, StringView file, StringView parameters, StringView directory,
                   int show) override {
    if (operation != u"open") return 0;
    // The four arguments are joined with "|" so one string comparison checks all of them.
    opened.push_back(String(file) + u"|" + String(parameters) + u"|" + String(directory) + u"|" +
                     IntToStr(show));
    return 33;
  }
  std::vector<String> opened;
};

class ShellCommandTest : public FormTest {
 protected:
  void Run(const char16_t* file, const char16_t* directory) {
    // The arguments are the file, the parameters "-v", the directory and the show value 3, which
    // ends each record.
    auto action = Act(ctShellExecute, file, u"-v", directory, 3);
    ActionContext context;
    // The command runs straight through the action host, with no form involved.
    ActionHost().DoProjectCommand(*action, context);
  }
  OpenRecordingShell shell_;
};

TEST_F(ShellCommandTest, RelativePathsStartAtTheProgramOrTheProjectFolder) {
  Platform().shell = &shell_;
  Process().AppDir = u"C:\\Apps\\Demo";
  // Outside designer mode, both ".\" and a leading "\" resolve against AppDir. The directory
  // "\data" becomes C:\Apps\Demo\data.
  Run(u".\\doc\\read.txt", u"\\data");
  // An absolute file is kept as it is, and an empty directory stays empty.
  Run(u"D:\\abs\\tool.exe", u"");
  Process().DesignerMode = true;
  Process().ProjectFileName = u"E:\\Projects\\shop.ksv";
  // In designer mode relative paths start at the project file's folder, so "." becomes E:\Projects
  // itself.
  Run(u"\\readme.txt", u".");
  EXPECT_EQ(shell_.opened, (std::vector<String>{u"C:\\Apps\\Demo\\doc\\read.txt|-v|C:\\Apps\\Demo\\data|3",
                                                u"D:\\abs\\tool.exe|-v||3",
                                                u"E:\\Projects\\readme.txt|-v|E:\\Projects|3"}));
  // An unsaved project cannot resolve a relative path: a message, no shell.
  Process().ProjectFileName.clear();
  // The file is absolute, but the relative directory cannot be resolved without a project file
  // name. The result is one message and no new record.
  Run(u"D:\\abs\\tool.exe", u".\\work");
  EXPECT_EQ(shell_.opened.size(), 3u);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, u"The project has never be saved. Relative directory \".\\work\" can not work.");
  EXPECT_EQ(ui_.shown()[0].caption, u"ShellExecute");
  EXPECT_EQ(ui_.shown()[0].icon, MsgIcon::Information);
}

}  // namespace
}  // namespace kv::test
