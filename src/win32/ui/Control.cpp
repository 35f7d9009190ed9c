/*
 * Gives native controls and windowless items tooltips, cursors and mouse routing, using one
 * tooltip window per thread. Control turns mouse messages into its InputHandler's enter, move,
 * down, up, click and leave calls. After each call it checks whether the handler let go of Input
 * or of the window. Container keeps plain pointers to its items, paints them off screen in list
 * order, hit-tests them in reverse and sends mouse messages to the item under the pointer, or to
 * the pressed item while it holds capture. Items and their container clear each other's links on
 * removal or destruction.
 */
#include "win32/ui/Control.h"

#include "win32/ui/Gdi.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace kv::ui {
namespace {

// Per thread, since a window belongs to the thread that created it.
thread_local HWND t_tooltip = nullptr;

HWND Tooltip() {
  // Made again if the earlier tooltip window was destroyed.
  if (!t_tooltip || !IsWindow(t_tooltip)) {
    t_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ParkingWindow(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // A maximum width lets long tips wrap onto several lines.
    if (t_tooltip) SendMessageW(t_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  return t_tooltip;
}

// ti is taken by value because its text pointer is set on this copy. The old tool is always
// deleted first, so a new hint replaces it and an empty one only removes it.
void SetTool(TOOLINFOW ti, const std::wstring& hint) {
  HWND tip = Tooltip();
  if (!tip) return;
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (hint.empty()) return;
  std::wstring text = hint;
  // The part after "|" is the long hint of the status line: the tip shows
  // the short part.
  if (size_t bar = text.find(L'|'); bar != std::wstring::npos) text.resize(bar);
  // Example: "Save|Writes the file" shows "Save"; "|only long" leaves nothing, so no tool is
  // added.
  if (text.empty()) return;
  ti.lpszText = text.data();
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Left and every other message give 0, right gives 1, middle gives 2.
int ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return 1;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return 2;
    default: return 0;
  }
}

}  // namespace

// Codes not listed give nullptr; several pairs of codes share one system cursor.
HCURSOR CursorOf(int16_t cursor) {
  LPCWSTR id = nullptr;
  switch (cursor) {
    case -2: id = IDC_ARROW; break;
    case -3: id = IDC_CROSS; break;
    case -4: id = IDC_IBEAM; break;
    case -6: id = IDC_SIZENESW; break;
    case -7: case -15: id = IDC_SIZENS; break;
    case -8: id = IDC_SIZENWSE; break;
    case -9: case -14: id = IDC_SIZEWE; break;
    case -10: id = IDC_UPARROW; break;
    case -11: case -17: id = IDC_WAIT; break;
    case -13: case -18: id = IDC_NO; break;
    case -19: id = IDC_APPSTARTING; break;
    case -20: id = IDC_HELP; break;
    case -21: id = IDC_HAND; break;
    case -22: id = IDC_SIZEALL; break;
    default: return nullptr;
  }
  return LoadCursorW(nullptr, id);
}

void SetWindowHint(HWND window, const std::wstring& hint) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // With TTF_IDISHWND the tool is the window itself, registered on its parent; a window without a
  // parent registers on itself.
  ti.hwnd = GetParent(window) ? GetParent(window) : window;
  ti.uId = reinterpret_cast<UINT_PTR>(window);
  SetTool(ti, hint);
}

// id tells apart the rectangles of one container; windowless items use their own address.
void SetRectHint(HWND container, UINT_PTR id, const RECT& rect, const std::wstring& hint) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = container;
  ti.uId = id;
  ti.rect = rect;
  SetTool(ti, hint);
}

void RemoveHints(HWND window) { SetWindowHint(window, {}); }

void Control::SetHint(const std::wstring& hint) {
  if (Handle()) SetWindowHint(Handle(), hint);
}

// TrackMouseEvent asks for one WM_MOUSELEAVE; hovering_ blocks further enters until Standard
// clears it on that leave.
void Control::MouseEnterOnce() {
  if (hovering_) return;
  hovering_ = true;
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
  TrackMouseEvent(&tme);
  if (Input) Input->MouseEnter();
}

