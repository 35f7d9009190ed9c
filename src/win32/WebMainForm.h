// TWebMainForm: the main window of a web application on Windows. A small
// window captioned with the application title that hides itself after
// start-up, leaving a tray icon whose balloon tells the port and whose menu
// item "Shut Down..." closes the window, which ends the application and
// stops the server.
#pragma once
#include <windows.h>

#include <memory>

#include "base/Strings.h"

namespace kv {

namespace web {
class WebServer;
}

class TWebMainForm {
 public:
  explicit TWebMainForm(HINSTANCE instance);
  ~TWebMainForm();
  TWebMainForm(const TWebMainForm&) = delete;
  TWebMainForm& operator=(const TWebMainForm&) = delete;

  // FormCreate: starts the server on the project's port (all interfaces,
  // as a web application serves other machines), creates the window and
  // the tray icon. False when the port cannot be bound.
  bool Create(StringView title);
  HWND Handle() const { return hwnd_; }
  int Port() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Timer1Timer();
  void Shutdown1Click();
  void ShowTrayMenu();
  void RemoveTrayIcon();

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  bool trayAdded_ = false;
  std::unique_ptr<web::WebServer> server_;
};

}  // namespace kv
