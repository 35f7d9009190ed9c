// The runtime form on the headless backend: page changes, the page commands
// and their guards, messages and their branches, modal pages, auto-close,
// any-key close, full-screen backgrounds, closing once, damaged blocks.
#include "FormTestSupport.h"
#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/DisplayClamp.h"

namespace kv::test {
namespace {

// Empty subclass, so every test below runs under FormTest's setup and uses its recording ui_,
// whose shown() list holds each message box in the order it appeared.
class ZephraFormTest : public FormTest {};

// Three forms "P0".."P2", each with a label "Where".
void ThreePages() {
  // The three forms are added in this order, so OpenMain(c.from) in the page-command test opens
  // P0, P1 or P2 by index, and every page has a "Where" label to click.
  for (const char16_t* name : {u"P0", u"P1", u"P2"})
    AddForm(name, [&](TFormModel& m) { AddObject(m, *m.PanelObject, otSimpleText, u"Where"); });
}

TEST_F(ZephraFormTest, PageChangeKeepsTheWindowPartsAndReplacesThePage) {
  AddForm(u"First", [](TFormModel& m) {
    m.BorderStyle = fbsSingle;
    m.FormPosition = fpDesigned;
    m.FormPositionX = 40;
    m.FormPositionY = 30;
    m.Width = 400;
    m.Height = 300;
    m.FormAlpha = 80;
    AddMenuItem(m.MainMenu, u"FileMenu", u"&File");
    m.OnCloseActions.Actions.push_back(Act(ctMessage, u"first closes", u"Close", {}, 1));
    m.OnShowActions.Actions.push_back(Act(ctMessage, u"first shows", u"Show", {}, 1));
    m.StatusPanels.resize(2);
    IntVar(m.Variables, u"firstVar", 1);
    AddObject(m, *m.PanelObject, otStandardButton, u"FirstButton");
  });
  AddForm(u"Second", [](TFormModel& m) {
    m.BorderStyle = fbsNone;
    m.Width = 200;
    m.FormAlpha = 30;
    m.FormFade = true;
    AddMenuItem(m.MainMenu, u"Other", u"Other");
    AddMenuItem(m.MainMenu, u"More", u"More");
    m.OnCloseActions.Actions.push_back(Act(ctMessage, u"second closes", u"Close", {}, 1));
    m.OnShowActions.Actions.push_back(Act(ctMessage, u"second shows", u"Show", {}, 1));
    m.StatusPanels.resize(1);
    m.StatusPanels[0].Text = u"page two";
    IntVar(m.Variables, u"secondVar", 2);
    auto method = std::make_unique<TVoActions>();
    method->StringParam = u"SecondMethod";
    m.CustomMethods.ActionsGroup.push_back(std::move(method));
    AddObject(m, *m.PanelObject, otEdit, u"SecondEdit");
  });
  TZephraForm& form = OpenMain();
  HeadlessFormWindow& w = HeadlessOf(form);
  // The designed position plus the size: 40 + 400 = 440 on the right and 30 + 300 = 330 at the
  // bottom.
  ASSERT_EQ(w.BoundsRect, (TFormRect{40, 30, 440, 330}));
  // 255 × 80 / 100 = 204 after truncation; Second's 30 % with fade must not replace this after the
  // page change.
  ASSERT_EQ(w.Alpha, 204);  // 80 % without fade

  // GoToPage only starts the page-change timer; the Advance lets the timer fire, so the checks
  // below see the page after the swap.
  form.GoToPage(1);
  HeadlessEvents().Advance(10);
  EXPECT_EQ(form.FormIndex, 1);
  // Replaced: caption, objects, panels, variables, methods, show actions.
  EXPECT_EQ(w.Caption, u"Second");
  EXPECT_NE(form.GetVoObjectFromName(u"SecondEdit"), nullptr);
  EXPECT_EQ(form.GetVoObjectFromName(u"FirstButton"), nullptr);
  ASSERT_EQ(w.StatusPanels.size(), 1u);
  EXPECT_EQ(w.StatusPanels[0].Text, u"page two");
  EXPECT_NE(form.GetVariable(u"~secondVar"), nullptr);
  EXPECT_EQ(form.GetVariable(u"~firstVar"), nullptr);
  EXPECT_NE(form.GetCustomMethod(u"SecondMethod"), nullptr);
  ASSERT_EQ(form.Model().OnShowActions.Actions.size(), 1u);
  EXPECT_EQ(form.Model().OnShowActions.Actions[0]->Param1, u"second shows");
  // Kept: size, position, border, menu, close actions, fade and opacity.
  EXPECT_EQ(w.BoundsRect, (TFormRect{40, 30, 440, 330}));
  EXPECT_EQ(w.BorderStyle, fbsSingle);
  ASSERT_EQ(form.Model().MainMenu.size(), 1u);
  EXPECT_EQ(form.Model().MainMenu[0]->Hint, u"FileMenu");
  EXPECT_EQ(w.MenuItemCount, 1u);
  ASSERT_EQ(form.Model().OnCloseActions.Actions.size(), 1u);
  EXPECT_EQ(form.Model().OnCloseActions.Actions[0]->Param1, u"first closes");
  EXPECT_EQ(form.Model().FormAlpha, 80);
  EXPECT_FALSE(form.Model().FormFade);
  EXPECT_EQ(w.Alpha, 204);
  // The page change itself runs no show actions.
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, u"first shows");
}

// Each case opens a fresh form at page "from" and clicks "Where". NextPage on the last page,
// PreviousPage on the first, an unknown name and "p2" all leave the page unchanged, so the name
// lookup is case-sensitive.
TEST_F(ZephraFormTest, PageCommandsAndTheirGuards) {
  ThreePages();
  struct Case {
    int from;
    TCommandType command;
    const char16_t* target;
    int expected;  // the page shown afterwards
  } cases[] = {
      {0, ctNextPage, u"", 1},     {1, ctNextPage, u"", 2},       {2, ctNextPage, u"", 2},
      {0, ctPreviousPage, u"", 0}, {2, ctPreviousPage, u"", 1},   {0, ctFirstPage, u"", 0},
      {2, ctFirstPage, u"", 0},    {2, ctLastPage, u"", 2},       {0, ctLastPage, u"", 2},
      {0, ctGoToPage, u"P2", 2},   {1, ctGoToPage, u"Nowhere", 1}, {0, ctGoToPage, u"p2", 0},
  };
  for (const Case& c : cases) {
    // Each case opens its own form and destroys it at the end, so click actions pushed onto
    // "Where" never pile up across cases.
    TZephraForm& form = OpenMain(c.from);
    TVoObject* where = form.GetVoObjectFromName(u"Where");
    ASSERT_NE(where, nullptr);
    where->OnClickActions.Actions.push_back(Act(c.command, c.target));
    form.ObjectClick(*where);
    // The guard acts before the timer: no page-change timer starts when the target equals the
    // current page. For example, {2, ctNextPage} expects page 2 and no timer.
    EXPECT_EQ(form.Window().TimerRunning(ftPageChange), c.expected != c.from)
        << c.from << " " << int(c.command);
    HeadlessEvents().Advance(10);
    EXPECT_EQ(form.FormIndex, c.expected) << c.from << " " << int(c.command);
    DestroyAllZephraForms();
  }
}

// Message kinds 0 to 2 give single-button boxes with no branch. Kinds 3 and 4 ask a question: Yes
// runs Actions1 and No runs Actions2. Cancel, like every Ok answer, runs neither, which leaves the
// label empty. Kind 7 gives no icon.
TEST_F(ZephraFormTest, MessagesShowTheirIconAndButtonsAndRunTheAnsweredBranch) {
  AddForm(u"Main", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otStandardButton, u"Ask");
    AddObject(m, *m.PanelObject, otSimpleText, u"Answer");
  });
  TZephraForm& form = OpenMain();
  TVoObject& ask = *form.GetVoObjectFromName(u"Ask");
  struct Case {
    int kind;
    MsgResult answer;
    MsgIcon icon;
    MsgButtons buttons;
    const char16_t* label;  // "" when no branch ran
  } cases[] = {
      {0, MsgResult::Ok, MsgIcon::Warning, MsgButtons::Ok, u""},
      {1, MsgResult::Ok, MsgIcon::Information, MsgButtons::Ok, u""},
      {2, MsgResult::Ok, MsgIcon::Error, MsgButtons::Ok, u""},
      {3, MsgResult::Yes, MsgIcon::Question, MsgButtons::YesNo, u"yes"},
      {3, MsgResult::No, MsgIcon::Question, MsgButtons::YesNo, u"no"},
      {4, MsgResult::Yes, MsgIcon::Question, MsgButtons::YesNoCancel, u"yes"},
      {4, MsgResult::No, MsgIcon::Question, MsgButtons::YesNoCancel, u"no"},
      {4, MsgResult::Cancel, MsgIcon::Question, MsgButtons::YesNoCancel, u""},
      {7, MsgResult::Ok, MsgIcon::None, MsgButtons::Ok, u""},
  };
  for (const Case& c : cases) {
    // The first click action blanks "Answer", so a label left over from the previous case cannot
    // pass for this case's branch.
    ClearActions(ask.OnClickActions);
    ask.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"", u"Answer"));
    auto message = Act(ctMessage, u"Sure?", u"Confirm", {}, c.kind);
    message->Actions1.Actions.push_back(Act(ctSetObjectText, u"yes", u"Answer"));
    message->Actions2.Actions.push_back(Act(ctSetObjectText, u"no", u"Answer"));
    ask.OnClickActions.Actions.push_back(std::move(message));
    // Only this case's box is recorded, and the fake returns the queued answer to it.
    ui_.ui().shown.clear();
    ui_.ui().answers = {c.answer};
    form.ObjectClick(ask);
    ASSERT_EQ(ui_.shown().size(), 1u) << c.kind;
    EXPECT_EQ(ui_.shown()[0].text, u"Sure?");
    EXPECT_EQ(ui_.shown()[0].caption, u"Confirm");
    EXPECT_EQ(ui_.shown()[0].icon, c.icon) << c.kind;
    EXPECT_EQ(ui_.shown()[0].buttons, c.buttons) << c.kind;
    EXPECT_EQ(Props<TVoSimpleTextProps>(form, u"Answer").Caption, c.label) << c.kind;
  }
}

