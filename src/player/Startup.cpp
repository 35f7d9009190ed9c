// Start-up and end of the process, in the order the program runs them.
#include "player/Startup.h"

#include "data/DbConnection.h"
#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/Project.h"
#include "model/ProjectFile.h"
#include "player/Player.h"
#include "player/PlayerHost.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

void ResetProcessState(StringView exePath) {
  ProcessState& p = Process();
  p.DesignerMode = false;
  p.DesignerPreview = false;
  p.ExitRequested = false;
  p.ProjectFileName.clear();
  p.DocumentsDir.clear();
  p.IniFileName.clear();
  p.AppDir = ExcludeTrailingPathDelimiter(ExtractFileDir(exePath));
  SpecialFolders();  // the name table is built once, here at the latest
}

void SetTitle(StringView title) {
  if (Platform().ui) Platform().ui->SetApplicationTitle(title);
}

// Designer: settings, the project named on the command line, the windows.
bool StartDesigner(IStartupHost& host, const std::vector<String>& args) {
  ProcessState& p = Process();
  p.DocumentsDir = ExcludeTrailingPathDelimiter(GetSpecialFolderPath(sfPersonal));
  p.IniFileName = DesignerSettingsFileName();
  if (!host.CreateDesignerWindows()) return false;
  // The project named first on the command line, when that file exists;
  // otherwise, or when it cannot be read (the reader said why), a new one.
  bool opened = args.size() >= 2 && !args[1].empty() && Platform().files &&
                Platform().files->Exists(args[1]) && ReadProjectFile(args[1], true);
  if (opened)
    p.ProjectFileName = args[1];
  else
    ResetProject(true, false, apstScript, 0);
  return true;
}

enum class PlayerStart { Failed, Ended, Running };

// Player: the appended project, then its main window.
PlayerStart StartPlayer(IStartupHost& host) {
  ProcessState& p = Process();
  if (!ReadAppendedProject(p.ProjectFileName)) {
    ShowMessageBox(u"Failed to load data. The application terminated.", u"Error", MsgIcon::Error);
    return PlayerStart::Failed;
  }
  TZephraProject& project = ZephraProject();
  SetTitle(project.AppTitle);
  // Connections marked connected open as the project loads.
  OpenStartupConnections(MessagesSuppressed() ? 0 : 1);
  host.ShowStartWindow();
  InstallPlayerActionHost();
  RunPlayerStart();  // login and start actions
  host.ReleaseStartWindow();
  if (p.ExitRequested) return PlayerStart::Ended;
  // A web project: the server window, which serves the pages while it exists.
  if (project.ApplicationType == atWebStandAlone)
    return host.CreateWebServerWindow(project.AppTitle) ? PlayerStart::Running : PlayerStart::Failed;
  // A project without forms has nothing to show and nothing to close: it
  // ends after its start actions instead of lingering without a window.
  return OpenMainForm() != nullptr ? PlayerStart::Running : PlayerStart::Ended;
}

void Teardown(const std::vector<String>& args) {
  DestroyAllZephraForms();
  ResetProject(false, false, apstNone, 0);
  intptr_t handle = 0;
  if (!Process().DesignerMode && args.size() >= 3 && ParseWindowHandle(args[2], handle) &&
      Platform().shell)
    Platform().shell->BringWindowToFront(handle);
}

}  // namespace

int RunStartup(IStartupHost& host) {
  if (!CheckPlatform()) return 1;
  ISystemInfo* system = Platform().system;
  String exePath = system->ExecutablePath();
  std::vector<String> args = system->Arguments();
  ResetProcessState(exePath);

  ProcessState& p = Process();
  p.DesignerMode = IsDesignerExecutable(exePath);
  int exitCode = 0;
  if (p.DesignerMode) {
    SetTitle(kDesignerTitle);
    exitCode = StartDesigner(host, args) ? host.RunMessageLoop() : 1;
  } else {
    p.ProjectFileName = exePath;
    switch (StartPlayer(host)) {
      case PlayerStart::Failed: exitCode = 1; break;
      case PlayerStart::Ended: break;
      case PlayerStart::Running: exitCode = host.RunMessageLoop(); break;
    }
  }
  Teardown(args);
  return exitCode;
}

}  // namespace kv
