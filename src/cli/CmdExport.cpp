// kestrova-cli export PROJECT.ksv OUT.json: the whole project as readable
// JSON, every form decoded down to each object's properties and action
// lists (for version control and review). "import" turns it back into the
// same bytes.
#include <cstdio>
#include <fstream>

#include "cli/CliCommands.h"
#include "components/ProjectJson.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

int Export(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("usage: kestrova-cli export PROJECT.ksv OUT.json");
  const String input = FromUtf8(args[0]);
  // Form blocks are read from the project file as the designer reads them.
  Process().DesignerMode = true;
  if (!ReadProjectFile(input, false)) {
    std::fprintf(stderr, "kestrova-cli: cannot read %s\n", args[0].c_str());
    return 1;
  }
  Process().ProjectFileName = input;
  Json j;
  try {
    j = ProjectToJson(ZephraProject());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrova-cli: %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
  if (!ZephraProject().Password.empty())
    std::fprintf(stderr, "kestrova-cli: note: %s holds the project's login password in clear text\n",
                 args[1].c_str());
  std::string text = j.dump(1, '\t') + "\n";
  auto out = Platform().files->Open(FromUtf8(args[1]), FileOpen::Create);
  if (!out) {
    std::fprintf(stderr, "kestrova-cli: cannot write %s\n", args[1].c_str());
    return 1;
  }
  out->WriteExact(text.data(), text.size());
  return 0;
}

CliCommandRegistration reg({"export", "export PROJECT.ksv OUT.json   the project as JSON", &Export});

}  // namespace
}  // namespace kv::cli
