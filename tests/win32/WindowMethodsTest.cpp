// The App, Form, MenuItem and StatusBarPanel methods on real windows: what
// they change is read back from the windows (caption, menu check state,
// status-bar text). App.ShowForm and App.Exit are tested on the headless
// windows (a second window left open here upsets a later test's timers:
// to be looked into).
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

}  // namespace
}  // namespace kv::test
