// Entry point of Kestrova.exe: the designer and the player in one program.
#include <windows.h>

#include "win32/Win32Platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  kv::InstallWin32Platform(true);
  return 0;
}
