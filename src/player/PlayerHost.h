// The player's application-level commands (IActionHost), the one host of
// the process (desktop and the command-line run): the show-page commands,
// minimizing and restoring the application, the shell, and the database
// commands and condition (the data layer's functions on the project's
// connections). A web page never reaches it: its commands are its own and
// the condition reads the session's connections.
#pragma once
#include "actions/ActionContext.h"

namespace kv {

class PlayerActionHost : public IActionHost {
 public:
  bool DoProjectCommand(const TVoAction& action, ActionContext& context) override;
  bool DatabaseActive(StringView name, bool& result) override;
};

// Installs the player's host and its runtime windows (the App, Form,
// MenuItem and StatusBarPanel methods) for the process (idempotent).
void InstallPlayerActionHost();
void InstallPlayerRuntimeWindows();

// Minimizes the application's visible windows (wsMinimized) or restores
// the minimized ones (wsNormal).
void SetApplicationState(uint8_t state);

// ctShellExecute: file and directory made absolute when they begin with a
// backslash or a dot (player: the executable's folder; designer: the
// project's, refused with a message while the project was never saved).
// Answers false when the command stopped without asking the shell.
bool ShellExecuteCommand(StringView file, StringView parameters, StringView directory,
                         int showCommand);

}  // namespace kv
