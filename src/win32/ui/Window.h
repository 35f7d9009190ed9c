// One C++ object per window handle. Every window of the runtime, our own
// classes and the subclassed common controls alike, runs through one static
// window procedure that finds its object in a handle map (a thread-local
// creation slot covers the messages sent during CreateWindowEx), keeps the
// object alive while a message is dispatched to it, reflects the parent's
// notifications (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*, scroll
// bars) to the child's object, and catches everything: no exception crosses
// a Win32 frame.
//
// A font the window is given (WM_SETFONT, a date picker's DTM_SETMCFONT)
// is held in the font cache (Gdi.h) until it gets another or is destroyed.
//
// Lifetime: objects are made with std::make_shared and owned by whoever made
// them (a view, a form window). Destroy() while any message of the thread is
// being dispatched only hides the window and parks it; the outermost
// dispatch destroys it once it returns (WM_NCDESTROY only marks). A handler
// may therefore release the object tree it was called from.
#pragma once
#include <cstdint>
#include <windows.h>

#include <memory>

namespace kv::ui {

class Window : public std::enable_shared_from_this<Window> {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  bool IsAlive() const { return hwnd_ != nullptr; }

  // A window of our own window class (registered on first use; class styles
  // double-click aware, no background brush: HandleMessage paints).
  bool Create(DWORD exStyle, const wchar_t* text, DWORD style, int x, int y, int width, int height,
              HWND parent, HMENU menuOrId = nullptr);
  // A common control ("BUTTON", "EDIT", WC_TABCONTROLW...) subclassed so
  // that it runs through our procedure; unhandled messages go to its own.
  bool CreateControl(const wchar_t* className, DWORD exStyle, const wchar_t* text, DWORD style, int x,
                     int y, int width, int height, HWND parent);
  // Destroys the window now, or, while a message is being dispatched,
  // hides it at once and destroys it when the outermost dispatch returns.
  void Destroy();

  // The object of a handle made by Create or CreateControl; nullptr for any
  // other window (or a destroyed one).
  static Window* FromHandle(HWND hwnd);
  // Our window that holds hwnd: itself, or its nearest ancestor we made
  // within the same top-level window (a combo box for its edit).
  static Window* Owning(HWND hwnd);
  // Messages of this thread being dispatched to our windows right now.
  static int DispatchDepth();

  // Keyboard roles (the form's navigation asks for them).
  virtual bool IsDefaultButton() const { return false; }
  virtual bool IsCancelButton() const { return false; }
  // Carries out a click on the control (Enter, Escape, arrow keys).
  virtual void PerformClick() {}
  virtual bool IsRadioButton() const { return false; }
  // A top-level window sees the keys of its controls first (WM_KEYDOWN,
  // WM_KEYUP, WM_SYSKEYDOWN); true consumes the message.
  virtual bool PreviewKey(const MSG& msg) { return false; }

  // When the window was made, as a rank among this thread's windows: the
  // keyboard's tab order and radio groups follow it (parents are made
  // before their children, a form's objects in their order), whatever the
  // windows' stacking.
  uint64_t CreationOrder() const { return order_; }
  // A window made again in place of other takes its place in that order.
  void TakeCreationOrderOf(const Window& other) { order_ = other.order_; }

 protected:
  // Every message of the window; the default hands it to DefProc.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's own procedure: the control's original one, or
  // DefWindowProcW for our class.
  LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam);
  // A notification the parent received about this window (WM_COMMAND,
  // WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL): answer
  // true with result when handled; false lets the parent handle it.
  virtual bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) { return false; }
  // After WM_NCDESTROY: the handle is gone.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Attach(HWND hwnd);
  void Detach();
  // Holds the font a WM_SETFONT or DTM_SETMCFONT gives; lets the last one go.
  void TakeFont(UINT message, WPARAM wParam);
  void ReleaseFonts() noexcept;

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;          // held: the window's font
  HFONT calendarFont_ = nullptr;  // held: a date picker's calendar font
  WNDPROC original_ = nullptr;  // subclassed control: its own procedure
  uint64_t order_ = 0;          // CreationOrder
};

// A hidden top-level window of this thread that parks windows waiting for
// their deferred destruction and owns the utility timers.
HWND ParkingWindow();

}  // namespace kv::ui
