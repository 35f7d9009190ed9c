#include "web/WebApplication.h"

#include "actions/Interpreter.h"
#include "methods/RuntimeWindows.h"
#include "model/Global.h"
#include "web/WebForm.h"

namespace kv::web {

WebServerOptions ProjectServerOptions() {
  const TZephraProject& project = ZephraProject();
  WebServerOptions options;
  options.port = project.WebPort > 0 && project.WebPort <= 65535 ? static_cast<int>(project.WebPort) : 8888;
  const int64_t minutes = project.WebSessionTimeout > 0 ? project.WebSessionTimeout : 10;
  options.sessionTimeoutMs = minutes * 60 * 1000;
  return options;
}

bool RunWebStartActions() {
  TVoActions& start = ZephraProject().OnStartActions;
  ActionContext context;
  context.locals = &start.Variables;
  RunEventActions(start, context);
  return !Process().ExitRequested;
}

namespace {

// The App and Form methods in a page act on the page of the call.
class WebRuntimeWindows final : public IRuntimeWindows {
 public:
  bool ShowPage(StringView, int, bool, int, ObjectRef& window) override {
    window = {};
    return false;
  }
  bool ShowWebPage(StringView formName, int kind, const ActionContext& context) override {
    auto* page = dynamic_cast<TWebForm*>(context.form);
    if (page == nullptr) return false;
    const int index = FindFormIndexNoCase(formName);
    if (index < 0) return false;
    page->ShowWebPage(index, kind == 1);
    return true;
  }
  ObjectRef MainForm() override { return {}; }
  void ShowWebMessage(StringView text, const ActionContext& context) override {
    if (auto* page = dynamic_cast<TWebForm*>(context.form)) page->Messages.push_back(String(text));
  }
  void EndWebApplication(const ActionContext& context) override {
    if (auto* page = dynamic_cast<TWebForm*>(context.form)) page->WebAppExit();
  }
  IRuntimeWindow* Window(const ObjectRef& ref) override { return TWebForm::FromHandle(ref); }
  IRuntimeMenuItem* MenuItem(const ObjectRef&) override { return nullptr; }
  IRuntimeStatusPanel* StatusPanel(const ObjectRef&) override { return nullptr; }
};

}  // namespace

void InstallWebRuntimeWindows() {
  static WebRuntimeWindows windows;
  SetRuntimeWindows(&windows);
}

}  // namespace kv::web
