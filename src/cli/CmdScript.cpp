// kestrova-cli script: an action list of a project as script text, and a
// script text back into the list.
//   script print PROJECT.ksv WHAT                 the lines as the action
//                                                 editor shows them
//   script parse PROJECT.ksv WHAT FILE.txt -o OUT.ksv
// WHAT names a project-level list: "start", "exit", "method:NAME" or
// "event:NAME" (a custom method or event of the project), or a list of a
// form or of one of its objects: "form:Form1/show",
// "form:Form1/object:Button1/click" (components/FormActionLists.h).
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ScriptParser.h"
#include "actions/ScriptPrinter.h"
#include "cli/CliCommands.h"
#include "components/FormActionLists.h"
#include "model/Global.h"
#include "model/Naming.h"
#include "model/ProjectFile.h"
#include "platform/Platform.h"

namespace kv::cli {
namespace {

TVoActions* FindInGroup(TVoActionsGroup& group, StringView name) {
  for (auto& list : group.ActionsGroup)
    if (list && SameName(ZephraProject().AppScriptType, list->StringParam, name)) return list.get();
  return nullptr;
}

// The list WHAT names, or nullptr after reporting. A form list is opened in
// formList, which keeps the form loaded until the list is stored.
TVoActions* SelectList(const std::string& what, ProjectFormActionList& formList) {
  TZephraProject& p = ZephraProject();
  if (what.rfind("form:", 0) == 0) {
    String error;
    if (!formList.Open(FromUtf8(what), error)) {
      std::fprintf(stderr, "kestrova-cli: %s\n", ToUtf8(error).c_str());
      return nullptr;
    }
    return formList.List;
  }
  if (what == "start") return &p.OnStartActions;
  if (what == "exit") return &p.OnExitActions;
  TVoActions* list = nullptr;
  if (what.rfind("method:", 0) == 0)
    list = FindInGroup(p.CustomMethods, FromUtf8(what.substr(7)));
  else if (what.rfind("event:", 0) == 0)
    list = FindInGroup(p.CustomEvents, FromUtf8(what.substr(6)));
  else {
    UsageError("unknown list \"" + what + "\" (start, exit, method:NAME, event:NAME or form:NAME/...)");
    return nullptr;
  }
  if (!list) std::fprintf(stderr, "kestrova-cli: the project has no list \"%s\"\n", what.c_str());
  return list;
}

bool ReadTextFile(const std::string& path, String& text) {
  auto stream = Platform().files ? Platform().files->Open(FromUtf8(path), FileOpen::Read) : nullptr;
  if (!stream) return false;
  const int64_t kMaxScript = 64 << 20;
  if (stream->Size() > kMaxScript) return false;
  std::string bytes(static_cast<size_t>(stream->Size()), '\0');
  stream->ReadExact(bytes.data(), bytes.size());
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  text = FromUtf8(bytes);
  return true;
}

int Print(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("usage: script print PROJECT.ksv WHAT");
  Process().DesignerMode = true;
  Process().ProjectFileName = FromUtf8(args[0]);
  if (!ReadProjectFile(FromUtf8(args[0]), true)) return 1;
  ProjectFormActionList formList;
  TVoActions* list = SelectList(args[1], formList);
  if (!list) return 1;
  std::vector<String> lines;
  String error;
  if (!PrintActionsScript(*list, lines, error)) {
    std::fprintf(stderr, "kestrova-cli: %s\n", ToUtf8(error).c_str());
    return 1;
  }
  for (const auto& line : lines) std::printf("%s\n", ToUtf8(line).c_str());
  return 0;
}

int Parse(const std::vector<std::string>& args) {
  if (args.size() != 5 || args[3] != "-o")
    return UsageError("usage: script parse PROJECT.ksv WHAT FILE.txt -o OUT.ksv");
  String text;
  if (!ReadTextFile(args[2], text)) {
    std::fprintf(stderr, "kestrova-cli: cannot read \"%s\"\n", args[2].c_str());
    return 1;
  }
  String projectFile = FromUtf8(args[0]);
  Process().DesignerMode = true;
  Process().ProjectFileName = projectFile;
  if (!ReadProjectFile(projectFile, true)) return 1;
  ProjectFormActionList formList;
  TVoActions* list = SelectList(args[1], formList);
  if (!list) return 1;
  ScriptParseOptions options;
  ScriptFormContext formContext;
  if (formList.Form) {
    // A form's list may call its objects, menu items, status panels,
    // custom methods and form variables.
    TFormModel& form = *formList.Form;
    formContext.root = form.PanelObject.get();
    formContext.menuItems = &form.MainMenu;
    formContext.statusPanels = static_cast<int>(form.StatusPanels.size());
    formContext.customMethods = &form.CustomMethods;
    formContext.variables = &form.Variables;
    options.form = &formContext;
  } else {
    options.projectAction = true;  // project-level lists: no form, no object calls
  }
  options.doVariables = true;
  String error;
  TVoActions parsed;
  TVariable locals = {};
  locals.VarType = vtArray;
  int line = ParseActionsScript(ScriptLinesOf(text), parsed, locals, options, error);
  if (line >= 0) {
    std::fprintf(stderr, "kestrova-cli: %s\n", ToUtf8(ScriptErrorText(error, line)).c_str());
    return 1;
  }
  list->Actions = std::move(parsed.Actions);
  list->Variables.ArrayValue = std::move(locals.ArrayValue);
  if (formList.Form && !formList.Store()) return 1;
  // Unedited form blocks are copied from the project read above; the save
  // goes through a temporary file, so OUT may be the project itself.
  Process().ProjectFileName = projectFile;
  if (!SaveProjectFile(FromUtf8(args[4]))) return 1;
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "print") return Print({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "parse") return Parse({args.begin() + 1, args.end()});
  return UsageError("usage: script print PROJECT.ksv WHAT | script parse PROJECT.ksv WHAT FILE.txt -o OUT.ksv");
}

CliCommandRegistration registration({"script",
                                     "script print PROJECT.ksv WHAT | script parse PROJECT.ksv WHAT FILE.txt "
                                     "-o OUT.ksv   (WHAT: start, exit, method:NAME, event:NAME, form:F/show, form:F/object:O/click ...)",
                                     Run});

}  // namespace
}  // namespace kv::cli
