// kestrova-cli run PROJECT.ksv: runs the project's start actions without a
// user interface, as the player does before it opens the first form.
// Message boxes print their caption and text to stderr and answer their
// default button; window commands do nothing (there are no windows). An
// action error prints its message and the command exits with 1.
#include <cstdio>
#include <string>

#include "actions/ActionError.h"
#include "actions/Interpreter.h"
#include "cli/CliCommands.h"
#include "data/DbConnection.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("usage: kestrova-cli run PROJECT.ksv");
  String file = FromUtf8(args[0]);
  ProcessState& process = Process();
  process.DesignerMode = false;
  process.ExitRequested = false;
  process.ProjectFileName = file;
  process.AppDir = ExtractFileDir(file);
  if (!ReadProjectFile(file)) {
    std::fprintf(stderr, "kestrova-cli: cannot read project \"%s\"\n", args[0].c_str());
    return 1;
  }
  TZephraProject& project = ZephraProject();
  // Connections marked connected open as the project loads.
  OpenStartupConnections(1);
  ActionContext context;
  context.locals = &project.OnStartActions.Variables;
  int code = 0;
  try {
    DoActions(project.OnStartActions, context);
  } catch (const ActionError& e) {
    std::fprintf(stderr, "kestrova-cli: action error: %s\n", ToUtf8(e.Message()).c_str());
    code = 1;
  }
  ResetProject(false, false, apstNone, 0);
  return code;
}

const CliCommandRegistration registration{
    {"run", "run PROJECT.ksv            run the start actions headless", &Run}};

}  // namespace
}  // namespace kv::cli
