// The App, Form, MenuItem and StatusBarPanel methods acting on the player's
// windows: caption, custom method, close query answer, close, page change
// by name without letter case, show and main form as object values, menu
// items and status-bar panels, and handles that went stale.
#include "FormTestSupport.h"
#include "actions/Handles.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "methods/RuntimeWindows.h"
#include "player/CoreServices.h"

namespace kv::test {
namespace {

class RuntimeWindowsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    InstallCoreServices();
  }
  void TearDown() override {
    SetRuntimeWindows(nullptr);
    FormTest::TearDown();
  }
  // Runs one ctCallObjectMethod as an event of form: element 0 is the
  // object (its name as the first line), then the arguments.
  bool Call(TZephraForm& form, StringView object, StringView method, StringView lines) {
    TVoActions list;
    String text = String(object);
    if (!lines.empty()) text += u"\r\n" + String(lines);
    list.Actions.push_back(Act(ctCallObjectMethod, object, method, text));
    bool ok = form.RunEvent(list);
    if (!ok && !ui_.shown().empty()) ADD_FAILURE() << ToUtf8(ui_.shown().back().text);
    return ok;
  }
};

void MainAndSecond() {
  AddForm(u"Main", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otSimpleText, u"Where");
    AddMenuItem(m.MainMenu, u"Opt", u"Option");
    m.StatusPanels.resize(2);
    m.StatusPanels[1].Text = u"ready";
    StrVar(m.Variables, u"s", u"");
    BoolVar(m.Variables, u"b", false);
    auto method = std::make_unique<TVoActions>();
    method->StringParam = u"Hello";
    method->Actions.push_back(Act(ctSetObjectText, u"called", u"Where"));
    m.CustomMethods.ActionsGroup.push_back(std::move(method));
    // The close query's answer is the variable b.
    TVoActions* query = FindActionsByName(m.CustomEvents, u"OnCloseQuery");
    ASSERT_NE(query, nullptr);
    query->Actions.push_back(Act(ctCallObjectMethod, u"~Form", u"OnCloseQuery_Set_CanClose", u"~Form\r\n~b"));
  });
  AddForm(u"Second", [](TFormModel& m) {
    m.OnShowActions.Actions.push_back(Act(ctMessage, u"second shows", u"Show", {}, 1));
  });
}

String Text(TZephraForm& form, StringView name) {
  return PropsAs<TVoSimpleTextProps>(*form.GetVoObjectFromName(name))->Caption;
}

TEST_F(RuntimeWindowsTest, FormMethodsActOnTheWindowThatRunsThem) {
  MainAndSecond();
  TZephraForm& form = OpenMain();
  HeadlessFormWindow& w = HeadlessOf(form);

  ASSERT_TRUE(Call(form, u"~Form", u"SetCaption", u"New title"));
  EXPECT_EQ(w.Caption, u"New title");
  ASSERT_TRUE(Call(form, u"~Form", u"GetCaption", u"~s"));
  EXPECT_EQ(form.GetVariable(u"~s")->StringValue, u"New title");

  ASSERT_TRUE(Call(form, u"~Form", u"CallMethod", u"Hello"));
  EXPECT_EQ(Text(form, u"Where"), u"called");

  ASSERT_TRUE(Call(form, u"~Form", u"OnCloseQuery_Set_CanClose", u"False"));
  EXPECT_FALSE(form.OnCloseQuery_CanClose);
  // In the close query's event the method gives the answer.
  EXPECT_FALSE(form.FormCloseQuery());
  form.GetVariable(u"~b")->IntValue = -1;
  EXPECT_TRUE(form.FormCloseQuery());

  // Hidden and shown again: the show actions do not run again.
  ASSERT_TRUE(Call(form, u"~Form", u"SetVisible", u"False"));
  EXPECT_FALSE(w.Visible());
  ASSERT_TRUE(Call(form, u"~Form", u"SetVisible", u"True"));
  EXPECT_TRUE(w.Visible());

  // GoToForm compares the form name without letter case; an unknown name does nothing.
  ASSERT_TRUE(Call(form, u"~Form", u"GoToForm", u"nowhere"));
  HeadlessEvents().Advance(10);
  EXPECT_EQ(form.FormIndex, 0);
  ASSERT_TRUE(Call(form, u"~Form", u"GoToForm", u"SECOND"));
  HeadlessEvents().Advance(10);
  EXPECT_EQ(form.FormIndex, 1);
  EXPECT_TRUE(ui_.shown().empty());  // a page change runs no show actions
}

