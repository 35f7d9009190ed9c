// The player's login dialog (TLoginForm): a fixed-size dialog centred on
// the screen with a title, the user-name and password edits and two
// buttons, shown modally once per try.
#pragma once
#include <memory>

#include "player/FormWindow.h"

namespace kv {

class Win32LoginDialog : public ILoginDialog {
 public:
  bool Ask(const TLoginTexts& texts, String& userName, String& password) override;
};

}  // namespace kv
