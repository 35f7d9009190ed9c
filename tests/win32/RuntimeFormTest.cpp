// Forms in real windows: the controls at their stored bounds with their
// texts, items and check states, clicks running actions, an action error
// inside a click, a timer and a modal page, opacity and placement.
#include "Win32FormTestSupport.h"

#include <commctrl.h>

#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "win32/ui/Timers.h"
#include "win32/views/TimerView.h"

namespace kv::test {
namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Empty fixture that reuses the Win32FormTest setup and helpers for every test below.
class RuntimeFormTest : public Win32FormTest {};

TEST_F(RuntimeFormTest, ControlsShowTheirRecordsAtTheStoredBounds) {
  AddForm(u"Main", [](TFormModel& m) {
    m.Caption = u"Controls";
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    // Place takes left, top, width and height: 10, 20, 90, 30 is expected back as RECT{10, 20,
    // 100, 50}, since right = 10 + 90 and bottom = 20 + 30.
    Place(go, 10, 20, 90, 30);
    PropsAs<TVoStandardButtonProps>(go)->Caption = u"Go on";
    TVoObject& name = AddObject(m, *m.PanelObject, otEdit, u"Name");
    Place(name, 10, 60, 150, 22);
    PropsAs<TVoEditProps>(name)->Text = u"Ada";
    TVoObject& agree = AddObject(m, *m.PanelObject, otCheckBox, u"Agree");
    Place(agree, 10, 90, 120, 20);
    PropsAs<TVoCheckBoxProps>(agree)->Caption = u"I agree";
    PropsAs<TVoCheckBoxProps>(agree)->Checked = true;
    // Both Checked and State are set, and the window must report BST_CHECKED.
    PropsAs<TVoCheckBoxProps>(agree)->State = 1;
    TVoObject& list = AddObject(m, *m.PanelObject, otListBox, u"Colours");
    Place(list, 200, 20, 120, 80);
    // Items are CRLF-separated with a trailing break, yet LB_GETCOUNT expects 3, so the final
    // break adds no empty item.
    PropsAs<TVoListBoxProps>(list)->Items = u"Red\r\nGreen\r\nBlue\r\n";
    // ItemIndex is zero-based: 1 selects "Green", which LB_GETCURSEL reports as 1.
    PropsAs<TVoListBoxProps>(list)->ItemIndex = 1;
    TVoObject& combo = AddObject(m, *m.PanelObject, otComboBox, u"Sizes");
    Place(combo, 200, 110, 120, 24);
    PropsAs<TVoComboBoxProps>(combo)->Items = u"S\r\nM\r\nL\r\n";
    PropsAs<TVoComboBoxProps>(combo)->ItemIndex = 2;
    TVoObject& label = AddObject(m, *m.PanelObject, otSimpleText, u"Title");
    Place(label, 12, 140, 100, 17);
    PropsAs<TVoSimpleTextProps>(label)->Caption = u"Hello";
  });
  TZephraForm& form = OpenWindow();
  HWND frame = FrameOf(form);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(TextOf(frame), L"Controls");

  HWND go = HandleOf(form, u"Go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(ClassOf(go), L"Button");
  EXPECT_EQ(TextOf(go), L"Go on");
  EXPECT_TRUE(SameRect(PlacedRect(go), RECT{10, 20, 100, 50}));
  // Controls are children of the page view's window, not of the frame.
  EXPECT_EQ(GetParent(go), PageView(form).Handle());

  HWND name = HandleOf(form, u"Name");
  EXPECT_EQ(ClassOf(name), L"Edit");
  EXPECT_EQ(TextOf(name), L"Ada");
  EXPECT_TRUE(SameRect(PlacedRect(name), RECT{10, 60, 160, 82}));

  HWND agree = HandleOf(form, u"Agree");
  EXPECT_EQ(TextOf(agree), L"I agree");
  EXPECT_EQ(SendMessageW(agree, BM_GETCHECK, 0, 0), BST_CHECKED);

  HWND colours = HandleOf(form, u"Colours");
  EXPECT_EQ(SendMessageW(colours, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(colours, LB_GETCURSEL, 0, 0), 1);
  // LB_GETTEXT takes no buffer size, so the 16-character buffer must fit the item text; "Blue"
  // needs 5 characters including the terminator.
  wchar_t item[16] = {};
  SendMessageW(colours, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"Blue");

  HWND sizes = HandleOf(form, u"Sizes");
  EXPECT_EQ(SendMessageW(sizes, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(sizes, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(PlacedRect(sizes).top, 110);

  // The label has no window: its container paints it where it was placed.
  views::ObjectView& title = ViewOf(form, u"Title");
  EXPECT_EQ(title.Handle(), nullptr);
  // The windowless label keeps its placed rectangle: 12 + 100 = 112 and 140 + 17 = 157.
  EXPECT_TRUE(SameRect(title.Placed(), RECT{12, 140, 112, 157}));
  ui::Container* page = PageView(form).ItemHost();
  ASSERT_NE(page, nullptr);
  POINT inside{20, 145};
  // (20, 145) lies inside the label's rectangle {12, 140, 112, 157}, so the container's hit test
  // must find a windowless item there.
  EXPECT_NE(page->ItemAt(inside), nullptr);

  // The page panel fills the client area.
  RECT client, panel;
  // The page view's parent is the window whose client area the panel must cover exactly.
  GetClientRect(GetParent(PageView(form).Handle()), &client);
  GetClientRect(PageView(form).Handle(), &panel);
  EXPECT_TRUE(SameRect(client, panel));
}

TEST_F(RuntimeFormTest, UserChangesAreReadBackIntoTheRecords) {
  AddForm(u"Main", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otEdit, u"Name");
    PropsAs<TVoListBoxProps>(AddObject(m, *m.PanelObject, otListBox, u"List"))->Items = u"a\r\nb\r\n";
    AddObject(m, *m.PanelObject, otCheckBox, u"Check");
    AddObject(m, *m.PanelObject, otMemo, u"Notes");
  });
  TZephraForm& form = OpenWindow();
  // Changes made through Win32 are not in the records yet; the loop below calls ReadLive for each
  // object before the records are checked.
  SetWindowTextW(HandleOf(form, u"Name"), L"typed");
  SendMessageW(HandleOf(form, u"List"), LB_SETCURSEL, 1, 0);
  // BM_CLICK acts like a user click on the check box; afterwards the record must read Checked with
  // State 1.
  SendMessageW(HandleOf(form, u"Check"), BM_CLICK, 0, 0);
  SetWindowTextW(HandleOf(form, u"Notes"), L"one\r\ntwo");
  for (const char16_t* n : {u"Name", u"List", u"Check", u"Notes"}) TZephraForm::ReadLive(*form.GetVoObjectFromName(n));
  EXPECT_EQ(Props<TVoEditProps>(form, u"Name").Text, u"typed");
  EXPECT_EQ(Props<TVoListBoxProps>(form, u"List").ItemIndex, 1);
  EXPECT_TRUE(Props<TVoCheckBoxProps>(form, u"Check").Checked);
  EXPECT_EQ(Props<TVoCheckBoxProps>(form, u"Check").State, 1);
  // Reading the memo back appends a line break to the last line: "one\r\ntwo" becomes
  // "one\r\ntwo\r\n".
  EXPECT_EQ(Props<TVoMemoProps>(form, u"Notes").Lines, u"one\r\ntwo\r\n");
}

TEST_F(RuntimeFormTest, AClickSetsALabelAndAnEdit) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    Place(go, 10, 10, 80, 25);
    // Actions run in list order; each ctSetObjectText carries the text first and the target
    // object's name second.
    go.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"hello", u"Title"));
    go.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"world", u"Name"));
    AddObject(m, *m.PanelObject, otSimpleText, u"Title");
    AddObject(m, *m.PanelObject, otEdit, u"Name");
  });
  TZephraForm& form = OpenWindow();
  SendMessageW(HandleOf(form, u"Go"), BM_CLICK, 0, 0);
  // The label has no window, so its record's Caption is checked; the edit is checked through its
  // window text.
  EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Title").Caption, u"hello");
  EXPECT_EQ(TextOf(HandleOf(form, u"Name")), L"world");
  // A chain that succeeds shows no message boxes.
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(RuntimeFormTest, AnActionErrorInAClickShowsOneBoxAndEndsTheChain) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& bad = AddObject(m, *m.PanelObject, otStandardButton, u"Bad");
    IntVar(bad.OnClickActions.Variables.ArrayValue, u"i", 0);
    // Assigning "abc" to the integer variable i fails, which is what raises the action error.
    bad.OnClickActions.Actions.push_back(Act(ctAssign, u"~i", u"abc"));
    bad.OnClickActions.Actions.push_back(Act(ctMessage, u"not reached", u"X", {}, 1));
  });
  TZephraForm& form = OpenWindow();
  SendMessageW(HandleOf(form, u"Bad"), BM_CLICK, 0, 0);
  // Exactly one box, the error: the ctMessage after the failing assign never runs.
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].caption, u"Error");
  EXPECT_TRUE(IsWindowVisible(FrameOf(form)));
  // The window still answers.
  SendMessageW(HandleOf(form, u"Bad"), BM_CLICK, 0, 0);
  EXPECT_EQ(ui_.shown().size(), 2u);
}

