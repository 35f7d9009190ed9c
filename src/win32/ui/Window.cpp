/*
 * Maps each window handle of the thread to its Window object and routes every message through
 * StaticProc. StaticProc finds the object, or claims the one whose Create is under way, counts the
 * dispatch depth and calls Dispatch inside Guarded. Dispatch reflects a parent's notifications to
 * the child's object, skips frame painting for frameless children and holds fonts. On WM_NCDESTROY
 * it clears the object's state; every other message goes on to HandleMessage. Destroy during a
 * dispatch hides the window, parks it and queues a strong reference; when the outermost dispatch
 * returns, StaticProc destroys the queued windows and deletes retired GDI objects.
 */
#include "win32/ui/Window.h"

#include <commctrl.h>

#include <unordered_map>
#include <vector>

#include "base/Guarded.h"
#include "win32/ui/Gdi.h"

namespace kv::ui {
namespace {

constexpr wchar_t kWindowClass[] = L"KestrovaWindow";
constexpr wchar_t kParkingClass[] = L"KestrovaParking";

// All of this is per thread: windows belong to the thread that made them.
thread_local std::unordered_map<HWND, Window*> t_windows;
// Set by Create only around CreateWindowExW; the first message for a handle with no object claims
// it.
thread_local Window* t_creating = nullptr;
// Counts nested StaticProc calls on this thread; deferred destruction and GDI cleanup wait until
// it is back at 0.
thread_local int t_depth = 0;
// Strong references that keep deferred windows' objects alive until their windows are destroyed.
thread_local std::vector<std::shared_ptr<Window>> t_deferred;
thread_local HWND t_parking = nullptr;
thread_local uint64_t t_creations = 0;  // Window::CreationOrder

void RegisterClassOnce(const wchar_t* name, WNDPROC proc, UINT style, bool& done) {
  // The flag is set whatever RegisterClassExW answers, so each class is registered at most once
  // per process.
  if (done) return;
  done = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}
bool g_windowClass = false, g_parkingClass = false;

// Which window a notification sent to a parent is about.
HWND NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lParam);  // nullptr for menus and accelerators
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
      // wParam is the control id, which is 0 for menu items, so only controls yield a window.
      return lParam && wParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLORBTN: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: case WM_HSCROLL: case WM_VSCROLL:
      return reinterpret_cast<HWND>(lParam);
    default:
      return nullptr;
  }
}

bool WithoutFrame(HWND hwnd) {
  if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return false;
  RECT window, client;
  if (!GetWindowRect(hwnd, &window) || !GetClientRect(hwnd, &client)) return false;
  // The client rectangle starts at 0,0, so equal sizes mean no border, caption or scroll bar, as
  // with a 120x30 window whose client area is 120x30.
  return window.right - window.left == client.right && window.bottom - window.top == client.bottom;
}

void FlushDeferred() {
  // Destroying may dispatch further messages (and defer nothing, depth 0).
  while (!t_deferred.empty()) {
    // Swapping out the queue first means windows deferred while this batch is destroyed land in a
    // new batch; the loop runs until none are left.
    std::vector<std::shared_ptr<Window>> batch;
    batch.swap(t_deferred);
    for (auto& w : batch)
      if (w->Handle()) DestroyWindow(w->Handle());
  }
}

}  // namespace