// Returns true when the message is consumed or the control went away, so Standard skips DefProc.
bool Control::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Input) return false;
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  // A handler may release the view (Input goes) or the window.
  auto gone = [this] { return !Input || !Handle() || !IsWindowVisible(Handle()); };
  switch (message) {
    case WM_MOUSEMOVE:
      MouseEnterOnce();
      // The enter handler may already have let go of Input or the window.
      if (!Input || !Handle()) return true;
      // Drag is true only when the left button alone is held: left plus right gives false.
      Input->MouseMove((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON, x, y);
      // Moves still go on to DefProc.
      return false;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      // pressed_ tracks only the left button, so only a left press and release in this control
      // make a click.
      if (message == WM_LBUTTONDOWN) pressed_ = true;
      Input->MouseDown(ButtonOf(message), x, y);
      return !Input || !Handle();
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
      bool click = message == WM_LBUTTONUP && pressed_ && ClickOnRelease;
      if (message == WM_LBUTTONUP) pressed_ = false;
      RECT r;
      // The client rectangle is read before MouseUp, so the click test uses the bounds at release.
      GetClientRect(Handle(), &r);
      POINT pt{x, y};
      Input->MouseUp(ButtonOf(message), x, y);
      // Example: press, drag out and release at x = -5: the point is outside the rectangle, so no
      // Click.
      if (click && !gone() && PtInRect(&r, pt)) Input->Click();
      return !Input || !Handle();
    }
    case WM_LBUTTONDBLCLK:
      // A double click counts as a press, so the following release may click.
      pressed_ = true;
      Input->DblClick();
      return !Input || !Handle();
    default:
      return false;
  }
}

LRESULT Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (Input) {
    LRESULT result = 0;
    // The handler's Message gets the first chance at every message and may answer it alone.
    if (Input->Message(message, wParam, lParam, result)) return result;
  }
  return Standard(message, wParam, lParam);
}

LRESULT Control::Standard(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSELEAVE:
      if (hovering_) {
        hovering_ = false;
        if (Input) Input->MouseLeave();
      }
      break;
    case WM_SETCURSOR:
      // Only over this window's client area; a child window gets its own WM_SETCURSOR.
      if (Cursor && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == Handle()) {
        SetCursor(Cursor);
        return TRUE;
      }
      break;
    case WM_KEYUP:
      if (Input) {
        Input->KeyUp(static_cast<WORD>(wParam));
        // Stops without DefProc once the handler has let go of Input or the window.
        if (!Input || !Handle()) return 0;
      }
      break;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_LBUTTONUP:
    case WM_RBUTTONUP: case WM_MBUTTONUP: case WM_LBUTTONDBLCLK: {
      // A consumed message, or one whose window is gone, returns 0 without DefProc.
      if (RouteMouse(message, wParam, lParam) || !Handle()) return 0;
      break;
    }
    default:
      break;
  }
  return DefProc(message, wParam, lParam);
}

// Windowless items.

WindowlessItem::~WindowlessItem() { PutOn(nullptr); }

void WindowlessItem::PutOn(Container* container) {
  // Putting an item on its own container does nothing; a move removes it from the old owner before
  // Add sets the new one.
  if (owner_ == container) return;
  if (owner_) owner_->Remove(this);
  if (container) container->Add(this);
}

void WindowlessItem::Invalidate() const {
  // FALSE: the background is not erased, since Paint draws it itself.
  if (owner_ && owner_->Handle()) InvalidateRect(owner_->Handle(), &Bounds, FALSE);
}

void WindowlessItem::SetBounds(const RECT& r) {
  // Both the old and the new areas are repainted; the hint is set again because the tool keeps its
  // own copy of the rectangle.
  Invalidate();
  Bounds = r;
  Invalidate();
  if (!hint_.empty()) SetHint(hint_);
}

void WindowlessItem::SetVisible(bool visible) {
  if (Visible == visible) return;
  Visible = visible;
  Invalidate();
}

void WindowlessItem::SetHint(const std::wstring& hint) {
  hint_ = hint;
  if (owner_ && owner_->Handle())
    SetRectHint(owner_->Handle(), reinterpret_cast<UINT_PTR>(this), Bounds, Visible ? hint : std::wstring());
}

// Containers.

Container::~Container() {
  // Items are not deleted; their owner link is cleared so their destructors do not call back into
  // this container.
  for (WindowlessItem* item : items_) item->owner_ = nullptr;
}

void Container::Add(WindowlessItem* item) {
  items_.push_back(item);
  item->owner_ = this;
  item->Invalidate();
}

void Container::Remove(WindowlessItem* item) {
  item->Invalidate();
  // Removes the item's tool, which was registered under its address.
  if (Handle()) SetRectHint(Handle(), reinterpret_cast<UINT_PTR>(item), RECT{}, {});
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->owner_ = nullptr;
  // Hover and press links are cleared so neither points at an item no longer listed.
  if (hover_ == item) hover_ = nullptr;
  if (pressedItem_ == item) pressedItem_ = nullptr;
}

WindowlessItem* Container::ItemAt(POINT pt) const {
  // Searched last first: later items paint over earlier ones, so the topmost one is hit first.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if ((*it)->HitTest(pt)) return *it;
  return nullptr;
}

void Container::PaintBackground(HDC dc, const RECT& client) {
  if (Painter) {
    Painter(dc, client);
    return;
  }
  FillRect(dc, &client, SolidBrush(Background));
}