TEST_F(RuntimeFormTest, ATimerRunsItsEventUntilDisabledAndAnErrorEndsEachRun) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& tick = AddObject(m, *m.PanelObject, otTimer, u"Tick");
    auto* t = PropsAs<TVoTimerProps>(tick);
    t->Interval = 30;
    // The default event groups are cleared so the timer has only the OnTimer group added below.
    t->Events.ActionsGroup.clear();
    auto onTimer = std::make_unique<TVoActions>();
    onTimer->StringParam = u"OnTimer";
    IntVar(onTimer->Variables.ArrayValue, u"i", 0);
    onTimer->Actions.push_back(Act(ctSetObjectText, u"ticked", u"Where"));
    onTimer->Actions.push_back(Act(ctAssign, u"~i", u"abc"));  // fails: the rest never runs
    onTimer->Actions.push_back(Act(ctSetObjectText, u"not reached", u"Where"));
    t->Events.ActionsGroup.push_back(std::move(onTimer));
    AddObject(m, *m.PanelObject, otSimpleText, u"Where");
  });
  TZephraForm& form = OpenWindow();
  // The timer fires every 30 ms from the message loop; pumping stops once the first box appears.
  ASSERT_TRUE(PumpUntil([&] { return !ui_.shown().empty(); }));
  EXPECT_EQ(ui_.shown()[0].caption, u"Error");
  // The action before the failing assign has already run, while "not reached" never replaced the
  // caption.
  EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Where").Caption, u"ticked");

  TVoObject& tick = *form.GetVoObjectFromName(u"Tick");
  // Disabling the timer through the property path must also stop the running view timer.
  SetProperty(tick, u"Enabled", false);
  auto* view = dynamic_cast<views::TimerView*>(views::ObjectView::Of(tick));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Running());
  size_t boxes = ui_.shown().size();
  // 120 ms is four 30 ms intervals; a timer that was still running would add boxes.
  Pump(120);
  EXPECT_EQ(ui_.shown().size(), boxes);
}