// The actions under ctShowPageModal's Actions1 run after the dialog closes, so they see the result
// the dialog set.
TEST_F(ZephraFormTest, ModalPageResultIsSeenByTheResultActions) {
  AddForm(u"Main", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otStandardButton, u"Open");
    AddObject(m, *m.PanelObject, otSimpleText, u"Result");
  });
  AddForm(u"Dialog", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otStandardButton, u"OK");
  });
  TZephraForm& main = OpenMain();
  TVoObject& open = *main.GetVoObjectFromName(u"Open");
  auto show = Act(ctShowPageModal, u"Dialog");
  auto check = Act(ctIfThenElse, {}, {}, {}, 1);  // ModalResultOK
  check->Actions1.Actions.push_back(Act(ctSetObjectText, u"ok", u"Result"));
  check->Actions2.Actions.push_back(Act(ctSetObjectText, u"not ok", u"Result"));
  show->Actions1.Actions.push_back(std::move(check));
  open.OnClickActions.Actions.push_back(std::move(show));

  // The user clicks OK inside the modal loop: result 1, then close.
  HeadlessEvents().PostInput([] {
    TZephraForm* dialog = LiveZephraForms().back().get();
    TVoObject& ok = *dialog->GetVoObjectFromName(u"OK");
    ok.OnClickActions.Actions.push_back(Act(ctSetModalResult, {}, {}, {}, 1));
    ok.OnClickActions.Actions.push_back(Act(ctClosePage));
    dialog->ObjectClick(ok);
  });
  // ObjectClick returns only after the modal loop has ended, so "Result" has already been written
  // when it is read below.
  main.ObjectClick(open);
  EXPECT_EQ(Props<TVoSimpleTextProps>(main, u"Result").Caption, u"ok");
  // The dialog is released after its result actions.
  HeadlessEvents().Advance(10);
  EXPECT_EQ(LiveZephraForms().size(), 1u);

  // Closed without a result: the else branch.
  HeadlessEvents().PostInput([] { LiveZephraForms().back()->CloseSoon(); });
  main.ObjectClick(open);
  EXPECT_EQ(Props<TVoSimpleTextProps>(main, u"Result").Caption, u"not ok");
}

