// What a runtime form (TZephraForm, portable) needs from the platform
// window that shows it. The Windows layer implements IFormWindow over one
// top-level window; the headless backend (HeadlessFormWindow.h) keeps the
// state the form set and is what the command-line player and the native
// tests run on.
//
// The form drives; the window reports back only through these plain
// methods of TZephraForm, and catches everything they throw:
//   FormShow()               the window became visible (Show, ShowModal)
//   Close()                  the user asked to close it (close box, Alt+F4);
//                            the form runs FormCloseQuery / FormClose itself
//                            and calls IFormWindow::Close when it may close
//   FormKeyUp(key)           a key was released anywhere in the window
//                            (the window previews keys before its controls)
//   MenuItemClick(item)      a main-menu item was clicked
//   OnTimer(id)              a timer started with StartTimer fired
//   FormDestroyed()          the release asked by DestroyLater has arrived;
//                            the form deletes itself and this window with it,
//                            so the window touches nothing of its own after
//                            the call
// Bounds are in screen pixels; every value the form passes was already
// clamped for display (components/DisplayClamp.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Strings.h"
#include "components/DisplayClamp.h"
#include "model/Project.h"

namespace kv {

class TZephraForm;

// Timers of a runtime form (the ids StartTimer and OnTimer use).
enum TFormTimer : int {
  ftPageChange = 2,  // Timer2: deferred page change
  ftAfterShow = 3,   // Timer3: after showing (fade in, auto-close start)
  ftClose = 4,       // Timer4: deferred close, auto-close
  ftDesigner = 5     // Timer5: designer refresh after a load
};

class IFormWindow {
 public:
  virtual ~IFormWindow() = default;

  // ---- appearance ----
  virtual void SetCaption(StringView caption) = 0;                 // title bar text
  virtual void SetBorderIcons(uint8_t icons) = 0;                  // TFormBorderIcon bits
  virtual void SetBorderStyle(uint8_t style) = 0;                  // TFormBorderStyle
  virtual void SetFormStyle(uint8_t style) = 0;                    // TFormStyle (stay on top...)
  virtual void SetTransparentColor(bool on, int32_t color) = 0;    // colour-key transparency
  virtual void SetIcon(const TPicture& icon) = 0;                  // empty picture: default icon
  virtual void SetEnabled(bool enabled) = 0;                       // input on/off (background)

  // ---- placement ----
  virtual TFormRect Bounds() const = 0;                            // outer window rectangle
  virtual void SetBounds(const TFormRect& bounds) = 0;             // moves and sizes; no auto placing
  virtual uint8_t WindowState() const = 0;                         // TFormWindowState
  virtual void SetWindowState(uint8_t state) = 0;                  // normal / minimized / maximized
  virtual TFormRect ScreenRect() const = 0;                        // primary screen (0, 0, w, h)
  virtual TFormRect WorkAreaRect() const = 0;                      // primary work area
  virtual TFormRect DesktopRect() const = 0;                       // virtual desktop (all monitors)

  // ---- opacity ----
  virtual void SetAlphaBlend(bool on) = 0;                         // layered window on/off
  virtual bool AlphaBlend() const = 0;                             // layered now
  virtual void SetAlphaValue(uint8_t value) = 0;                   // 0..255 blend value
  virtual uint8_t AlphaValue() const = 0;                          // current blend value
  virtual void FadeDelay(uint32_t ms) = 0;                         // one fade step: paint, then wait

  // ---- main menu and status bar ----
  // Rebuilds the menu bar from items (owned by the form, alive until the
  // next SetMainMenu); a click calls form.MenuItemClick(item). Empty: no bar.
  virtual void SetMainMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items) = 0;
  virtual void UpdateMenuItem(const TMenuItemData& item) = 0;      // caption/enabled/visible/checked of one item
  // Height, font and panels of the status bar; shown exactly when panels is not empty.
  virtual void SetStatusBar(int32_t height, const TFont& font,
                            const std::vector<TStatusPanelData>& panels) = 0;
  virtual void UpdateStatusPanel(int index, const TStatusPanelData& panel) = 0;  // one panel's text