TEST_F(RuntimeFormTest, AModalPageRunsItsResultActionsAndAnErrorInItEndsInOneBox) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& open = AddObject(m, *m.PanelObject, otStandardButton, u"Open");
    // Opens the "Dialog" form modally; the click handler returns only after that page closes.
    open.OnClickActions.Actions.push_back(Act(ctShowPageModal, u"Dialog"));
    AddObject(m, *m.PanelObject, otSimpleText, u"Result");
  });
  AddForm(u"Dialog", [](TFormModel& m) {
    m.Caption = u"Modal dialog";
    IntVar(m.OnShowActions.Variables.ArrayValue, u"i", 0);
    m.OnShowActions.Actions.push_back(Act(ctAssign, u"~i", u"abc"));
    m.OnShowActions.Actions.push_back(Act(ctMessage, u"not reached", u"X", {}, 1));
    TVoObject& ok = AddObject(m, *m.PanelObject, otStandardButton, u"Ok");
    // The Ok button sets modal result 7 and then closes the dialog page.
    ok.OnClickActions.Actions.push_back(Act(ctSetModalResult, {}, {}, {}, 7));
    ok.OnClickActions.Actions.push_back(Act(ctClosePage));
  });
  // The ShowPageModal action ends the button's list; the result actions
  // of the command run after the page closed.
  TZephraForm& form = OpenWindow();
  // The result action is added to Actions1 of the loaded form's ShowPageModal command, not to the
  // model, so it runs once the dialog has closed.
  auto& open = form.GetVoObjectFromName(u"Open")->OnClickActions.Actions[0];
  open->Actions1.Actions.push_back(Act(ctSetObjectText, u"closed", u"Result"));
  HWND dialogOk = nullptr;
  // While the modal loop runs, the test clicks the dialog's button.
  uint32_t poke = ui::CallOnce(300, [&] {
    // The dialog is the live form that is not the main form and has an object named Ok.
    for (const auto& live : LiveZephraForms())
      if (live.get() != &form && live->GetVoObjectFromName(u"Ok")) dialogOk = HandleOf(*live, u"Ok");
    // The click is posted, so it is queued for the modal loop instead of being handled inside the
    // timer callback.
    if (dialogOk) PostMessageW(dialogOk, BM_CLICK, 0, 0);
  });
  SendMessageW(HandleOf(form, u"Open"), BM_CLICK, 0, 0);
  // Stops the one-shot timer in case it has not fired by now.
  ui::StopTimer(poke);
  ASSERT_NE(dialogOk, nullptr);
  // The single box is the error from the dialog's OnShow chain; its ctMessage is never reached,
  // yet the dialog still closes and the result action runs.
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].caption, u"Error");
  EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Result").Caption, u"closed");
  EXPECT_TRUE(IsWindowVisible(FrameOf(form)));
}