// The third ShowPage field is the auto-close delay in milliseconds. 100 never closes the page; 101
// does.
TEST_F(ZephraFormTest, AutoCloseNeedsMoreThanOneHundredMilliseconds) {
  AddForm(u"Main", [](TFormModel&) {});
  AddForm(u"Splash", [](TFormModel&) {});
  OpenMain();
  TZephraForm* at100 = ShowPage(1, {skNormal, false, 100});
  ASSERT_NE(at100, nullptr);
  // Even a full minute later the 100 ms page has not started closing, so the limit is strictly
  // greater than 100.
  HeadlessEvents().Advance(60'000);
  EXPECT_FALSE(at100->CloseEvented);
  at100->Close();
  HeadlessEvents().Advance(10);

  // Ten milliseconds bring the page on screen. After another 100 it is still open, the next
  // millisecond fires the close, and one more frees it.
  TZephraForm* at101 = ShowPage(1, {skNormal, false, 101});
  HeadlessEvents().Advance(10);  // shown: the auto-close timer starts after the fade
  HeadlessEvents().Advance(100);
  ASSERT_TRUE(IsLiveZephraForm(at101));
  EXPECT_FALSE(at101->CloseEvented);
  HeadlessEvents().Advance(1);
  // Closed and, as a page that frees itself, gone.
  HeadlessEvents().Advance(1);
  EXPECT_FALSE(IsLiveZephraForm(at101));
}

TEST_F(ZephraFormTest, AnyKeyCloseRunsTheClickActionsFirst) {
  AddForm(u"Main", [](TFormModel& m) { AddObject(m, *m.PanelObject, otSimpleText, u"Seen"); });
  AddForm(u"Notice", [](TFormModel& m) { AddObject(m, *m.PanelObject, otStandardButton, u"Go"); });
  TZephraForm& main = OpenMain();
  // The second ShowPage field turns any-key close on for this page.
  TZephraForm* notice = ShowPage(1, {skNormal, true, 0});
  HeadlessEvents().Advance(10);
  TVoObject& go = *notice->GetVoObjectFromName(u"Go");
  go.OnClickActions.Actions.push_back(Act(ctMessage, u"clicked", u"Notice", {}, 1));
  notice->ObjectClick(go);
  ASSERT_EQ(ui_.shown().size(), 1u);
  // The close waits for a timer and is not done inside the click, so the click actions finish
  // first.
  EXPECT_FALSE(notice->CloseEvented);  // after 10 ms, not inside the click
  HeadlessEvents().Advance(10);
  // Ten milliseconds later the page is either already freed or has at least begun closing.
  EXPECT_FALSE(IsLiveZephraForm(notice) && !notice->CloseEvented);

  // A key release closes too; without AnyKeyClose nothing happens.
  TZephraForm* keyed = ShowPage(1, {skNormal, true, 0});
  // A key release on a page with any-key close ends it. The same release on main, which lacks the
  // flag, leaves it open.
  keyed->FormKeyUp(32);
  HeadlessEvents().Advance(20);
  EXPECT_FALSE(IsLiveZephraForm(keyed));
  main.FormKeyUp(32);
  HeadlessEvents().Advance(20);
  EXPECT_FALSE(main.CloseEvented);
}

// A full-screen background page ignores its stored sizeable border. It is shown borderless,
// maximized and disabled, and the main form is brought to the front once.
TEST_F(ZephraFormTest, SecondFullScreenBackgroundClosesTheFirst) {
  AddForm(u"Main", [](TFormModel&) {});
  AddForm(u"Backdrop", [](TFormModel& m) { m.BorderStyle = fbsSizeable; });
  TZephraForm& main = OpenMain();
  TZephraForm* first = ShowPage(1, {skFullScreenBackground, false, 0});
  ASSERT_NE(first, nullptr);
  HeadlessFormWindow& w = HeadlessOf(*first);
  EXPECT_EQ(w.BorderStyle, fbsNone);
  EXPECT_EQ(w.State, wsMaximized);
  EXPECT_FALSE(w.Enabled);
  EXPECT_TRUE(first->IsFullScreenBackground);
  EXPECT_EQ(FullScreenBackgroundForm(), first);
  EXPECT_EQ(HeadlessOf(main).BroughtToFront, 1);

  // A second background closes the first at once and takes its place; the first is freed on the
  // next loop turn.
  TZephraForm* second = ShowPage(1, {skFullScreenBackground, false, 0});
  EXPECT_TRUE(first->CloseEvented);
  EXPECT_FALSE(second->CloseEvented);
  EXPECT_EQ(FullScreenBackgroundForm(), second);
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(IsLiveZephraForm(first));
}

// The close query runs first. Its message answers false through the fake UI, so the window stays
// open. Once the query is emptied, the close goes ahead. Because this is the main form, the
// application ends and the project's exit actions follow the form's close actions.
TEST_F(ZephraFormTest, CloseRunsOnceAndTheCloseQueryMayRefuse) {
  AddForm(u"Main", [](TFormModel& m) {
    m.OnCloseActions.Actions.push_back(Act(ctMessage, u"closing", u"Close", {}, 1));
  });
  ZephraProject().OnExitActions.Actions.push_back(Act(ctMessage, u"bye", u"Exit", {}, 1));
  TZephraForm& main = OpenMain();
  // "OnCloseQuery" answers false through the form's flag (as the form's
  // method would set it): the window stays.
  TVoActions* query = FindActionsByName(main.Model().CustomEvents, u"OnCloseQuery");
  ASSERT_NE(query, nullptr);
  query->Actions.push_back(Act(ctMessage, u"may I?", u"Query", {}, 1));
  // A refusing close query: a user interface (a fake for this test) clears
  // the answer while the event's message is up, as the form's method would.
  struct Refuse : IUi {
    TZephraForm* form;
    std::vector<String> texts;
    MsgResult ShowMessage(const MessageRequest& box) override {
      texts.push_back(box.text);
      if (box.text == u"may I?") form->OnCloseQuery_CanClose = false;
      return MsgResult::Ok;
    }
  } refuse;
  refuse.form = &main;
  // The fake stays installed only for the refused close; restoring ui_ afterwards lets the
  // remaining boxes be recorded.
  Platform().ui = &refuse;
  main.CloseSoon();
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(main.CloseEvented);
  EXPECT_EQ(refuse.texts, std::vector<String>{u"may I?"});

  Platform().ui = &ui_.ui();
  ClearActions(*query);
  main.CloseSoon();
  HeadlessEvents().Advance(10);
  EXPECT_TRUE(main.CloseEvented);
  EXPECT_TRUE(HeadlessEvents().ApplicationEnded);
  // A second Close after the close event has run shows nothing new, so the count of two proves the
  // close ran once.
  main.Close();
  ASSERT_EQ(ui_.shown().size(), 2u);  // once: close actions, then exit actions
  EXPECT_EQ(ui_.shown()[0].text, u"closing");
  EXPECT_EQ(ui_.shown()[1].text, u"bye");
  EXPECT_TRUE(main.PagePanel().Objects.empty());
}

// Assigning "abc" to the integer ~i raises an action error. The handler stops there, so "not
// reached" never shows. One box captioned "Error" appears, the error counter rises by one, and the
// form stays open.
TEST_F(ZephraFormTest, ActionErrorInAHandlerShowsOneBoxAndEndsTheChain) {
  AddForm(u"Main", [](TFormModel& m) { AddObject(m, *m.PanelObject, otStandardButton, u"Bad"); });
  TZephraForm& main = OpenMain();
  TVoObject& bad = *main.GetVoObjectFromName(u"Bad");
  // ~i is declared in the handler's own variable list, so the assignment finds it and fails on the
  // value, not on the name.
  IntVar(bad.OnClickActions.Variables.ArrayValue, u"i", 0);
  bad.OnClickActions.Actions.push_back(Act(ctAssign, u"~i", u"abc"));
  bad.OnClickActions.Actions.push_back(Act(ctMessage, u"not reached", u"X", {}, 1));
  const int before = ReportedActionErrors();
  main.ObjectClick(bad);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].caption, u"Error");
  EXPECT_EQ(ReportedActionErrors(), before + 1);
  EXPECT_FALSE(main.CloseEvented);
}