void Container::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(Handle(), &client);
  // At least 1 each way, so the bitmap has a size even for an empty client area.
  int w = std::max<LONG>(1, client.right), h = std::max<LONG>(1, client.bottom);
  // Drawn off screen, then copied: no flicker while items repaint.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  PaintBackground(mem, client);
  for (WindowlessItem* item : items_) {
    if (!item->Visible) continue;
    RECT clip;
    // Items outside the update rectangle are skipped.
    if (!IntersectRect(&clip, &item->Bounds, &ps.rcPaint)) continue;
    // SaveDC and RestoreDC keep one item's clip and selected objects from reaching the next item.
    int saved = SaveDC(mem);
    IntersectClipRect(mem, item->Bounds.left, item->Bounds.top, item->Bounds.right, item->Bounds.bottom);
    item->Paint(mem);
    RestoreDC(mem, saved);
  }
  // Only the update rectangle is copied to the screen.
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
         ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  // The old object is selected back first, since a bitmap still selected into a DC cannot be
  // deleted.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  EndPaint(Handle(), &ps);
}

bool Container::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  auto gone = [this] { return !Handle() || !IsWindowVisible(Handle()); };
  // While a left press holds capture, events go to the pressed item even outside its bounds.
  WindowlessItem* hit = (GetCapture() == Handle() && pressedItem_) ? pressedItem_ : ItemAt(pt);
  if (message == WM_MOUSEMOVE) {
    if (!hovering_) {
      hovering_ = true;
      TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
      TrackMouseEvent(&tme);
    }
    WindowlessItem* under = ItemAt(pt);
    // Hover changes when a different item is under the pointer, or when no item is and the
    // container was not yet marked as hovered.
    if (under != hover_ || (!under && !overSelf_)) {
      if (hover_) {
        WindowlessItem* old = hover_;
        // hover_ is cleared before the leave call, so a handler that re-enters sees no stale
        // hover.
        hover_ = nullptr;
        if (old->Input) old->Input->MouseLeave();
      } else if (overSelf_ && Input) {
        overSelf_ = false;
        Input->MouseLeave();
      }
      if (gone()) return true;
      // The item is checked to be still listed, since a leave handler may have removed it.
      if (under && std::find(items_.begin(), items_.end(), under) != items_.end()) {
        hover_ = under;
        overSelf_ = false;
        if (under->Input) under->Input->MouseEnter();
      } else {
        overSelf_ = true;
        if (Input) Input->MouseEnter();
      }
      if (gone()) return true;
    }
  }
  // No item: the container's own Input is routed; hovering_ is already true, so MouseEnterOnce
  // does nothing.
  if (!hit) return Control::RouteMouse(message, wParam, lParam);  // hovering_ is set: no second enter
  InputHandler* in = hit->Input;
  if (!in) return true;
  // Item coordinates: pointer (50, 30) over an item at left 40, top 20 gives (10, 10).
  int x = pt.x - hit->Bounds.left, y = pt.y - hit->Bounds.top;
  switch (message) {
    case WM_MOUSEMOVE:
      in->MouseMove((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON, x, y);
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (message == WM_LBUTTONDOWN) {
        pressedItem_ = hit;
        SetCapture(Handle());
      }
      in->MouseDown(ButtonOf(message), x, y);
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
      // A click needs the release inside the bounds of the same item that was pressed.
      bool click = message == WM_LBUTTONUP && pressedItem_ == hit && PtInRect(&hit->Bounds, pt);
      if (message == WM_LBUTTONUP) {
        pressedItem_ = nullptr;
        if (GetCapture() == Handle()) ReleaseCapture();
      }
      in->MouseUp(ButtonOf(message), x, y);
      // The item is checked again, since MouseUp may have removed it.
      if (click && !gone() && std::find(items_.begin(), items_.end(), hit) != items_.end()) in->Click();
      break;
    }
    case WM_LBUTTONDBLCLK:
      // A double click presses the item with capture, so the following release may click.
      pressedItem_ = hit;
      SetCapture(Handle());
      in->DblClick();
      break;
    default:
      break;
  }
  return true;
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (Input) {
    LRESULT result = 0;
    if (Input->Message(message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as erased: Paint fills the whole area, which avoids flicker.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_MOUSELEAVE: {
      hovering_ = false;
      WindowlessItem* old = hover_;
      hover_ = nullptr;
      bool self = overSelf_;
      overSelf_ = false;
      // Exactly one leave: to the hovered item, or else to the container itself.
      if (old && old->Input) old->Input->MouseLeave();
      else if (self && Input) Input->MouseLeave();
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == Handle()) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(Handle(), &pt);
        WindowlessItem* item = ItemAt(pt);
        // An item without a cursor falls through to Standard, which may use the container's
        // Cursor.
        HCURSOR c = item ? item->Cursor : Cursor;
        if (c) {
          SetCursor(c);
          return TRUE;
        }
      }
      break;
    default:
      break;
  }
  return Standard(message, wParam, lParam);
}

std::wstring WindowText(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  // One extra character for the terminator; the final resize keeps only the count actually copied,
  // and 0 on failure.
  std::wstring text(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
  n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

}  // namespace kv::ui
