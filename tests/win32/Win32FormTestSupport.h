// Helpers of the tests of the Windows runtime: forms made in memory (as in
// the portable form tests) opened in real windows with the Windows views,
// message boxes recorded, and the message queue pumped for a while.
#pragma once
#include <windows.h>

#include "player/FormTestSupport.h"
#include "win32/Win32Runtime.h"
#include "win32/ui/MessageLoop.h"
#include "win32/views/ObjectView.h"

namespace kv::test {

class Win32FormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    DiscardQuit();
  }
  void TearDown() override {
    FormTest::TearDown();
    ui::PumpWaitingMessages();
    DiscardQuit();
    SetObjectViewFactory(nullptr);
    SetFormWindowFactory(nullptr);
    SetLoginDialog(nullptr);
  }
  // The forms are built headless (their records as written); the windows
  // and views of the Windows runtime take over from here on.
  TZephraForm& OpenWindow(int index = 0) {
    InstallWin32Runtime();
    TZephraForm& form = OpenMain(index);
    Pump(50);
    return form;
  }
  // A test that closes its main window ends the application the way the
  // program does: a quit message waits in the queue. Left there, it keeps
  // every later pump from reaching the timers (the quit message comes
  // before WM_TIMER, and the pump posts it again for the outer loop), so
  // no later form would get its after-show work. Each test starts and
  // ends without it.
  static void DiscardQuit() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // Runs the message loop's work for about ms milliseconds.
  static void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    do {
      ui::PumpWaitingMessages();
      Sleep(5);
    } while (GetTickCount() - start < ms);
  }
  // Pumps until done() or the time is up; answers done().
  template <class F>
  static bool PumpUntil(F done, DWORD ms = 3000) {
    DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
      ui::PumpWaitingMessages();
      Sleep(5);
    }
    return done();
  }
  static views::ObjectView& ViewOf(TZephraForm& form, StringView name) {
    TVoObject* o = form.GetVoObjectFromName(name);
    if (!o) throw std::runtime_error("no object " + ToUtf8(name));
    views::ObjectView* v = views::ObjectView::Of(*o);
    if (!v) throw std::runtime_error("no view of " + ToUtf8(name));
    return *v;
  }
  static views::ObjectView& PageView(TZephraForm& form) {
    views::ObjectView* v = views::ObjectView::Of(form.PagePanel());
    if (!v) throw std::runtime_error("no view of the page panel");
    return *v;
  }
  static HWND HandleOf(TZephraForm& form, StringView name) { return ViewOf(form, name).Handle(); }
  static HWND FrameOf(TZephraForm& form) { return reinterpret_cast<HWND>(form.Window().NativeHandle()); }
  // Bounds of a window in its parent's client coordinates.
  static RECT PlacedRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  static std::wstring TextOf(HWND hwnd) {
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return buf;
  }
  static std::wstring ClassOf(HWND hwnd) {
    wchar_t buf[64] = {};
    GetClassNameW(hwnd, buf, 64);
    return buf;
  }
};

inline void Place(TVoObject& o, int32_t left, int32_t top, int32_t width, int32_t height) {
  o.Left = left;
  o.Top = top;
  o.Width = width;
  o.Height = height;
}

}  // namespace kv::test