// With the end of the form block cut off, LoadFromFormData returns false and the reader's one
// message is shown. The caption, read before the cut, is kept, and the form can still be shown.
TEST_F(ZephraFormTest, DamagedBlockKeepsWhatWasReadAndShowsTheReadersMessage) {
  AddForm(u"Main", [](TFormModel& m) {
    m.Caption = u"Readable caption";
    AddObject(m, *m.PanelObject, otStandardButton, u"Lost");
  });
  std::vector<uint8_t>& block = *ZephraProject().Forms[0]->FormInfoData;
  block.resize(block.size() - 30);  // the object tree is cut short
  TZephraForm& form = CreateZephraForm();
  EXPECT_FALSE(form.LoadFromFormData(*ZephraProject().Forms[0], false));
  EXPECT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(HeadlessOf(form).Caption, u"Readable caption");
  form.Show();
  HeadlessEvents().Advance(10);
  EXPECT_TRUE(form.Window().Visible());

  // Absurd stored bounds reach the window clamped.
  AddForm(u"Huge", [](TFormModel& m) {
    m.FormPosition = fpDesigned;
    m.FormPositionX = -2'000'000'000;
    m.Width = 2'000'000'000;
    m.Height = -5;
  });
  TZephraForm& huge = CreateZephraForm();
  huge.LoadFromFormData(*ZephraProject().Forms[1], false);
  TFormRect r = HeadlessOf(huge).BoundsRect;
  EXPECT_EQ(r.Width(), kMaxDisplaySize);
  EXPECT_EQ(r.Height(), 0);
  EXPECT_GE(r.Left, -kMaxDisplayCoord);
}

