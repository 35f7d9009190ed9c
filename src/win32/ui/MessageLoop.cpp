/*
 * Runs the thread's message loops and the keyboard navigation our windows share. Each loop passes
 * every message through Translate. Translate calls PreTranslateMessage, which gives the key to the
 * top-level window's PreviewKey first. Tab, Enter, Escape and the arrow keys then move the focus,
 * click default or cancel buttons, or step through radio groups, in the creation order of our own
 * windows. RunModalLoop disables the thread's other windows while it checks done. GDI objects
 * retired from the caches are deleted only between messages.
 */
#include "win32/ui/MessageLoop.h"

#include <algorithm>
#include <vector>

#include "base/Guarded.h"
#include "platform/NestedLoop.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/Window.h"

namespace kv::ui {
namespace {

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The descendants of root that are ours, in the order they were made
// (Window::CreationOrder: parents before their children, a form's objects
// in their order).
BOOL CALLBACK CollectOwn(HWND h, LPARAM p) noexcept {
  return Guarded("window enumeration", [&]() -> BOOL {
    if (Window::FromHandle(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, FALSE);
}

bool MadeEarlier(HWND a, HWND b) {
  return Window::FromHandle(a)->CreationOrder() < Window::FromHandle(b)->CreationOrder();
}

std::vector<HWND> OwnDescendants(HWND root) {
  std::vector<HWND> out;
  EnumChildWindows(root, CollectOwn, reinterpret_cast<LPARAM>(&out));
  std::stable_sort(out.begin(), out.end(), MadeEarlier);
  return out;
}

bool MoveTab(HWND root, HWND focus, bool back) {
  std::vector<HWND> stops;
  for (HWND h : OwnDescendants(root)) {
    if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP)) continue;
    // A hidden or disabled container hides its controls too.
    bool usable = true;
    for (HWND p = h; p && p != root; p = GetParent(p))
      if (!Usable(p)) usable = false;
    if (usable) stops.push_back(h);
  }
  if (stops.empty()) return false;
  int at = -1;
  // Climbs from the focused window to find its stop, so focus inside a child of a stop still
  // counts as that stop.
  for (HWND f = focus; f && at < 0 && f != root; f = GetParent(f))
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i] == f) at = static_cast<int>(i);
  int n = static_cast<int>(stops.size());
  // Wraps around: with 3 stops and the focus on the last (at 2), forward gives 0 and back gives (2
  // + 2) % 3 = 1. With no stop focused, forward takes the first stop and back the last.
  int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
  HWND target = stops[static_cast<size_t>(next)];
  SetFocus(target);
  wchar_t cls[16] = {};
  GetClassNameW(target, cls, 16);
  // Moving into an edit with Tab selects all its text.
  if (lstrcmpiW(cls, L"Edit") == 0) SendMessageW(target, EM_SETSEL, 0, -1);
  return true;
}

Window* FindButton(HWND root, bool isDefault) {
  for (HWND h : OwnDescendants(root)) {
    Window* w = Window::FromHandle(h);
    if (w && (isDefault ? w->IsDefaultButton() : w->IsCancelButton()) && IsWindowVisible(h) &&
        IsWindowEnabled(h))
      return w;
  }
  return nullptr;
}

bool MoveRadio(Window* radio, bool back) {
  HWND parent = GetParent(radio->Handle());
  std::vector<Window*> group;
  // The group is every visible, enabled radio button that shares radio's parent.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    Window* w = Window::FromHandle(c);
    if (w && w->IsRadioButton() && Usable(c)) group.push_back(w);
  }
  std::stable_sort(group.begin(), group.end(),
                   [](const Window* a, const Window* b) { return a->CreationOrder() < b->CreationOrder(); });
  if (group.size() < 2) return false;
  size_t at = 0;
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i] == radio) at = i;
  // Cycles: with 3 radios and the first one focused, back gives (0 + 2) % 3 = 2.
  size_t next = back ? (at + group.size() - 1) % group.size() : (at + 1) % group.size();
  Window* target = group[next];
  SetFocus(target->Handle());
  target->PerformClick();
  return true;
}

}  // namespace

