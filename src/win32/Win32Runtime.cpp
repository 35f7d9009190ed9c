/*
 * Creates the form-window factory and the login dialog as function statics, so they live until the
 * process exits, and installs them along with the views.
 */
#include "win32/Win32Runtime.h"

#include "player/FormWindow.h"
#include "win32/Win32FormWindow.h"
#include "win32/Win32LoginDialog.h"
#include "win32/views/ViewFactory.h"

namespace kv {

void InstallWin32Runtime() {
  static Win32FormWindowFactory windows;
  static Win32LoginDialog login;
  views::InstallWin32Views();
  SetFormWindowFactory(&windows);
  SetLoginDialog(&login);
}

}  // namespace kv
