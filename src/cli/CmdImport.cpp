// kestrova-cli import IN.json OUT.ksv: writes the project file a JSON form
// (made by "export" or by hand) describes. A JSON exported from a file this
// system wrote gives that file's bytes again.
#include <cstdio>

#include "cli/CliCommands.h"
#include "components/ProjectJson.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

int Import(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("usage: kestrova-cli import IN.json OUT.ksv");
  auto in = Platform().files->Open(FromUtf8(args[0]), FileOpen::Read);
  if (!in) {
    std::fprintf(stderr, "kestrova-cli: cannot open %s\n", args[0].c_str());
    return 1;
  }
  std::string text(static_cast<size_t>(in->Size()), '\0');
  in->ReadExact(text.data(), text.size());
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    std::fprintf(stderr, "kestrova-cli: %s is not valid JSON\n", args[0].c_str());
    return 1;
  }
  try {
    ProjectFromJson(j, ZephraProject());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrova-cli: %s: %s\n", args[0].c_str(), e.what());
    ResetProject(false, false, apstNone, 0);
    return 1;
  }
  if (!SaveProjectFile(FromUtf8(args[1]))) {
    std::fprintf(stderr, "kestrova-cli: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

CliCommandRegistration reg({"import", "import IN.json OUT.ksv        a project file from its JSON form", &Import});

}  // namespace
}  // namespace kv::cli