TEST_F(RuntimeFormTest, OpacityWithoutFadeIsTheAlphaInBlendUnits) {
  AddForm(u"Half", [](TFormModel& m) { m.FormAlpha = 50; });
  AddForm(u"Opaque", [](TFormModel& m) { m.FormAlpha = 100; });
  TZephraForm& half = OpenWindow(0);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(FrameOf(half), nullptr, &alpha, &flags));
  // Opacity maps to blend units by integer division: 50 * 255 / 100 = 127.5, truncated to 127.
  EXPECT_EQ(alpha, 127);  // 50 * 255 div 100
  EXPECT_TRUE(flags & LWA_ALPHA);
  // Index 1 is the "Opaque" form; at alpha 100 the frame must not get the layered style at all.
  TZephraForm* opaque = ShowPage(1, {skNormal, false, 0});
  ASSERT_NE(opaque, nullptr);
  EXPECT_FALSE(GetWindowLongPtrW(FrameOf(*opaque), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(RuntimeFormTest, PlacementUsesTheRealWorkArea) {
  RECT work{};
  // The expected rectangles come from the real work area, so they follow wherever the taskbar is.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  struct Case {
    TFormPosition position;
    RECT expected;  // from the work area, a 300 x 200 window and margin 10
  };
  // For example, a work area of {0, 0, 1920, 1040} puts fpRightCenter at {1610, 420, 1910, 620};
  // fpLeft and fpBottom stretch the window to the work area's height and width, minus the margin.
  const LONG L = work.left, T = work.top, R = work.right, B = work.bottom;
  const Case cases[] = {
      {fpRightCenter, {R - 300 - 10, T + (B - T - 200) / 2, R - 10, T + (B - T - 200) / 2 + 200}},
      {fpCenter, {L + (R - L - 300) / 2, T + (B - T - 200) / 2, L + (R - L - 300) / 2 + 300,
                  T + (B - T - 200) / 2 + 200}},
      {fpLeft, {L + 10, T + 10, L + 10 + 300, B - 10}},
      {fpBottom, {L + 10, B - 200 - 10, R - 10, B - 10}},
      {fpTopRightCorner, {R - 300 - 10, T + 10, R - 10, T + 10 + 200}},
  };
  for (const Case& c : cases) {
    // Clears the project so that each case adds "Placed" as its only form.
    ResetProject(false, false, apstNone, 0);
    AddForm(u"Placed", [&](TFormModel& m) {
      m.Width = 300;
      m.Height = 200;
      m.FormPositionType = fptWorkArea;
      m.FormPositionMargin = 10;
      m.FormPosition = c.position;
    });
    TZephraForm& form = OpenWindow();
    RECT r{};
    GetWindowRect(FrameOf(form), &r);
    EXPECT_TRUE(SameRect(r, c.expected)) << "position " << int(c.position) << ": " << r.left << "," << r.top
                                         << "," << r.right << "," << r.bottom;
    // Destroys the windows so that the next case opens a fresh form.
    DestroyAllZephraForms();
  }
}

// Pages shown from the main window: auto-close, any-key close, full-screen
// backgrounds, with the real timers of the message loop.
class PageTest : public Win32FormTest {
 protected:
  // Main is form 0 and Page is form 1; OpenWindow opens Main, and the tests then show Page from
  // it.
  void SetUp() override {
    Win32FormTest::SetUp();
    AddForm(u"Main", [](TFormModel& m) { m.Caption = u"Main"; });
    AddForm(u"Page", [](TFormModel& m) {
      m.Caption = u"Page";
      m.Width = 200;
      m.Height = 120;
      TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
      go.OnClickActions.Actions.push_back(Act(ctMessage, u"clicked", u"Page", {}, 1));
    });
    OpenWindow();
  }
  // A page counts as gone once it is destroyed or merely hidden.
  static bool Gone(HWND h) { return !IsWindow(h) || !IsWindowVisible(h); }
};

TEST_F(PageTest, AutoCloseAfter101MsClosesAnd100NeverDoes) {
  // The third field is the auto-close delay in ms: 101 must close the page, while 100 must leave
  // it open.
  HWND closing = FrameOf(*ShowPage(1, {skNormal, false, 101}));
  HWND staying = FrameOf(*ShowPage(1, {skNormal, false, 100}));
  EXPECT_TRUE(IsWindowVisible(closing));
  EXPECT_TRUE(PumpUntil([&] { return Gone(closing); }, 3000));
  // After the first page closes, 400 ms more gives the 100 ms page ample time to close if it were
  // going to.
  Pump(400);
  EXPECT_TRUE(IsWindowVisible(staying));
}

TEST_F(PageTest, AnyKeyCloseRunsTheClickFirstThenCloses) {
  // The second field enables closing the page on any key.
  TZephraForm* page = ShowPage(1, {skNormal, true, 0});
  HWND frame = FrameOf(*page);
  SendMessageW(HandleOf(*page, u"Go"), BM_CLICK, 0, 0);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, u"clicked");
  EXPECT_TRUE(IsWindowVisible(frame));  // closing waits for the handler to return
  EXPECT_TRUE(PumpUntil([&] { return Gone(frame); }, 2000));
}

TEST_F(PageTest, ASecondFullScreenBackgroundClosesTheFirst) {
  TZephraForm* first = ShowPage(1, {skFullScreenBackground, false, 0});
  HWND one = FrameOf(*first);
  // A full-screen background is maximized, disabled and has no caption.
  EXPECT_TRUE(IsZoomed(one));
  EXPECT_FALSE(IsWindowEnabled(one));
  EXPECT_EQ(GetWindowLongPtrW(one, GWL_STYLE) & WS_CAPTION, 0);
  TZephraForm* second = ShowPage(1, {skFullScreenBackground, false, 0});
  HWND two = FrameOf(*second);
  // Showing a second full-screen background must close the first, and the second becomes the
  // current one.
  EXPECT_TRUE(PumpUntil([&] { return Gone(one); }, 2000));
  EXPECT_TRUE(IsWindowVisible(two));
  EXPECT_EQ(FullScreenBackgroundForm(), second);
}

}  // namespace
}  // namespace kv::test
