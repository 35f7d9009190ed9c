// The player's login dialog (TLoginForm): a fixed-size dialog centred on
// the screen with a title, the user-name and password edits and two
// buttons. It opens with the first try and stays open until the login is
// over: after a wrong try (the player's message box shows over it) the
// user name stays and the password is emptied for the next one.
#pragma once
#include <memory>

#include "player/FormWindow.h"

namespace kv {

class Win32LoginDialog : public ILoginDialog {
 public:
  Win32LoginDialog();
  ~Win32LoginDialog() override;
  bool Ask(const TLoginTexts& texts, String& userName, String& password) override;
  void Close() override;

 private:
  struct Open;  // the dialog's window while the login lasts
  std::unique_ptr<Open> open_;
};

}  // namespace kv
