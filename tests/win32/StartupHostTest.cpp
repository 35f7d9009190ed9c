// The windows of the start-up: created, shown, and the loop ends when the
// main window closes.
#include <windows.h>

#include <gtest/gtest.h>

#include "win32/Win32Platform.h"
#include "win32/Win32StartupHost.h"

namespace kv {
namespace {

// The buffer starts zeroed, so a failed read gives an empty caption; titles longer than 255
// characters come back cut short.
std::wstring Caption(HWND hwnd) {
  wchar_t buf[256] = {};
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

TEST(StartupHostTest, DesignerWindowOpensAndClosesTheLoop) {
  Win32StartupHost host(GetModuleHandleW(nullptr));
  ASSERT_TRUE(host.CreateDesignerWindows());
  HWND main = host.MainWindow();
  ASSERT_TRUE(IsWindow(main));
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(Caption(main), L"Merrowin Kestrova");
  // The close is posted, not sent, so it is handled inside RunMessageLoop, which must then end
  // with 0 and leave the window destroyed.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(host.RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(main));
}

TEST(StartupHostTest, PlayerWindowsFollowTheStartSteps) {
  Win32StartupHost host(GetModuleHandleW(nullptr));
  host.ShowStartWindow();
  HWND found = nullptr;
  // The start window is found among this thread's windows as the visible 1 x 1 window at x = -20;
  // returning FALSE stops the search at the first match.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        RECT r;
        GetWindowRect(hwnd, &r);
        if (IsWindowVisible(hwnd) && r.left == -20 && r.right - r.left == 1 && r.bottom - r.top == 1) {
          *reinterpret_cast<HWND*>(param) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found, nullptr);
  host.ReleaseStartWindow();
  EXPECT_FALSE(IsWindow(found));

  ASSERT_TRUE(host.CreatePlayerWindow(u"My Application", false));
  HWND main = host.MainWindow();
  EXPECT_EQ(Caption(main), L"My Application");
  EXPECT_FALSE(IsWindowVisible(main));
  // The window is destroyed directly, with no WM_CLOSE, and the loop is still expected to end with
  // 0.
  DestroyWindow(main);
  EXPECT_EQ(host.RunMessageLoop(), 0);
}

}  // namespace
}  // namespace kv
