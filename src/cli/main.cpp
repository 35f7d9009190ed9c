// kestrova-cli: inspects, converts, builds and runs projects without a GUI.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "base/Strings.h"
#include "platform/Platform.h"
#include "player/CoreServices.h"

namespace kv::cli {

// Registration objects in other files register while static objects are being built, in no fixed
// order across files; a function-local static is created on its first call, so it exists whichever
// file registers first.
static std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}
void RegisterCliCommand(const CliCommand& command) { Registry().push_back(command); }
const std::vector<CliCommand>& CliCommands() { return Registry(); }

// Returns 2, the exit code for a bad command line, so callers can write return UsageError(...).
int UsageError(const std::string& message) {
  std::fprintf(stderr, "kestrova-cli: %s\n", message.c_str());
  return 2;
}

static int Help() {
  std::printf("Usage: kestrova-cli COMMAND [ARGUMENTS]\n\nCommands:\n");
  // Registered commands print in registration order; help and version are handled in Main and
  // never enter the registry.
  for (const auto& c : CliCommands()) std::printf("  %s\n", c.usage);
  std::printf("  help\n  version\n");
  return 0;
}

// Platform and core services are installed before any command, help included. The first registered
// command whose name equals args[0] runs with the remaining arguments, and a std::exception
// escaping it becomes exit code 1.
static int Main(std::vector<std::string> args) {
  InstallDefaultPlatform();
  InstallCoreServices();
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") return Help();
  if (args[0] == "version" || args[0] == "--version") {
    std::printf("kestrova-cli 1.0.0\n");
    return 0;
  }
  for (const auto& c : CliCommands()) {
    if (args[0] == c.name) {
      try {
        return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrova-cli: %s\n", e.what());
        return 1;
      }
    }
  }
  return UsageError("unknown command \"" + args[0] + "\"; try: kestrova-cli help");
}

}  // namespace kv::cli

#ifdef _WIN32
// Windows passes arguments as wide strings; each goes through kv::String and ToUtf8, so every
// command receives UTF-8 std::string arguments as on other platforms.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::wstring_view w(argv[i]);
    args.push_back(kv::ToUtf8(kv::String(w.begin(), w.end())));
  }
  return kv::cli::Main(std::move(args));
}
#else
int main(int argc, char** argv) { return kv::cli::Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
