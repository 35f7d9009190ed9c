// Keyboard navigation of a form window: Tab and Shift+Tab in placed order
// honouring TabStop, Enter to the Default button (or the focused button),
// Escape to the Cancel button, arrow keys within a radio group.
#include "Win32FormTestSupport.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"

namespace kv::test {
namespace {

class KeyboardTest : public Win32FormTest {
 protected:
  void SetUp() override {
    Win32FormTest::SetUp();
    UseNaming(apstScript);  // bare names find the radio buttons inside the group
    AddForm(u"Keys", [](TFormModel& m) {
      TVoObject& first = AddObject(m, *m.PanelObject, otEdit, u"First");
      Place(first, 10, 10, 100, 22);
      TVoObject& skip = AddObject(m, *m.PanelObject, otStandardButton, u"Skip");
      Place(skip, 120, 10, 80, 25);
      PropsAs<TVoStandardButtonProps>(skip)->TabStop = false;
      TVoObject& second = AddObject(m, *m.PanelObject, otEdit, u"Second");
      Place(second, 10, 40, 100, 22);
      TVoObject& ok = AddObject(m, *m.PanelObject, otStandardButton, u"Ok");
      Place(ok, 10, 70, 80, 25);
      PropsAs<TVoStandardButtonProps>(ok)->Default = true;
      ok.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"ok", u"Answer"));
      TVoObject& cancel = AddObject(m, *m.PanelObject, otStandardButton, u"Cancel");
      Place(cancel, 100, 70, 80, 25);
      PropsAs<TVoStandardButtonProps>(cancel)->Cancel = true;
      cancel.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"cancel", u"Answer"));
      TVoObject& group = AddObject(m, *m.PanelObject, otGroupBox, u"Group");
      Place(group, 10, 100, 200, 100);
      for (int i = 0; i < 3; ++i) {
        const char16_t* names[] = {u"R1", u"R2", u"R3"};
        TVoObject& r = AddObject(m, group, otRadioButton, names[i]);
        Place(r, 10, 20 + 25 * i, 100, 20);
        PropsAs<TVoRadioButtonProps>(r)->Checked = i == 0;
      }
      AddObject(m, *m.PanelObject, otSimpleText, u"Answer");
    });
  }

  // A key pressed on the focused control, through the message loop.
  void Press(WORD key, bool shift = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    HWND focus = GetFocus();
    PostMessageW(focus ? focus : FrameOf(*form_), WM_KEYDOWN, key, 0);
    Pump(30);
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
  String Answer() { return Props<TVoSimpleTextProps>(*form_, u"Answer").Caption; }

  TZephraForm* form_ = nullptr;
};

// A radio group is one stop: its checked button (the platform keeps the tab
// stop on the checked radio button).
TEST_F(KeyboardTest, TabMovesInPlacedOrderAndSkipsControlsWithoutTabStop) {
  form_ = &OpenWindow();
  SetForegroundWindow(FrameOf(*form_));
  SetFocus(HandleOf(*form_, u"First"));
  ASSERT_EQ(GetFocus(), HandleOf(*form_, u"First"));
  const char16_t* forward[] = {u"Second", u"Ok", u"Cancel", u"R1", u"First"};
  for (const char16_t* name : forward) {
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), HandleOf(*form_, name)) << ToUtf8(name);
  }
  Press(VK_TAB, true);  // wraps back
  EXPECT_EQ(GetFocus(), HandleOf(*form_, u"R1"));
  Press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), HandleOf(*form_, u"Cancel"));
  // Another button checked: the group's stop moves with it.
  SendMessageW(HandleOf(*form_, u"R3"), BM_CLICK, 0, 0);
  SetFocus(HandleOf(*form_, u"Cancel"));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), HandleOf(*form_, u"R3"));
}

TEST_F(KeyboardTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  form_ = &OpenWindow();
  SetForegroundWindow(FrameOf(*form_));
  SetFocus(HandleOf(*form_, u"First"));
  Press(VK_RETURN);
  EXPECT_EQ(Answer(), u"ok");
  Press(VK_ESCAPE);
  EXPECT_EQ(Answer(), u"cancel");
  // Enter on a focused button clicks that button.
  SetFocus(HandleOf(*form_, u"Cancel"));
  Props<TVoSimpleTextProps>(*form_, u"Answer").Caption.clear();
  Press(VK_RETURN);
  EXPECT_EQ(Answer(), u"cancel");
}

TEST_F(KeyboardTest, ArrowKeysMoveWithinTheRadioGroup) {
  form_ = &OpenWindow();
  SetForegroundWindow(FrameOf(*form_));
  HWND r1 = HandleOf(*form_, u"R1"), r2 = HandleOf(*form_, u"R2"), r3 = HandleOf(*form_, u"R3");
  ASSERT_EQ(SendMessageW(r1, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(r1);
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), r2);
  EXPECT_EQ(SendMessageW(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), r3);
  Press(VK_DOWN);  // wraps to the first
  EXPECT_EQ(GetFocus(), r1);
  Press(VK_UP);
  EXPECT_EQ(GetFocus(), r3);
  TZephraForm::ReadLive(*form_->GetVoObjectFromName(u"R3"));
  TZephraForm::ReadLive(*form_->GetVoObjectFromName(u"R1"));
  EXPECT_TRUE(Props<TVoRadioButtonProps>(*form_, u"R3").Checked);
  EXPECT_FALSE(Props<TVoRadioButtonProps>(*form_, u"R1").Checked);
}

}  // namespace
}  // namespace kv::test
