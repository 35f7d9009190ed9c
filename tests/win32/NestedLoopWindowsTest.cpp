// Nested loops on the real windows (run under Wine): while a popup menu, a
// message box or a common dialog is open, the main window's page change
// and another window's close fall due on their 10 ms timers inside the
// loop. Neither frees anything until the loop has ended: the object the
// loop's opener holds is still the page's afterwards (the popup's item
// runs on it), and the page change and the release follow from the
// program's loop. A helper thread answers each loop as a user would.
#include "Win32FormTestSupport.h"

#include <atomic>
#include <functional>
#include <thread>

#include "components/VisualContainers.h"
#include "platform/NestedLoop.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Services.h"
#include "win32/ui/Timers.h"

namespace kv::test {
namespace {

struct FoundWindow {
  const wchar_t* cls;
  HWND hwnd = nullptr;
};

BOOL CALLBACK FindVisibleOfClass(HWND hwnd, LPARAM data) noexcept {
  auto* f = reinterpret_cast<FoundWindow*>(data);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (IsWindowVisible(hwnd) && lstrcmpW(cls, f->cls) == 0) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Waits (up to 20 s) for a visible top-level window of class cls of thread.
HWND WaitForWindow(DWORD thread, const wchar_t* cls) {
  for (int i = 0; i < 400; ++i) {
    FoundWindow f{cls};
    EnumThreadWindows(thread, FindVisibleOfClass, reinterpret_cast<LPARAM>(&f));
    if (f.hwnd) return f.hwnd;
    Sleep(50);
  }
  return nullptr;
}

class NestedLoopWindowsTest : public Win32FormTest {
 protected:
  // "P0": a label "Where" and a button "Menu" whose popup item "Mark" sets
  // the label's text; "P1": the page the main window changes to; "Other":
  // a window that closes inside the loop.
  void Forms() {
    AddForm(u"P0", [](TFormModel& m) {
      Place(AddObject(m, *m.PanelObject, otSimpleText, u"Where"), 10, 10, 100, 20);
      TVoObject& menu = AddObject(m, *m.PanelObject, otStandardButton, u"Menu");
      Place(menu, 10, 40, 100, 30);
      menu.PopupMenu = std::make_unique<TPopupMenuData>();
      TMenuItemData& mark = AddMenuItem(menu.PopupMenu->Items, u"Mark", u"Mark");
      mark.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"marked", u"Where"));
    });
    AddForm(u"P1", [](TFormModel& m) { AddObject(m, *m.PanelObject, otSimpleText, u"OnP1"); });
    AddForm(u"Other", [](TFormModel& m) { AddObject(m, *m.PanelObject, otStandardButton, u"OnOther"); });
  }
};

TEST_F(NestedLoopWindowsTest, PageChangeAndCloseDueInsideALoopWaitForItsEnd) {
  Forms();
  const DWORD self = GetCurrentThreadId();
  struct Case {
    const char* name;
    const wchar_t* windowClass;  // of the loop's window
    std::function<void(TZephraForm&)> open;  // runs the loop until answered
    std::function<void(HWND)> answer;        // from the user's thread
    bool marked;                             // the popup's item ran
  };
  const Case cases[] = {
      {"popup menu", L"#32768",
       [this](TZephraForm& main) { ViewOf(main, u"Menu").MouseUp(1, 5, 5); },
       [](HWND menu) {
         // The first item, as the keyboard chooses it.
         PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
         PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
       },
       true},
      {"message box", L"#32770",
       [](TZephraForm&) { Win32MessageBoxes().ShowMessage(DecodeMessageFlags(MB_OK, u"Waiting", u"Nested")); },
       [](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, false},
      {"file dialog", L"#32770",
       [](TZephraForm&) {
         String name;
         EXPECT_FALSE(Win32CommonDialogs().FileDialog(false, u"All|*.*", u"", name));
       },
       [](HWND dialog) {
         PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZephraForm& main = OpenWindow(0);
    TZephraForm* other = ShowPage(2, {skNormal, false, 0});
    ASSERT_NE(other, nullptr);
    Pump(50);
    TVoObject* where = main.GetVoObjectFromName(u"Where");
    TVoObject* onOther = other->GetVoObjectFromName(u"OnOther");
    ASSERT_NE(where, nullptr);
    ASSERT_NE(onOther, nullptr);

    int ticks = 0;  // proof that timers ran inside the loop
    uint32_t ticker = ui::StartTimer(10, [&] { ++ticks; });
    main.GoToPage(1);
    other->CloseSoon();
    std::atomic<bool> answered{false};
    std::thread user([&] {
      HWND window = WaitForWindow(self, c.windowClass);
      if (!window) return;
      Sleep(300);  // the 10 ms timers fall due many times over
      c.answer(window);
      answered = true;
    });
    c.open(main);
    user.join();
    const int ticksInside = ticks;
    ui::StopTimer(ticker);
    ASSERT_TRUE(answered.load()) << "the loop's window never came";
    EXPECT_GT(ticksInside, 0);  // nothing else pumps before the loop
    EXPECT_EQ(NestedLoopDepth(), 0);

    // Nothing was freed inside: the main page is the old one, the closed
    // window keeps its tree.
    EXPECT_EQ(main.FormIndex, 0);
    EXPECT_EQ(main.GetVoObjectFromName(u"Where"), where);
    EXPECT_EQ(Props<TVoSimpleTextProps>(main, u"Where").Caption, c.marked ? u"marked" : u"");
    EXPECT_TRUE(other->CloseEvented);
    ASSERT_TRUE(IsLiveZephraForm(other));
    ASSERT_EQ(other->PagePanel().Objects.size(), 1u);
    EXPECT_EQ(other->PagePanel().Objects[0].get(), onOther);

    // The program's loop carries both out.
    EXPECT_TRUE(PumpUntil([&] { return main.FormIndex == 1 && !IsLiveZephraForm(other); }));
    EXPECT_EQ(main.GetVoObjectFromName(u"Where"), nullptr);
    EXPECT_NE(main.GetVoObjectFromName(u"OnP1"), nullptr);
    DestroyAllZephraForms();
    Pump(20);
  }
}

}  // namespace
}  // namespace kv::test
