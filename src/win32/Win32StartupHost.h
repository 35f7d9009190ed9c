// The windows of the start-up in Kestrova.exe: the designer's main window,
// the player's 1-by-1 start window and its main window, the message loop.
#pragma once
#include <windows.h>

#include <memory>

#include "player/Startup.h"

namespace kv {

class TWebMainForm;

class Win32StartupHost : public IStartupHost {
 public:
  explicit Win32StartupHost(HINSTANCE instance);
  ~Win32StartupHost() override;
  bool CreateDesignerWindows() override;
  void ShowStartWindow() override;
  void ReleaseStartWindow() override;
  bool CreatePlayerWindow(StringView title, bool show) override;
  bool CreateWebServerWindow(StringView title) override;
  int RunMessageLoop() override;

  HWND MainWindow() const { return main_; }

 private:
  bool CreateMainWindow(StringView title, bool show);
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  HINSTANCE instance_;
  HWND main_ = nullptr;
  HWND start_ = nullptr;
  std::unique_ptr<TWebMainForm> web_;
};

}  // namespace kv
