// libFuzzer target: action script text (UTF-8) through the script parser,
// as the action editor parses a project list. Invariant: a failure names a
// message and a line inside the text; a script that parses prints, and the
// printed script parses again and prints the same. Seeds:
// fuzz/corpus/script_parser.
#include "FuzzSupport.h"
#include "actions/ScriptParser.h"
#include "actions/ScriptPrinter.h"

using namespace kv;

namespace {
// Parses lines into list (locals included); answers the failing line or -1.
int Parse(const std::vector<String>& lines, TVoActions& list, String& error) {
  ScriptParseOptions options;
  options.projectAction = true;
  options.doVariables = true;
  return ParseActionsScript(lines, list, list.Variables, options, error);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  ResetProject(false, false, apstScript, 0);
  // A project custom method for scripts to call (the seeds call "Twice").
  auto twice = std::make_unique<TVoActions>();
  twice->StringParam = u"Twice";
  ZephraProject().CustomMethods.ActionsGroup.push_back(std::move(twice));
  const std::vector<String> lines =
      ScriptLinesOf(FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
  TVoActions list;
  list.Variables.VarType = vtArray;
  String error;
  const int stopped = Parse(lines, list, error);
  FUZZ_CHECK(ui.shown == 0);
  if (stopped >= 0) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(stopped <= static_cast<int>(lines.size()));
    return 0;
  }
  std::vector<String> printed;
  FUZZ_CHECK(PrintActionsScript(list, printed, error));
  TVoActions again;
  again.Variables.VarType = vtArray;
  FUZZ_CHECK(Parse(printed, again, error) == -1);
  std::vector<String> reprinted;
  FUZZ_CHECK(PrintActionsScript(again, reprinted, error));
  FUZZ_CHECK(reprinted == printed);
  return 0;
}
