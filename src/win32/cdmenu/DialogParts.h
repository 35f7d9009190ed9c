// The pieces the two CD menu dialogs are made of: a top-level frame on our
// window framework, child controls in the dialog font, and a handler that
// turns a control's notifications into calls.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "win32/ui/Control.h"

namespace kv::cdmenu::win {

// Runs a function on a control's notification: a button's click, an
// edit's change, a combo box's selection (code: BN_CLICKED, EN_CHANGE,
// CBN_SELCHANGE). A default button answers Enter, a cancel button Escape.
class Notify : public ui::InputHandler {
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

// The dialog's own window: the close box asks OnClose; any other message
// may be taken by OnMessage first (true: handled, with result).
class DialogFrame : public ui::Container {
 public:
  std::function<void()> OnClose;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> OnMessage;

  // A fixed-size dialog of the given client size, centred on the screen.
  bool CreateFrame(const std::wstring& caption, int clientWidth, int clientHeight);
  // Lets the modal loop see that the dialog is done: its check runs after a
  // message the loop takes, and a click sent from another thread is none.
  void Wake() const { PostMessageW(Handle(), WM_NULL, 0, 0); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A child control in the dialog font.
std::shared_ptr<ui::Control> AddChild(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style,
                                      DWORD exStyle, int x, int y, int w, int h);

std::wstring WindowText(HWND hwnd);

}  // namespace kv::cdmenu::win
