// The App, Form, MenuItem and StatusBarPanel methods on real windows: what
// they change is read back from the windows (caption, menu check state,
// status-bar text, a second window, the close of the application).
#include "Win32FormTestSupport.h"

#include <commctrl.h>

#include <array>

#include "methods/RuntimeWindows.h"
#include "player/CoreServices.h"

namespace kv::test {
namespace {

class WindowMethodsTest : public Win32FormTest {
 protected:
  void SetUp() override {
    Win32FormTest::SetUp();
    InstallCoreServices();
  }
  void TearDown() override {
    SetRuntimeWindows(nullptr);
    Win32FormTest::TearDown();
  }
  // A method call (list mode): the object's name as the first line, then
  // the arguments.
  static std::unique_ptr<TVoAction> CallAct(StringView object, StringView method, StringView lines) {
    String text = String(object) + u"\r\n" + String(lines);
    return Act(ctCallObjectMethod, object, method, text);
  }
  // A button "Go" whose click runs the given method calls.
  static void Button(TFormModel& m, std::initializer_list<std::array<const char16_t*, 3>> calls) {
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    Place(go, 10, 10, 80, 25);
    for (const auto& c : calls) go.OnClickActions.Actions.push_back(CallAct(c[0], c[1], c[2]));
  }
};

TEST_F(WindowMethodsTest, FormMenuAndStatusBarMethodsChangeWhatTheUserSees) {
  AddForm(u"Main", [](TFormModel& m) {
    AddMenuItem(m.MainMenu, u"Opt", u"Option");
    m.StatusPanels.resize(2);
    Button(m, {{u"~Form", u"SetCaption", u"Changed"},
               {u"Opt", u"SetChecked", u"True"},
               {u"StatusBar - Panel[1]", u"SetCaption", u"right panel"}});
  });
  TZephraForm& form = OpenWindow();
  HWND frame = FrameOf(form);
  SendMessageW(HandleOf(form, u"Go"), BM_CLICK, 0, 0);
  EXPECT_TRUE(ui_.shown().empty()) << ToUtf8(ui_.shown().front().text);
  EXPECT_EQ(TextOf(frame), L"Changed");
  HMENU menu = GetMenu(frame);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED);
  HWND status = FindWindowExW(frame, nullptr, STATUSCLASSNAMEW, nullptr);
  ASSERT_NE(status, nullptr);
  wchar_t text[64] = {};
  SendMessageW(status, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"right panel");
}

TEST_F(WindowMethodsTest, ShowFormOpensASecondWindowAndExitClosesTheApplication) {
  AddForm(u"Main", [](TFormModel& m) {
    Button(m, {{u"~~Application", u"ShowForm", u"second"}});
    TVoObject& quit = AddObject(m, *m.PanelObject, otStandardButton, u"Quit");
    Place(quit, 100, 10, 80, 25);
    quit.OnClickActions.Actions.push_back(CallAct(u"~~Application", u"Exit", u""));
  });
  AddForm(u"Second", [](TFormModel& m) { m.Caption = u"The second window"; });
  TZephraForm& form = OpenWindow();
  SendMessageW(HandleOf(form, u"Go"), BM_CLICK, 0, 0);
  HWND second = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    second = FindWindowW(nullptr, L"The second window");
    return second != nullptr && IsWindowVisible(second);
  }));
  EXPECT_EQ(LiveZephraForms().size(), 2u);
  HWND frame = FrameOf(form);
  SendMessageW(HandleOf(form, u"Quit"), BM_CLICK, 0, 0);
  // The main window closes (and with it the application); the form may be gone.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frame) || !IsWindowVisible(frame); }));
  EXPECT_TRUE(ui_.shown().empty());
  // The end of the application left its quit message: later tests' loops must not see it.
  Pump(50);
  MSG quitMessage;
  while (PeekMessageW(&quitMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace
}  // namespace kv::test
