// The program entry of Kestrova.exe in portable form: the platform check,
// the choice between designer and player, the process-wide state, the
// player's loading of its appended project, and the teardown. The windows
// themselves are made by the host (the Windows layer, or a fake in tests).
#pragma once
#include <cstdint>

#include "base/Strings.h"

namespace kv {

// The windows start-up asks for. Implemented by the Windows layer.
class IStartupHost {
 public:
  virtual ~IStartupHost() = default;
  // Designer: creates the designer's main window, the application's main
  // window, before the project named on the command line is opened.
  virtual bool CreateDesignerWindows() = 0;
  // Player: the borderless 1-by-1 window at left -20 that is up while the
  // login dialog and the start actions run.
  virtual void ShowStartWindow() = 0;
  virtual void ReleaseStartWindow() = 0;
  // Player, web projects: the main window titled title; shown when show is
  // true. (A desktop project's main window is its form 0, a TZephraForm.)
  virtual bool CreatePlayerWindow(StringView title, bool show) = 0;
  // Player, web projects: the web server window (TWebMainForm) titled title,
  // which serves the project's pages while it exists. The default is a
  // plain player window (hosts without a web server).
  virtual bool CreateWebServerWindow(StringView title) { return CreatePlayerWindow(title, true); }
  // Runs the message loop until the application ends; answers the exit code.
  virtual int RunMessageLoop() = 0;
};

// The names the designer is known by.
inline constexpr char16_t kDesignerExeName[] = u"Kestrova.exe";
inline constexpr char16_t kDesignerTitle[] = u"Merrowin Kestrova";

// Checks the operating system; shows why it refuses and answers false.
bool CheckPlatform();
// True when both the file name of exePath and the OriginalFilename of its
// version information are "Kestrova.exe" (letter case ignored).
bool IsDesignerExecutable(StringView exePath);
// The designer's settings file: Kestrova.ini in "\Merrowin\Kestrova" under
// the local application-data folder (created when missing), else in AppDir.
String DesignerSettingsFileName();
// A decimal window handle as the designer passes it on a command line.
bool ParseWindowHandle(StringView text, intptr_t& handle);

// Runs the whole program: start-up, the message loop, teardown. Answers the
// process exit code.
int RunStartup(IStartupHost& host);

}  // namespace kv
