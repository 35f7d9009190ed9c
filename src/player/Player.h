// The player's own flow around its windows: the login, the start actions,
// form 0 in the main window. The exit actions run when the main window
// closes (TZephraForm::FormClose).
#pragma once
#include "player/FormWindow.h"

namespace kv {

class TZephraForm;

constexpr int kLoginTries = 3;

// The login dialog with the project's texts: true for the right user name
// and password (both exact); each wrong pair shows the project's error
// message (caption the application title, information icon); the third
// wrong pair or a cancel answers false.
bool RunLogin(ILoginDialog& dialog);

// Login (desktop projects with a user name) and start actions. False when
// the application is to end (ExitRequested is then set).
bool RunPlayerStart();

// Form 0 loaded into a new main window, placed and shown; nullptr for a
// project without forms.
TZephraForm* OpenMainForm();

}  // namespace kv
