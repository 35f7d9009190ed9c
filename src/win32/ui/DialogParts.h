// The pieces our own dialogs are made of: a fixed-size top-level frame on
// the window framework that owns its child controls and the handlers that
// turn their notifications into calls, and a wake-up for the modal loop
// that runs it.
//
// Use: make the frame with std::make_shared, CreateFrame, Add the controls
// (client coordinates, the dialog font), On to give them a call, Show, then
// ui::RunModalLoop(frame->Handle(), done) with done() reading the dialog's
// own answer; whatever sets that answer calls Wake(). Close() ends it: the
// handlers refer to the dialog's owner, so they are cut off before the
// window goes, and nothing calls back once Close has returned.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win32/ui/Control.h"

namespace kv::ui {

// Runs a function on a control's notification: a button's click, an
// edit's change, a combo box's selection (code: BN_CLICKED, EN_CHANGE,
// CBN_SELCHANGE). A default button answers Enter, a cancel button Escape
// (the modal loop's navigation asks the roles and calls PerformClick).
class Notify : public InputHandler {
 public:
  enum class Role { None, Default, Cancel };
  Notify(WORD code, std::function<void()> call, Role role = Role::None)
      : code_(code), call_(std::move(call)), role_(role) {}
  bool DefaultButton() const override { return role_ == Role::Default; }
  bool CancelButton() const override { return role_ == Role::Cancel; }
  void PerformClick() override { call_(); }
  bool Notified(UINT message, WPARAM wParam, LPARAM, LRESULT&) override {
    if (message == WM_COMMAND && HIWORD(wParam) == code_) call_();
    return false;
  }

 private:
  WORD code_;
  std::function<void()> call_;
  Role role_;
};

// The dialog's own window. The close box asks OnClose; any other message
// may be taken by OnMessage first (true: handled, with result). Labels,
// check boxes, group boxes and read-only edits are drawn on the dialog's
// face colour.
class DialogFrame : public Container {
 public:
  std::function<void()> OnClose;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> OnMessage;

  // A fixed-size dialog of the given client size, centred on the screen,
  // hidden until Show. extraStyle: WS_CLIPCHILDREN where no group box
  // leaves its inside for the frame to paint.
  bool CreateFrame(const std::wstring& caption, int clientWidth, int clientHeight, DWORD extraStyle = 0);

  // A child control in the dialog font, kept until Close. Its clicks come
  // through its own notification (On), not through ClickOnRelease.
  std::shared_ptr<Control> Add(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w,
                               int h, DWORD exStyle = 0);
  // Calls call on the control's notification code; the frame keeps the
  // handler until Close.
  void On(Control& control, WORD code, std::function<void()> call, Notify::Role role = Notify::Role::None);

  // Shows the dialog in front with the keyboard focus on focus (none: the
  // frame's own choice).
  void Show(HWND focus = nullptr);
  // Lets the modal loop see that the dialog is done: its check runs after a
  // message the loop takes, and a click sent from another thread is none.
  void Wake() const { PostMessageW(Handle(), WM_NULL, 0, 0); }
  // Cuts off OnClose, OnMessage and every control's handler, then hides
  // and destroys the window (deferred while a message is dispatched).
  void Close();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Notify>> handlers_;
};

}  // namespace kv::ui
