#include "web/WebApplication.h"

#include "actions/Interpreter.h"
#include "model/Global.h"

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

}  // namespace kv::web