TEST_F(ZephraFormTest, OpacityWithoutFadeAndFadeInSteps) {
  AddForm(u"Half", [](TFormModel& m) { m.FormAlpha = 50; });
  AddForm(u"Opaque", [](TFormModel&) {});
  AddForm(u"Faded", [](TFormModel& m) {
    m.FormFade = true;
    m.FormAlpha = 50;
    m.FormFadeInStep = 10;
  });
  TZephraForm& half = OpenMain(0);
  EXPECT_TRUE(HeadlessOf(half).Layered);
  // 255 × 50 / 100 = 127 after truncation. The half-transparent window is layered, while the
  // default "Opaque" form below is not.
  EXPECT_EQ(HeadlessOf(half).Alpha, 127);
  TZephraForm* opaque = ShowPage(1, {skNormal, false, 0});
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(HeadlessOf(*opaque).Layered);
  TZephraForm* faded = ShowPage(2, {skNormal, false, 0});
  HeadlessFormWindow& w = HeadlessOf(*faded);
  // The history is cleared so that only the values set during the fade-in are compared.
  w.AlphaHistory.clear();
  HeadlessEvents().Advance(10);
  // The alpha climbs in equal steps of 25 and ends exactly at the target 127 without passing it.
  // The wait is checked as six steps of 25.
  EXPECT_EQ(w.AlphaHistory, (std::vector<uint8_t>{0, 0, 25, 50, 75, 100, 125, 127}));
  EXPECT_EQ(w.FadeWaitMs, 6u * 25u);
}