bool PreTranslateMessage(MSG& msg) {
  if (!msg.hwnd || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_SYSKEYDOWN))
    return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  Window* top = root ? Window::FromHandle(root) : nullptr;
  if (!top) return false;
  {
    // When the window is owned by a shared_ptr, keep holds it until PreviewKey returns, even if it
    // is released inside the call.
    auto keep = top->weak_from_this().lock();
    if (top->PreviewKey(msg)) return true;
  }
  // Only key presses navigate; IsWindow catches a root that PreviewKey destroyed.
  if (msg.message != WM_KEYDOWN || !IsWindow(root)) return false;
  if (GetKeyState(VK_MENU) < 0) return false;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  Window* focused = Window::Owning(msg.hwnd);
  // A control marked as deciding for itself (a grid, an edit in the middle
  // of a record) gets these keys when it asks for them.
  if ((msg.wParam == VK_TAB || msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
      GetPropW(msg.hwnd, kDialogKeysProperty)) {
    LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    // DLGC_WANTALLKEYS leaves all three keys to the control; DLGC_WANTTAB leaves it only Tab.
    if ((code & DLGC_WANTALLKEYS) || (msg.wParam == VK_TAB && (code & DLGC_WANTTAB))) return false;
  }
  switch (msg.wParam) {
    case VK_TAB:
      if (ctrl) return false;
      return MoveTab(root, msg.hwnd, GetKeyState(VK_SHIFT) < 0);
    case VK_RETURN: {
      if (focused && focused->Handle() != root) {
        LONG_PTR style = GetWindowLongPtrW(focused->Handle(), GWL_STYLE);
        wchar_t cls[16] = {};
        GetClassNameW(focused->Handle(), cls, 16);
        if (lstrcmpiW(cls, L"Edit") == 0 && (style & ES_WANTRETURN)) return false;  // a memo's new line
        if (lstrcmpiW(cls, L"Button") == 0 && !focused->IsRadioButton() &&
            (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
          auto keep = focused->weak_from_this().lock();
          focused->PerformClick();
          return true;
        }
      }
      Window* b = FindButton(root, true);
      if (!b) return false;
      auto keep = b->weak_from_this().lock();
      b->PerformClick();
      return true;
    }
    case VK_ESCAPE: {
      Window* b = FindButton(root, false);
      if (!b) return false;
      auto keep = b->weak_from_this().lock();
      b->PerformClick();
      return true;
    }
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      if (focused && focused->IsRadioButton()) {
        auto keep = focused->weak_from_this().lock();
        return MoveRadio(focused, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      }
      return false;
    default:
      return false;
  }
}

static bool Translate(MSG& msg) {
  // A failed navigation key is consumed: it does not reach the control.
  return Guarded("keyboard navigation", [&] { return PreTranslateMessage(msg); }, true);
}

int RunMessageLoop() {
  MSG msg;
  BOOL r;
  while ((r = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (r == -1) return 1;
    // Between messages nothing is being dispatched, so objects retired from the GDI caches can be
    // deleted here.
    DeleteRetiredGdiObjects();
    if (Translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

namespace {

struct ModalContext {
  HWND window;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOthers(HWND h, LPARAM p) noexcept {
  return Guarded("window enumeration", [&]() -> BOOL {
    auto* c = reinterpret_cast<ModalContext*>(p);
    // Only enabled, visible windows other than the dialog and those it owns are touched, so the
    // loop re-enables exactly what it disabled.
    if (h != c->window && IsWindowEnabled(h) && IsWindowVisible(h) && GetWindow(h, GW_OWNER) != c->window) {
      c->disabled.push_back(h);  // first: a window left disabled would never be enabled again
      EnableWindow(h, FALSE);
    }
    return TRUE;
  }, FALSE);
}

}  // namespace

bool RunModalLoop(HWND window, const std::function<bool()>& done) {
  NestedLoopGuard loop(reinterpret_cast<intptr_t>(window));
  ModalContext ctx{window, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&ctx));
  bool quit = false;
  MSG msg;
  // done is checked before each wait, so whatever makes it true without a message of this thread
  // must post one (DialogFrame::Wake). Destroying the window also ends the loop.
  while (IsWindow(window) && !Guarded("modal loop", done, true)) {
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    if (r == 0) {
      quit = true;
      break;
    }
    if (r == -1) break;
    if (Translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  for (HWND h : ctx.disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // WM_QUIT was consumed here, so it is posted again for the outer loop to end too; the false
  // return tells the caller the program is quitting.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return !quit;
}

void PumpWaitingMessages() {
  // Deletion is skipped when called from inside a message handler, where a retired object may
  // still be in use.
  if (Window::DispatchDepth() == 0) DeleteRetiredGdiObjects();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Re-posts the quit for the outer loop and leaves the rest of the queue unread.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (Translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace kv::ui