HWND ParkingWindow() {
  // Made again if it was destroyed; its class uses DefWindowProcW, so no object is attached to it.
  if (!t_parking || !IsWindow(t_parking)) {
    RegisterClassOnce(kParkingClass, DefWindowProcW, 0, g_parkingClass);
    t_parking = CreateWindowExW(WS_EX_TOOLWINDOW, kParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  }
  return t_parking;
}

Window::~Window() {
  // The owner let go: the window goes with its object.
  if (hwnd_) {
    HWND h = hwnd_;
    // Detaching first restores a control's own procedure and drops the map entry, so the messages
    // DestroyWindow sends do not reach this half-destroyed object.
    Detach();
    DestroyWindow(h);
  }
  ReleaseFonts();
}

void Window::TakeFont(UINT message, WPARAM wParam) {
  // WM_SETFONT fills font_ and DTM_SETMCFONT fills calendarFont_; the new font is held before the
  // old is released, and the same font again returns early, leaving its hold as it was.
  HFONT& slot = message == WM_SETFONT ? font_ : calendarFont_;
  HFONT font = reinterpret_cast<HFONT>(wParam);
  if (font == slot) return;
  HoldFont(font);
  ReleaseFont(slot);
  slot = font;
}

void Window::ReleaseFonts() noexcept {
  ReleaseFont(font_);
  ReleaseFont(calendarFont_);
  font_ = calendarFont_ = nullptr;
}

Window* Window::FromHandle(HWND hwnd) {
  auto it = t_windows.find(hwnd);
  return it == t_windows.end() ? nullptr : it->second;
}

Window* Window::Owning(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (Window* w = FromHandle(h)) return w;
    // A window without WS_CHILD is top-level, and GetParent would answer its owner, so the walk
    // stops there.
    if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

int Window::DispatchDepth() { return t_depth; }

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  t_windows[hwnd] = this;
  // Each attach takes the next rank; a window claimed during creation gets its rank then, before
  // its children.
  order_ = ++t_creations;
}

void Window::Detach() {
  if (!hwnd_) return;
  // A subclassed control gets its own procedure back and carries on without ours.
  if (original_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  t_windows.erase(hwnd_);
  hwnd_ = nullptr;
}

bool Window::Create(DWORD exStyle, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menuOrId) {
  RegisterClassOnce(kWindowClass, &StaticProc, CS_DBLCLKS, g_windowClass);
  // Messages sent during CreateWindowExW reach StaticProc, which attaches this object on the first
  // of them.
  t_creating = this;
  HWND h = CreateWindowExW(exStyle, kWindowClass, text, style, x, y, width, height, parent, menuOrId,
                           GetModuleHandleW(nullptr), nullptr);
  t_creating = nullptr;
  if (!h) return false;
  if (!hwnd_) Attach(h);  // no message reached us during creation
  return true;
}

bool Window::CreateControl(const wchar_t* className, DWORD exStyle, const wchar_t* text, DWORD style, int x,
                           int y, int width, int height, HWND parent) {
  HWND h = CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  if (!h) return false;
  Attach(h);
  // Subclassed only after creation: messages sent during CreateWindowExW went to the control's own
  // procedure alone.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticProc)));
  return true;
}

void Window::Destroy() {
  if (!hwnd_) return;
  // At depth 0 no handler of this thread is running, so the window can go at once.
  if (t_depth == 0) {
    DestroyWindow(hwnd_);
    return;
  }
  ShowWindow(hwnd_, SW_HIDE);
  // Moving a child under the hidden parking window takes it out of its old parent's tree while it
  // waits.
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) SetParent(hwnd_, ParkingWindow());
  // Only an object owned by a shared_ptr is queued; otherwise the window is just hidden and
  // parked.
  if (auto self = weak_from_this().lock()) t_deferred.push_back(std::move(self));
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefProc(message, wParam, lParam);
}

LRESULT Window::DefProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd_) return 0;
  if (original_) return CallWindowProcW(original_, hwnd_, message, wParam, lParam);
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Window::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reflection: the child's object answers for its own notifications.
  if (HWND child = NotifyingChild(message, wParam, lParam)) {
    if (Window* c = FromHandle(child); c && c != this) {
      // Holds the child object alive while its OnReflected runs.
      auto keep = c->weak_from_this().lock();
      LRESULT result = 0;
      if (c->OnReflected(message, wParam, lParam, result)) return result;
    }
  }
  // A child window whose client area is the whole window has no frame or
  // scroll bar to draw: the default frame painting (a window DC and its
  // visible region for each control) is skipped.
  if (message == WM_NCPAINT && WithoutFrame(hwnd)) return 0;
  if (message == WM_SETFONT) TakeFont(message, wParam);
  if (message == DTM_SETMCFONT) {
    // A class message: the same number means something else to other classes.
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    if (lstrcmpiW(cls, DATETIMEPICK_CLASSW) == 0) TakeFont(message, wParam);
  }
  if (message == WM_NCDESTROY) {
    // The window's own procedure runs first, while the handle is still valid; then the object
    // forgets the handle, releases its fonts and hears OnDestroyed.
    WNDPROC original = original_;
    LRESULT r = original ? CallWindowProcW(original, hwnd, message, wParam, lParam)
                         : DefWindowProcW(hwnd, message, wParam, lParam);
    original_ = nullptr;  // the handle is gone: nothing to restore
    t_windows.erase(hwnd);
    hwnd_ = nullptr;
    ReleaseFonts();
    OnDestroyed();
    return r;
  }
  return HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Window::StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Window* w = FromHandle(hwnd);
  // A handle with no object while a Create is under way is that window's first message.
  if (!w && t_creating) {
    w = t_creating;
    t_creating = nullptr;
    Guarded("window procedure", [&] { w->Attach(hwnd); });
  }
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Keeps the object alive until Dispatch returns, even if a handler releases its owner's
  // reference.
  std::shared_ptr<Window> keep = w->weak_from_this().lock();
  ++t_depth;
  LRESULT result = Guarded("window procedure", [&] { return w->Dispatch(hwnd, message, wParam, lParam); });
  --t_depth;
  // Only the outermost dispatch cleans up, so no handler further up the stack sees its window or
  // brushes vanish.
  if (t_depth == 0) {
    if (!t_deferred.empty()) Guarded("window procedure", [] { FlushDeferred(); });
    // No handler runs now: brushes and fonts pushed out of the caches go.
    DeleteRetiredGdiObjects();
  }
  return result;
}

}  // namespace kv::ui
