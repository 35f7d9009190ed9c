/*
 * Runs the window of a web application's server. Create starts the server on all interfaces before
 * any window exists, then shows a small centred window, adds a tray icon whose balloon tells the
 * port, and starts a 100 ms timer that fires once to minimize and hide the window. A right click
 * on the icon opens a menu whose Shut Down item destroys the window; WM_DESTROY removes the icon,
 * stops the server and posts the quit message. The window procedure reaches the object through the
 * window's user data, stored at WM_NCCREATE.
 */
#include "win32/WebMainForm.h"

#include <shellapi.h>

#include "base/Guarded.h"
#include "platform/NestedLoop.h"
#include "web/WebApplication.h"
#include "win32/Win32Platform.h"

namespace kv {
namespace {

constexpr wchar_t kClass[] = L"KestrovaWebMainForm";
constexpr UINT kTrayMessage = WM_APP + 17;
constexpr UINT kTimer1 = 1;
constexpr UINT kShutDownCommand = 100;
constexpr int kClientWidth = 354, kClientHeight = 73;

// Copies at most size - 1 characters and always terminates; a 128-character field takes at most
// 127.
void CopyText(wchar_t* dest, size_t size, const std::wstring& text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  text.copy(dest, n);
  dest[n] = 0;
}

}  // namespace

TWebMainForm::TWebMainForm(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
}

// Destroying the window first runs WM_DESTROY's cleanup; the later calls cover a window that was
// never created.
TWebMainForm::~TWebMainForm() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  RemoveTrayIcon();
  if (server_) server_->Stop();
  UnregisterClassW(kClass, instance_);
}

int TWebMainForm::Port() const { return server_ ? server_->Port() : 0; }

// On a failed bind the server is dropped, so Port answers 0 and no window or tray icon is made.
bool TWebMainForm::Create(StringView title) {
  web::InstallWebRuntimeWindows();
  web::WebServerOptions options = web::ProjectServerOptions();
  options.bind = "0.0.0.0";
  server_ = std::make_unique<web::WebServer>(options);
  std::string error;
  if (!server_->Start(error)) {
    server_.reset();
    return false;
  }
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r{0, 0, kClientWidth, kClientHeight};
  // Grows the 354 x 73 client area to the outer size of a window with this style, which is then
  // centred on the screen.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  // this travels as the creation parameter, read back at WM_NCCREATE.
  hwnd_ = CreateWindowExW(0, kClass, W(title).c_str(), style, x, y, w, h, nullptr, nullptr, instance_, this);
  if (!hwnd_) return false;

  NOTIFYICONDATAW tray{};
  tray.cbSize = sizeof tray;
  tray.hWnd = hwnd_;
  tray.uID = 1;
  // NIF_INFO shows the balloon as soon as the icon is added.
  tray.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
  tray.uCallbackMessage = kTrayMessage;
  tray.hIcon = LoadIconW(instance_, L"MAINICON");
  if (!tray.hIcon) tray.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  const std::wstring caption = W(title);
  CopyText(tray.szTip, ARRAYSIZE(tray.szTip), caption);
  CopyText(tray.szInfoTitle, ARRAYSIZE(tray.szInfoTitle), caption);
  CopyText(tray.szInfo, ARRAYSIZE(tray.szInfo),
           L"The application server started, listening on port: " + std::to_wstring(Port()));
  tray.dwInfoFlags = NIIF_INFO;
  trayAdded_ = Shell_NotifyIconW(NIM_ADD, &tray) != FALSE;

  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  // Hiding waits for this timer, so the window shows briefly first.
  SetTimer(hwnd_, kTimer1, 100, nullptr);
  return true;
}

void TWebMainForm::RemoveTrayIcon() {
  if (!trayAdded_ || !hwnd_) return;
  NOTIFYICONDATAW tray{};
  tray.cbSize = sizeof tray;
  tray.hWnd = hwnd_;
  tray.uID = 1;
  Shell_NotifyIconW(NIM_DELETE, &tray);
  trayAdded_ = false;
}

void TWebMainForm::Timer1Timer() {
  // Killed on the first tick, so the timer acts once.
  KillTimer(hwnd_, kTimer1);
  // Minimized, the window hides: only the tray icon remains.
  ShowWindow(hwnd_, SW_MINIMIZE);
  ShowWindow(hwnd_, SW_HIDE);
}

void TWebMainForm::Shutdown1Click() { DestroyWindow(hwnd_); }

void TWebMainForm::ShowTrayMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AppendMenuW(menu, MF_STRING, kShutDownCommand, L"Shut Down...");
  POINT p;
  GetCursorPos(&p);
  // The window must be foreground for the menu to close when the user clicks elsewhere.
  SetForegroundWindow(hwnd_);
  UINT command = 0;
  {
    NestedLoopGuard loop;
    // TPM_RETURNCMD returns the chosen item instead of posting WM_COMMAND; 0 means nothing was
    // chosen.
    command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, hwnd_, nullptr);
  }
  DestroyMenu(menu);
  if (command == kShutDownCommand) Shutdown1Click();
}

LRESULT TWebMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimer1) Timer1Timer();
      return 0;
    case WM_SIZE:
      // A user minimizing the window also hides it.
      if (wParam == SIZE_MINIMIZED) ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case kTrayMessage:
      // For the tray callback, the low word of lParam carries the mouse or keyboard message.
      if (LOWORD(lParam) == WM_RBUTTONUP || LOWORD(lParam) == WM_CONTEXTMENU) ShowTrayMenu();
      return 0;  // a double click does nothing
    case WM_COMMAND:
      if (LOWORD(wParam) == kShutDownCommand) Shutdown1Click();
      return 0;
    case WM_DESTROY:
      RemoveTrayIcon();
      if (server_) server_->Stop();  // the sessions end and the port is free again
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

LRESULT CALLBACK TWebMainForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  TWebMainForm* self;
  // Messages before WM_NCCREATE find no pointer and go to DefWindowProcW; hwnd_ is set here so
  // Handle can use it before CreateWindowExW returns.
  if (message == WM_NCCREATE) {
    self = static_cast<TWebMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<TWebMainForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    // Nothing unwinds through the window procedure.
    ReportCaughtException("web server window");
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace kv
