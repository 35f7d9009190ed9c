/*
 * Owns the process's top-level windows during start-up. The constructor registers two window
 * classes: one whose procedure ends the message loop when its window is destroyed, and a plain one
 * for the tiny start window. The designer and the player both create their main window from the
 * first class. The web server instead builds a TWebMainForm and adopts its handle as main_. The
 * destructor tears down the start window, the web form and any main window still alive, then
 * unregisters both classes.
 */
#include "win32/Win32StartupHost.h"

#include "win32/WebMainForm.h"
#include "win32/Win32Platform.h"
#include "win32/ui/MessageLoop.h"

namespace kv {
namespace {

constexpr wchar_t kMainClass[] = L"KestrovaMainWindow";
constexpr wchar_t kStartClass[] = L"KestrovaStartWindow";

}  // namespace

Win32StartupHost::Win32StartupHost(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // COLOR_BTNFACE + 1 is the standard way to give a system colour as a class brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainClass;
  RegisterClassExW(&wc);
  // The same structure is reused for the second class, with default processing and no icon, so
  // destroying the start window never posts a quit.
  wc.lpfnWndProc = DefWindowProcW;
  wc.hIcon = nullptr;
  wc.lpszClassName = kStartClass;
  RegisterClassExW(&wc);
}

Win32StartupHost::~Win32StartupHost() {
  ReleaseStartWindow();
  web_.reset();
  // IsWindow skips a handle whose window is already gone.
  if (main_ && IsWindow(main_)) DestroyWindow(main_);
  UnregisterClassW(kMainClass, instance_);
  UnregisterClassW(kStartClass, instance_);
}

// The main window of the process: the message loop ends when it is destroyed.
LRESULT CALLBACK Win32StartupHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32StartupHost::CreateMainWindow(StringView title, bool show) {
  main_ = CreateWindowExW(WS_EX_APPWINDOW, kMainClass, W(title).c_str(), WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance_, nullptr);
  if (!main_) return false;
  if (show) {
    ShowWindow(main_, SW_SHOWNORMAL);
    UpdateWindow(main_);
  }
  return true;
}

bool Win32StartupHost::CreateDesignerWindows() {
  return CreateMainWindow(kDesignerTitle, true);
}

void Win32StartupHost::ShowStartWindow() {
  // Only one start window exists at a time; further calls do nothing until it is released.
  if (start_) return;
  // A 1-by-1 tool window placed off-screen at x = -20, shown without taking activation.
  start_ = CreateWindowExW(WS_EX_TOOLWINDOW, kStartClass, L"", WS_POPUP, -20, 0, 1, 1, nullptr, nullptr,
                           instance_, nullptr);
  if (start_) ShowWindow(start_, SW_SHOWNOACTIVATE);
}

void Win32StartupHost::ReleaseStartWindow() {
  if (start_) DestroyWindow(start_);
  start_ = nullptr;
}

bool Win32StartupHost::CreatePlayerWindow(StringView title, bool show) {
  return CreateMainWindow(title, show);
}

bool Win32StartupHost::CreateWebServerWindow(StringView title) {
  // On failure the partly built form is dropped and main_ keeps its previous value.
  web_ = std::make_unique<TWebMainForm>(instance_);
  if (!web_->Create(title)) {
    web_.reset();
    return false;
  }
  main_ = web_->Handle();
  return true;
}

int Win32StartupHost::RunMessageLoop() {
  int code = ui::RunMessageLoop();
  // main_ is cleared so the destructor does not act on the handle after the loop has ended.
  main_ = nullptr;
  return code;
}

}  // namespace kv
