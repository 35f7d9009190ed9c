// Controls: windows that report the mouse and keyboard to a handler (the
// object's view), show the cursor and hint of their object, and the
// windowless items a Container paints and hit-tests in z-order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "win32/ui/Window.h"

namespace kv::ui {

// What a control or windowless item reports. Buttons: 0 left, 1 right,
// 2 middle. x, y: client coordinates of the control or item.
class InputHandler {
 public:
  virtual ~InputHandler() = default;
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void MouseDown(int button, int x, int y) {}
  virtual void MouseMove(bool leftOnly, int x, int y) {}
  virtual void MouseUp(int button, int x, int y) {}
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void KeyUp(WORD key) {}
  // A message of the control before its own handling: true with result
  // when handled (WM_SIZE, WM_PAINT of owner-drawn controls...).
  virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) { return false; }
  // A notification its parent received about it (WM_COMMAND, WM_NOTIFY,
  // WM_CTLCOLOR*, scroll bars): true with result when handled.
  virtual bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) { return false; }
  // Keyboard roles (Enter, Escape, arrow keys of the navigation).
  virtual bool DefaultButton() const { return false; }
  virtual bool CancelButton() const { return false; }
  virtual bool RadioButton() const { return false; }
  virtual void PerformClick() {}
};

// The cursor of a stored cursor number (0 default, -2 arrow, -4 I-beam,
// -21 hand point, ...); nullptr for the default one.
HCURSOR CursorOf(int16_t cursor);

// The thread's tooltip window: hints of windows and of rectangles.
void SetWindowHint(HWND window, const std::wstring& hint);
void SetRectHint(HWND container, UINT_PTR id, const RECT& rect, const std::wstring& hint);
void RemoveHints(HWND window);

// A window that reports input to its handler. clickOnRelease: a left
// button released over the window is a click (panels, images, edits); off
// for buttons, whose own notification is the click.
class Control : public Window {
 public:
  InputHandler* Input = nullptr;
  bool ClickOnRelease = true;
  HCURSOR Cursor = nullptr;
  void SetHint(const std::wstring& hint);
  bool IsDefaultButton() const override { return Input && Input->DefaultButton(); }
  bool IsCancelButton() const override { return Input && Input->CancelButton(); }
  bool IsRadioButton() const override { return Input && Input->RadioButton(); }
  void PerformClick() override {
    if (Input) Input->PerformClick();
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return Input && Input->Notified(message, wParam, lParam, result);
  }
  // Mouse, cursor and keys (after the handler's Message hook).
  LRESULT Standard(UINT message, WPARAM wParam, LPARAM lParam);
  // Input over the window itself (the Container sends what hits its items
  // to them instead).
  virtual bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void MouseEnterOnce();
  bool hovering_ = false;
  bool pressed_ = false;
};

class Container;

// A control without a window of its own, painted by its container in
// z-order (the order of adding, last on top) and hit-tested by it.
class WindowlessItem {
 public:
  virtual ~WindowlessItem();
  InputHandler* Input = nullptr;
  HCURSOR Cursor = nullptr;
  RECT Bounds{};
  bool Visible = true;
  virtual void Paint(HDC dc) = 0;  // container's client coordinates
  virtual bool HitTest(POINT pt) const { return Visible && PtInRect(&Bounds, pt); }
  void PutOn(Container* container);  // nullptr: leaves its container
  Container* Owner() const { return owner_; }
  void SetBounds(const RECT& r);
  void SetVisible(bool visible);
  void SetHint(const std::wstring& hint);
  void Invalidate() const;

 private:
  friend class Container;
  Container* owner_ = nullptr;
  std::wstring hint_;
};

// A window that paints its background and its windowless items, and sends
// the mouse to the topmost item under it.
class Container : public Control {
 public:
  ~Container() override;
  COLORREF Background = GetSysColor(COLOR_BTNFACE);
  // Draws the background and any frame instead of the plain fill.
  std::function<void(HDC, const RECT&)> Painter;
  void Add(WindowlessItem* item);
  void Remove(WindowlessItem* item);
  const std::vector<WindowlessItem*>& Items() const { return items_; }
  WindowlessItem* ItemAt(POINT pt) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The background (and any frame) before the items.
  virtual void PaintBackground(HDC dc, const RECT& client);

 private:
  void Paint();
  std::vector<WindowlessItem*> items_;
  WindowlessItem* hover_ = nullptr;    // item under the mouse
  WindowlessItem* pressedItem_ = nullptr;
  bool overSelf_ = false;              // mouse over the container itself
};

// The text of a window.
std::wstring WindowText(HWND hwnd);

}  // namespace kv::ui