// The window is closed from inside a message box during its own click. The click list still runs
// to its end on the live object tree, and the form is freed on the next loop turn.
TEST_F(ZephraFormTest, WindowClosedDuringItsOwnClickKeepsItsTreeUntilTheLoop) {
  AddForm(u"Main", [](TFormModel&) {});
  AddForm(u"Page", [](TFormModel& m) {
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    go.OnClickActions.Actions.push_back(Act(ctMessage, u"first", u"X", {}, 1));
    go.OnClickActions.Actions.push_back(Act(ctMessage, u"second", u"X", {}, 1));
  });
  OpenMain();
  TZephraForm* page = ShowPage(1, {skNormal, false, 0});
  TVoObject* go = page->GetVoObjectFromName(u"Go");
  // While the first message box is up, something closes the window (as a
  // timer firing in the box's loop would).
  struct ClosingUi : IUi {
    TZephraForm* form;
    std::vector<String> texts;
    MsgResult ShowMessage(const MessageRequest& box) override {
      texts.push_back(box.text);
      // This closes the page while the first box is up, before "second" has run.
      if (box.text == u"first") form->Close();
      return MsgResult::Ok;
    }
  } closing;
  closing.form = page;
  Platform().ui = &closing;
  page->ObjectClick(*go);
  // The list ran to its end on a live tree; the tree and the window go from the loop.
  EXPECT_EQ(closing.texts, (std::vector<String>{u"first", u"second"}));
  EXPECT_TRUE(page->CloseEvented);
  ASSERT_TRUE(IsLiveZephraForm(page));
  // The page's one object is still there after CloseEvented; the tree goes only when the loop
  // frees the form.
  EXPECT_EQ(page->PagePanel().Objects.size(), 1u);
  HeadlessEvents().Advance(1);
  EXPECT_FALSE(IsLiveZephraForm(page));
  Platform().ui = &ui_.ui();
}

