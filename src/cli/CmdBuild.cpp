// kestrova-cli build PROJECT.ksv [-o OUT.exe] [--exe Kestrova.exe]: builds an
// application without the designer. The output defaults to the project's
// own output name; the executable copied defaults to Kestrova.exe beside the
// cli, then build/win32/Kestrova.exe of the build tree the cli sits in.
#include <cstdio>
#include <string>

#include "cli/CliCommands.h"
#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

String DefaultExecutable() {
  const String self = Platform().system->ExecutablePath();
  String dir = ExtractFileDir(self);
  const char16_t sep = Platform().files->PathDelimiter();
  std::vector<String> candidates = {dir + sep + u"Kestrova.exe"};
  // build/<tree>/kestrova-cli -> build/win32/Kestrova.exe
  String build = ExtractFileDir(dir);
  // At a filesystem root ExtractFileDir gives an empty parent, and only the cli's own folder is
  // tried.
  if (!build.empty()) candidates.push_back(build + sep + u"win32" + sep + u"Kestrova.exe");
  for (const auto& c : candidates)
    if (Platform().files->Exists(c)) return c;
  return candidates.front();
}

int RunBuild(const std::vector<std::string>& args) {
  std::string project, output, exe;
  // Each option needs the argument after it. An option in last place with no value, any unknown
  // option and a second project name all fall to the usage error.
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--exe" && i + 1 < args.size()) {
      exe = args[++i];
    } else if (!args[i].empty() && args[i][0] != '-' && project.empty()) {
      project = args[i];
    } else {
      return UsageError("usage: kestrova-cli build PROJECT.ksv [-o OUT.exe] [--exe Kestrova.exe]");
    }
  }
  if (project.empty()) return UsageError("usage: kestrova-cli build PROJECT.ksv [-o OUT.exe] [--exe Kestrova.exe]");
  const String projectPath = FromUtf8(project);
  // Set before ReadProjectFile so the project is read in designer mode, as export also does.
  Process().DesignerMode = true;
  if (!ReadProjectFile(projectPath, true)) {
    std::fprintf(stderr, "kestrova-cli: \"%s\" is not a readable project\n", project.c_str());
    return 1;
  }
  // Recorded only after a successful read and before GetOutputFileName, which supplies the default
  // output name.
  Process().ProjectFileName = projectPath;
  const String source = exe.empty() ? DefaultExecutable() : FromUtf8(exe);
  if (!Platform().files->Exists(source)) {
    std::fprintf(stderr, "kestrova-cli: executable \"%s\" not found (use --exe)\n", ToUtf8(source).c_str());
    return 1;
  }
  const String out = output.empty() ? GetOutputFileName() : FromUtf8(output);
  if (!BuildApplication(out, source)) {
    std::fprintf(stderr, "kestrova-cli: building \"%s\" failed\n", ToUtf8(out).c_str());
    return 1;
  }
  // On success stdout carries only the output path, so a script can capture it.
  std::printf("%s\n", ToUtf8(out).c_str());
  return 0;
}

// Static construction adds "build" to the command table before main runs.
CliCommandRegistration registration({"build",
                                     "build PROJECT.ksv [-o OUT.exe] [--exe Kestrova.exe]  build an application",
                                     RunBuild});

}  // namespace
}  // namespace kv::cli
