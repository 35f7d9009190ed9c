// Entry point of Kestrova.exe: the designer and the player in one program.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "player/CoreServices.h"
#include "player/Startup.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Runtime.h"
#include "win32/Win32StartupHost.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  kv::InstallWin32Platform(true);
  kv::InstallCoreServices();
  kv::InstallWin32Runtime();
  try {
    kv::Win32StartupHost host(instance);
    return kv::RunStartup(host);
  } catch (const std::exception& e) {
    // Nothing may leave the program unreported.
    MessageBoxA(nullptr, e.what(), "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
  }
}