// A top-right corner with margin 10 and width 300 on an 800-wide area gives left = 800 − 10 − 300
// = 490 and top = 0 + 10 = 10. The work area starts at 40, so its top becomes 50. The desktop's
// right edge is also 800, so it matches the screen. The maximized state is applied after these
// bounds are set.
TEST_F(ZephraFormTest, DoPositionTakesTheAreaOfItsPositionTypeThenTheWindowState) {
  HeadlessScreenRects().Screen = {0, 0, 800, 600};
  HeadlessScreenRects().WorkArea = {0, 40, 800, 600};        // task bar at the top
  HeadlessScreenRects().Desktop = {-1280, 0, 800, 1024};     // a second monitor on the left
  struct Case {
    TFormPositionType type;
    TFormRect expected;
  } cases[] = {
      {fptScreen, {490, 10, 790, 210}},
      {fptWorkArea, {490, 50, 790, 250}},
      {fptDesktop, {490, 10, 790, 210}},
  };
  int index = 0;
  for (const Case& c : cases) {
    AddForm(u"F" + IntToStr(index++), [&](TFormModel& m) {
      m.FormPositionType = c.type;
      m.FormPosition = fpTopRightCorner;
      m.FormPositionMargin = 10;
      m.Width = 300;
      m.Height = 200;
      m.FormWindowState = wsMaximized;
    });
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    TZephraForm& form = CreateZephraForm();
    form.LoadFromFormData(*ZephraProject().Forms[i], false);
    EXPECT_EQ(HeadlessOf(form).BoundsRect, cases[i].expected) << i;
    EXPECT_EQ(HeadlessOf(form).State, wsMaximized);
  }
  // The desktop's left edge counts for the left-hand positions.
  AddForm(u"Left", [](TFormModel& m) {
    m.FormPositionType = fptDesktop;
    m.FormPosition = fpBottomLeftCorner;
    m.Width = 300;
    m.Height = 200;
  });
  TZephraForm& left = CreateZephraForm();
  left.LoadFromFormData(*ZephraProject().Forms.back(), false);
  // Bottom-left on the desktop uses its left edge, −1280, and its bottom, 1024. With height 200
  // that gives top 824 and right −1280 + 300 = −980.
  EXPECT_EQ(HeadlessOf(left).BoundsRect, (TFormRect{-1280, 824, -980, 1024}));
}

