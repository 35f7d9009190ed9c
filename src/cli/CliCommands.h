// The sub-commands of kestrova-cli. Each command lives in its own file and
// registers itself with a static CliCommandRegistration.
#pragma once
#include <string>
#include <vector>

namespace kv::cli {

struct CliCommand {
  const char* name;     // first word on the command line
  const char* usage;    // one line for the help text
  int (*run)(const std::vector<std::string>& args);  // args after the name
};

void RegisterCliCommand(const CliCommand& command);
const std::vector<CliCommand>& CliCommands();

struct CliCommandRegistration {
  explicit CliCommandRegistration(const CliCommand& command) { RegisterCliCommand(command); }
};

// Prints "kestrova-cli: <message>" to stderr and answers exit code 2.
int UsageError(const std::string& message);

}  // namespace kv::cli
