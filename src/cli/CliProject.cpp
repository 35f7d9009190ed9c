#include "cli/CliProject.h"

#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {

bool ReadPlayedProject(const std::string& file) {
  String name = FromUtf8(file);
  ProcessState& process = Process();
  process.ProjectFileName = name;
  process.AppDir = ExcludeTrailingPathDelimiter(ExtractFileDir(name));
  if (file.size() > 4 && SameTextAscii(FromUtf8(file.substr(file.size() - 4)), u".exe"))
    return ReadAppendedProject(name);
  return ReadProjectFile(name);
}

}  // namespace kv::cli
