/*
 * Reads the web server's options from the current project, runs the project's start actions once,
 * and installs a windows provider for the runtime methods. That provider answers with web pages or
 * with nothing.
 */
#include "web/WebApplication.h"

#include "actions/Interpreter.h"
#include "methods/RuntimeWindows.h"
#include "model/Global.h"
#include "web/WebForm.h"

namespace kv::web {

WebServerOptions ProjectServerOptions() {
  const TZephraProject& project = ZephraProject();
  WebServerOptions options;
  // A port outside 1 to 65535 falls back to 8888.
  options.port = project.WebPort > 0 && project.WebPort <= 65535 ? static_cast<int>(project.WebPort) : 8888;
  const int64_t minutes = project.WebSessionTimeout > 0 ? project.WebSessionTimeout : 10;
  // Ten minutes gives 600000 ms; the int64_t arithmetic cannot overflow for any stored minute
  // count.
  options.sessionTimeoutMs = minutes * 60 * 1000;
  return options;
}

bool RunWebStartActions() {
  TVoActions& start = ZephraProject().OnStartActions;
  ActionContext context;
  context.locals = &start.Variables;
  RunEventActions(start, context);
  // The start actions can request exit, and then the caller is told not to go on.
  return !Process().ExitRequested;
}

namespace {

// The Form methods in a page act on the page of the call (the App and
// Dialogs methods reach the page itself: IWebPageCalls).
class WebRuntimeWindows final : public IRuntimeWindows {
 public:
  // Pages cannot be opened as separate windows here: the call reports failure and gives back an
  // empty reference.
  bool ShowPage(StringView, int, bool, int, ObjectRef& window) override {
    window = {};
    return false;
  }
  ObjectRef MainForm() override { return {}; }
  IRuntimeWindow* Window(const ObjectRef& ref) override { return TWebForm::FromHandle(ref); }
  IRuntimeMenuItem* MenuItem(const ObjectRef&) override { return nullptr; }
  IRuntimeStatusPanel* StatusPanel(const ObjectRef&) override { return nullptr; }
};

}  // namespace

void InstallWebRuntimeWindows() {
  // The static object lives for the whole process, so the pointer handed to SetRuntimeWindows
  // stays valid.
  static WebRuntimeWindows windows;
  SetRuntimeWindows(&windows);
}

}  // namespace kv::web