// The dialog's show actions request the exit. Neither the ShowPageModal result actions nor the
// project's exit actions show a box. Main still closes and the application ends.
TEST_F(ZephraFormTest, ExitInsideAModalPageEndsTheApplication) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& open = AddObject(m, *m.PanelObject, otStandardButton, u"Open");
    auto show = Act(ctShowPageModal, u"Dialog");
    show->Actions1.Actions.push_back(Act(ctMessage, u"result actions", u"X", {}, 1));
    open.OnClickActions.Actions.push_back(std::move(show));
  });
  AddForm(u"Dialog", [](TFormModel& m) { m.OnShowActions.Actions.push_back(Act(ctExit)); });
  ZephraProject().OnExitActions.Actions.push_back(Act(ctMessage, u"exit actions", u"X", {}, 1));
  TZephraForm& main = OpenMain();
  main.ObjectClick(*main.GetVoObjectFromName(u"Open"));
  HeadlessEvents().Advance(20);
  EXPECT_TRUE(main.CloseEvented);
  EXPECT_TRUE(HeadlessEvents().ApplicationEnded);
  EXPECT_TRUE(ui_.shown().empty());  // nothing runs once the exit is requested
}

// The grip is a move handle. A left press at (10, 20) followed by a move to (15, 12) with the left
// button held moves the window by (5, −8), from (100, 50) to (105, 42).
TEST_F(ZephraFormTest, MouseHandlersRespectEnabledAndMoveHandles) {
  AddForm(u"Main", [](TFormModel& m) {
    m.FormPosition = fpDesigned;
    m.FormPositionX = 100;
    m.FormPositionY = 50;
    m.Width = 300;
    m.Height = 200;
    TVoObject& grip = AddObject(m, *m.PanelObject, otSimpleText, u"Grip");
    grip.MoveHandle = true;
    grip.OnEnterActions.Actions.push_back(Act(ctMessage, u"enter", u"X", {}, 1));
    grip.OnLeaveActions.Actions.push_back(Act(ctMessage, u"leave", u"X", {}, 1));
    grip.OnMouseDownActions.Actions.push_back(Act(ctMessage, u"down", u"X", {}, 1));
    grip.OnMouseUpActions.Actions.push_back(Act(ctMessage, u"up", u"X", {}, 1));
    AddObject(m, *m.PanelObject, otSimpleText, u"Still");
  });
  TZephraForm& form = OpenMain();
  TVoObject& grip = *form.GetVoObjectFromName(u"Grip");
  form.ObjectMouseEnter(grip);
  form.ObjectMouseDown(grip, mbRight, 1, 1);  // right button: nothing
  form.ObjectMouseDown(grip, mbLeft, 10, 20);
  form.ObjectMouseMove(grip, true, 15, 12);   // window moves by (5, -8)
  // A move without the left button held, or over "Still", which has no move handle, leaves the
  // window where it is.
  form.ObjectMouseMove(grip, false, 90, 90);  // not only the left button: no move
  form.ObjectMouseUp(grip, mbLeft, 15, 12);
  form.ObjectMouseMove(*form.GetVoObjectFromName(u"Still"), true, 50, 50);  // no move handle
  EXPECT_EQ(HeadlessOf(form).BoundsRect, (TFormRect{105, 42, 405, 242}));
  // Once the grip is disabled, leave, enter and down run no actions. The single "down" in the list
  // also shows that the right-button press ran no handler.
  SetProperty(grip, u"Enabled", false);
  form.ObjectMouseLeave(grip);
  form.ObjectMouseEnter(grip);
  form.ObjectMouseDown(grip, mbLeft, 0, 0);
  std::vector<String> texts;
  for (const auto& shown : ui_.shown()) texts.push_back(shown.text);
  EXPECT_EQ(texts, (std::vector<String>{u"enter", u"down", u"up"}));
}

}  // namespace
}  // namespace kv::test