  // ---- life ----
  virtual void Show() = 0;                // visible, not waiting; then form.FormShow()
  virtual void ShowModal() = 0;           // visible, form.FormShow(), nested loop until Close
  virtual void Hide() = 0;                // invisible; the form stays loaded
  virtual bool Visible() const = 0;       // shown now
  // Hides the window and leaves its modal loop; endApplication: this was
  // the main window, the application's message loop ends too.
  virtual void Close(bool endApplication) = 0;
  virtual void BringToFront() = 0;        // activate and raise (foreground)
  virtual void Refresh() = 0;             // repaint the client area now
  virtual void ClearActiveControl() = 0;  // no control keeps the focus
  // Schedules the release: from the message loop (never inside the current
  // handler) the window calls form.FormDestroyed(). The form calls it only
  // when no action list runs on it any more.
  virtual void DestroyLater() = 0;

  // ---- the page panel ----
  // The platform container the page panel's view is created in (the HWND
  // of the client-area scroll box on Windows; 0 headless). The views get
  // it from their host, the form (IViewHost::PageWindow).
  virtual intptr_t PageHost() const = 0;
  virtual void AlignPageToClient() = 0;   // the page panel's view fills the client area

  // ---- timers ----
  // Starts (or restarts with a new interval) the form's timer id; it fires
  // form.OnTimer(id) from the message loop until StopTimer(id).
  virtual void StartTimer(int id, uint32_t intervalMs) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool TimerRunning(int id) const = 0;
  // Runs call once, about ms later, from the message loop; dropped when the
  // window is released first.
  virtual void CallLater(uint32_t ms, std::function<void()> call) = 0;

  // Platform handle of the window (HWND on Windows, an id headless); used
  // to bring the main window to the front and by window-handle methods.
  virtual intptr_t NativeHandle() const = 0;
};

// Creates the window of each runtime form. The Windows layer installs its
// own at start-up; the default is the headless backend.
class IFormWindowFactory {
 public:
  virtual ~IFormWindowFactory() = default;
  virtual std::unique_ptr<IFormWindow> CreateFormWindow(TZephraForm& form) = 0;
};
IFormWindowFactory& HeadlessFormWindowFactory();
IFormWindowFactory& FormWindowFactory();
// Installs a factory for the process (nullptr: headless); answers the previous one.
IFormWindowFactory* SetFormWindowFactory(IFormWindowFactory* factory);

// The texts of the player's login dialog (TLoginForm).
struct TLoginTexts {
  String UserLabel;      // label of the user-name edit
  String PasswordLabel;  // label of the password edit (characters shown as "*")
  String Title;          // title label above the edits
  String Caption;        // window caption
  String OkCaption;      // OK button
  String CancelCaption;  // Cancel button
};

// The login dialog: a fixed-size dialog centred on the screen. The player
// calls Ask once per try (up to three times on the same dialog, which stays
// open between tries and keeps the user name typed) and Close when the
// login is over; the check of the answers, the error message and the
// counting of tries are the player's. OK with an empty user-name edit does
// not return.
class ILoginDialog {
 public:
  virtual ~ILoginDialog() = default;
  // Shows the dialog modally; false: cancelled or closed, else the entries.
  // userName is the text of the user-name edit when the dialog opens.
  virtual bool Ask(const TLoginTexts& texts, String& userName, String& password) = 0;
  // The login is over: the dialog goes away.
  virtual void Close() {}
};
ILoginDialog& HeadlessLoginDialog();
ILoginDialog& LoginDialog();
// Installs a login dialog for the process (nullptr: headless); answers the previous one.
ILoginDialog* SetLoginDialog(ILoginDialog* dialog);

}  // namespace kv
