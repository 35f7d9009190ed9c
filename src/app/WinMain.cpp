// Entry point of Kestrova.exe: the designer and the player in one program.
#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <string>

#include "base/Guarded.h"
#include "player/CoreServices.h"
#include "player/Startup.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Runtime.h"
#include "win32/Win32StartupHost.h"

namespace {

// Exceptions caught at a callback boundary go to the debugger's output.
void ToDebugger(const char* where, const char* what) noexcept {
  try {
    std::wstring line = kv::W(kv::FromUtf8(std::string(where) + ": " + what + "\n"));
    OutputDebugStringW(line.c_str());
  } catch (...) {
    OutputDebugStringA(what);
  }
}

// The start-up error message, with the reason when there is one.
void ShowStartupFailure(const char* reason) noexcept {
  constexpr wchar_t kMessage[] = L"Failed to load data. The application terminated.";
  try {
    std::wstring text = kMessage;
    if (reason && *reason) text += L"\n\n" + kv::W(kv::FromUtf8(reason));
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    MessageBoxW(nullptr, kMessage, L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
}

}  // namespace

// The Windows headers declare it without noexcept, so it cannot carry one:
// it catches everything itself.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  try {
    kv::SetBoundaryReporter(ToDebugger);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    kv::InstallWin32Platform(true);
    kv::InstallCoreServices();
    kv::InstallWin32Runtime();
    kv::Win32StartupHost host(instance);
    return kv::RunStartup(host);
  } catch (const std::exception& e) {
    // Nothing may leave the program unreported.
    ShowStartupFailure(e.what());
  } catch (...) {
    ShowStartupFailure(nullptr);
  }
  return 1;
}
