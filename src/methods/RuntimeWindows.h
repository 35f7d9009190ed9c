// What the App, Form, MenuItem and StatusBarPanel methods need from the
// runtime windows, kept small so that the method families stay portable.
// The runtime form installs its implementation at start-up
// (SetRuntimeWindows); without one (the command-line tool, native tests)
// there are no windows: form names resolve to nothing and the methods that
// act on windows do nothing.
//
// Object values: element 0 of a Form, MenuItem or StatusBarPanel call holds
// a handle of kind hkForm, hkMenuItem or hkStatusPanel (actions/Handles.h);
// the implementation turns it into the window, item or panel it made it for.
#pragma once
#include "actions/ActionContext.h"
#include "base/Strings.h"

namespace kv {

// One runtime form window (desktop) or web page.
class IRuntimeWindow {
 public:
  virtual ~IRuntimeWindow() = default;
  virtual String Caption() = 0;
  virtual void SetCaption(StringView caption) = 0;
  // Desktop: closes through the window's close timer; web: returns from the sub-page.
  virtual void Close() = 0;
  // Replaces the window by the named project form; false when there is none.
  virtual bool GoToForm(StringView formName) = 0;
  // The answer the window's "OnCloseQuery" event gives to a close request.
  virtual void SetCanClose(bool canClose) = 0;
  // Runs the window's custom method of that name; false when there is none.
  virtual bool CallCustomMethod(StringView name) = 0;
  // Shows or hides the window without running its show actions.
  virtual void SetVisible(bool visible) = 0;
};

class IRuntimeMenuItem {
 public:
  virtual ~IRuntimeMenuItem() = default;
  virtual bool Checked() = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual bool Enabled() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() = 0;
  virtual void SetVisible(bool visible) = 0;
  // Runs the item's click actions.
  virtual void Click() = 0;
};

class IRuntimeStatusPanel {
 public:
  virtual ~IRuntimeStatusPanel() = default;
  virtual String Caption() = 0;
  virtual void SetCaption(StringView caption) = 0;
};

// The application's windows.
class IRuntimeWindows {
 public:
  virtual ~IRuntimeWindows() = default;
  // Shows the project form named formName (without letter case). kind
  // (TShowKind): a normal window, modal (returns after it closed and
  // releases it), a full-screen background. anyKeyClose: a key press closes it;
  // closeAfterMs: it closes itself after that time (0: never). window
  // receives the new window (nil for a modal one). False when no project
  // form has that name.
  virtual bool ShowPage(StringView formName, int kind, bool anyKeyClose, int closeAfterMs,
                        ObjectRef& window) = 0;
  // The application's main window; nil when there is none.
  virtual ObjectRef MainForm() = 0;
  virtual void Minimize() {}
  virtual void Restore() {}
  virtual IRuntimeWindow* Window(const ObjectRef& ref) = 0;
  virtual IRuntimeMenuItem* MenuItem(const ObjectRef& ref) = 0;
  virtual IRuntimeStatusPanel* StatusPanel(const ObjectRef& ref) = 0;
};

// What the App and Dialogs methods ask of the web page they run in (the
// form of their context); the desktop's windows have no such calls.
class IWebPageCalls {
 public:
  virtual ~IWebPageCalls() = default;
  // Shows the project form named formName (without letter case) as the
  // page (skNormal) or as a sub-page with a history record (skModal);
  // false when no form has that name.
  virtual bool ShowPageNamed(StringView formName, int kind) = 0;
  // Shows text to the browser as a message.
  virtual void ShowBrowserMessage(StringView text) = 0;
  // Ends the session as the Exit command does.
  virtual void EndWebApplication() = 0;
};
// The web page of a run; nullptr on the desktop.
inline IWebPageCalls* WebPageOf(const ActionContext* context) {
  return context ? dynamic_cast<IWebPageCalls*>(context->form) : nullptr;
}

struct MethodCall;
// The common methods on a menu item (element 0); false when element 0 is
// not a menu item.
bool MenuItemCommonMethod(const MethodCall& call);
// App.Minimize and App.Restore: accepted by name on the desktop, not listed.
void AppMinimizeOrRestore(StringView method, bool isWeb);

// The installed windows (nullptr: none).
IRuntimeWindows* RuntimeWindows();
// Installs the process's windows; answers the previous ones.
IRuntimeWindows* SetRuntimeWindows(IRuntimeWindows* windows);

}  // namespace kv