TEST_F(RuntimeWindowsTest, CloseGoesThroughTheCloseTimer) {
  MainAndSecond();
  TZephraForm& form = OpenMain();
  form.GetVariable(u"~b")->IntValue = -1;  // the close query agrees
  ASSERT_TRUE(Call(form, u"~Form", u"Close", u""));
  EXPECT_FALSE(form.Closed);  // not while its list runs
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(IsLiveZephraForm(&form) && !form.Closed);
}

TEST_F(RuntimeWindowsTest, AppExitEndsTheApplicationAsTheExitCommandDoes) {
  MainAndSecond();
  TZephraForm& form = OpenMain();
  form.GetVariable(u"~b")->IntValue = -1;
  TVoActions list;
  list.Actions.push_back(Act(ctCallObjectMethod, u"~~Application", u"Exit", u"~~Application"));
  list.Actions.push_back(Act(ctMessage, u"not reached", u"X", {}, 1));
  form.RunEvent(list);
  HeadlessEvents().Advance(20);
  EXPECT_TRUE(form.CloseEvented);
  EXPECT_TRUE(HeadlessEvents().ApplicationEnded);
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(RuntimeWindowsTest, ShowFormAndMainFormGiveWindowsAsObjectValues) {
  UseNaming(apstScript);
  MainAndSecond();
  TZephraForm& form = OpenMain();
  AddVar(form.Model().Variables, u"w", vtPointer);
  AddVar(form.Model().Variables, u"m", vtPointer);
  ASSERT_TRUE(Call(form, u"app", u"ShowForm", u"\"second\"\r\nw"));
  ASSERT_EQ(LiveZephraForms().size(), 2u);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, u"second shows");
  TZephraForm* second = ResolveFormHandle(form.GetVariable(u"w")->PointerValue);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->FormIndex, 1);
  ASSERT_TRUE(Call(form, u"app", u"GetMainForm", u"m"));
  EXPECT_EQ(ResolveFormHandle(form.GetVariable(u"m")->PointerValue), &form);

  // The second window through its handle; after it closed the handle does nothing.
  ASSERT_TRUE(Call(form, u"form", u"SetCaption", u"\"main\""));  // the running window itself
  EXPECT_EQ(HeadlessOf(form).Caption, u"main");
  second->Close();
  HeadlessEvents().Advance(50);
  EXPECT_EQ(ResolveFormHandle(form.GetVariable(u"w")->PointerValue), nullptr);
  EXPECT_EQ(RuntimeWindows()->Window(form.GetVariable(u"w")->PointerValue), nullptr);
  ASSERT_TRUE(Call(form, u"app", u"ShowForm", u"\"nothing\"\r\nw"));  // an unknown form: nothing
  EXPECT_EQ(LiveZephraForms().size(), 1u);
}

TEST_F(RuntimeWindowsTest, MenuItemsAndStatusPanels) {
  MainAndSecond();
  TZephraForm& form = OpenMain();
  HeadlessFormWindow& w = HeadlessOf(form);
  TMenuItemData& item = *form.Model().MainMenu[0];
  item.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"menu", u"Where"));

  const int updates = w.MenuUpdates;
  ASSERT_TRUE(Call(form, u"Opt", u"SetChecked", u"True"));
  EXPECT_TRUE(item.Checked);
  EXPECT_GT(w.MenuUpdates, updates);
  ASSERT_TRUE(Call(form, u"Opt", u"GetChecked", u"~b"));
  EXPECT_NE(form.GetVariable(u"~b")->IntValue, 0);
  ASSERT_TRUE(Call(form, u"Opt", u"SetEnabled", u"False"));
  EXPECT_FALSE(item.Enabled);
  ASSERT_TRUE(Call(form, u"Opt", u"Click", u""));
  EXPECT_EQ(Text(form, u"Where"), u"menu");

  ASSERT_TRUE(Call(form, u"StatusBar - Panel[1]", u"GetCaption", u"~s"));
  EXPECT_EQ(form.GetVariable(u"~s")->StringValue, u"ready");
  ASSERT_TRUE(Call(form, u"StatusBar - Panel[0]", u"SetCaption", u"left"));
  ASSERT_GE(w.StatusPanels.size(), 1u);
  EXPECT_EQ(w.StatusPanels[0].Text, u"left");
  EXPECT_EQ(form.Model().StatusPanels[0].Text, u"left");
}

}  // namespace
}  // namespace kv::test
