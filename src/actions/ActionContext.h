// What an action list runs in. The interpreter reaches windows, web pages,
// browser sessions and the application only through these interfaces, so
// it runs natively in tests and in the command-line tool; the Win32 runtime
// form, the web page and the player implement them.
//
// Lookup of a variable name (FindActionVariable, Variables.h): the locals,
// then in a web page the page's variables and the session's variables, or on
// the desktop the window's form variables and the application variables.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

struct ActionContext;

// A runtime form window (desktop) or a web page.
class IActionForm {
 public:
  virtual ~IActionForm() = default;
  virtual bool IsWebPage() const { return false; }
  // The form variable that name refers to by the project's naming rule
  // ("~name" in list mode, the bare name without case in script mode).
  virtual PVariable GetVariable(StringView name) = 0;
  // The window's own commands (0, 4-8, 10, 16-36, 38-49; a web page also
  // takes over the commands it treats in its own way, such as 1 and 13).
  // Answers true when the command was handled here; false passes it on to
  // the project executor.
  virtual bool DoAction(const TVoAction& action, ActionContext& context) = 0;
  // The window's custom method of that name, or nullptr.
  virtual TVoActions* FindCustomMethod(StringView name) { return nullptr; }
  // Every custom method of that name, in order (a web page runs them all).
  virtual void FindCustomMethods(StringView name, std::vector<TVoActions*>& out) {
    if (TVoActions* method = FindCustomMethod(name)) out.push_back(method);
  }
  // Called after a project command left ExitRequested set: the window
  // schedules its close (its own close timer when modal or in the designer,
  // otherwise the main window's).
  virtual void ExitRequestedClose() {}
  // SetFocus of one of the window's objects in a web page: the page
  // focuses the object's element when its answer arrives (a desktop view
  // takes the focus itself).
  virtual void FocusObject(TVoObject& object) {}
  // FormResult: 0 none, 1 OK, 2 Cancel.
  virtual int FormResult() const { return 0; }
  // What ctCallObjectMethod can name in the window (MethodCall.h): the
  // window itself, a placed object (family: its object type), a menu item
  // of the menu bar (by the project's naming rule) and a status-bar panel.
  // A nil handle when there is none.
  virtual ObjectRef WindowHandle() { return {}; }
  virtual ObjectRef FindObject(StringView name, int& family) { return {}; }
  virtual ObjectRef FindMenuItem(StringView name) { return {}; }
  virtual ObjectRef FindStatusPanel(int index) { return {}; }
  // Built-in If conditions that look at the window's objects: 3
  // DataSetRecordExists, 4 ObjectSelected, 5 DataSetActive. False when the
  // condition cannot be evaluated.
  virtual bool CheckObjectCondition(int condition, StringView param1, StringView param2,
                                    bool& result) {
    return false;
  }
};

// The time limit of the runs of one web request. The interpreter tests it
// at the back-edges of While and Loop and at custom-method calls, reading the
// clock only every kClockEvery tests; once passed, every run of the request
// stops with an action error.
struct ActionDeadline {
  static constexpr uint32_t kClockEvery = 16;
  int64_t atMs = INT64_MAX;  // steady clock, milliseconds
  uint32_t countdown = 0;
  bool expired = false;
};
// Tests the deadline (see above); true once it has passed.
bool DeadlinePassed(ActionDeadline& deadline);
// Milliseconds of the steady clock the deadlines use.
int64_t DeadlineClockMs();

// A browser session of a web application: its own copy of the application
// variables and of the project custom methods.
class IActionSession {
 public:
  virtual ~IActionSession() = default;
  virtual PVariable GetGlobalVariable(StringView name) = 0;
  virtual TVoActions* FindCustomMethod(StringView name) { return nullptr; }
  virtual void FindCustomMethods(StringView name, std::vector<TVoActions*>& out) {
    if (TVoActions* method = FindCustomMethod(name)) out.push_back(method);
  }
  // The session's own exit request: the Exit command ends the session, never
  // the process, and stops only this session's running list.
  virtual bool& ExitRequest() = 0;
  // If condition 6 against the session's own connections.
  virtual bool DatabaseActive(StringView name, bool& result) { return false; }
  // The time limit of the request being processed; nullptr: none.
  virtual ActionDeadline* Deadline() { return nullptr; }
};

// The application-level services of the project commands (2, 3, 9, 11, 12,
// 14, 15, 34, 50) and of the If condition 6. The player installs its own;
// the default does nothing (headless: no windows, no databases, no shell).
class IActionHost {
 public:
  virtual ~IActionHost() = default;
  // Commands 2, 3, 9, 11, 12, 14, 15, 34 and 50. Answers true when handled.
  // ctShowPageModal runs its result actions itself (RunModalResultActions).
  virtual bool DoProjectCommand(const TVoAction& action, ActionContext& context) { return false; }
  // If condition 6: the database connection named name is connected.
  virtual bool DatabaseActive(StringView name, bool& result) { return false; }
};
IActionHost& ActionHost();
// Installs a host for the process (nullptr restores the default); answers the previous one.
IActionHost* SetActionHost(IActionHost* host);

// The run context of a command.
struct ActionContext {
  IActionForm* form = nullptr;       // window or web page; nullptr for application-level lists
  IActionForm* modalForm = nullptr;  // window whose FormResult the built-in If conditions read
  TVariable* locals = nullptr;       // the locals container (its ArrayValue holds the locals)
  IActionSession* session = nullptr; // web application: the browser session
};

// The exit request a run obeys: the session's in a web session, otherwise
// the process's ExitRequested.
bool& ExitRequestOf(const ActionContext& context);

}  // namespace kv
