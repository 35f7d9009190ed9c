#include "cli/CliProject.h"

#include <filesystem>
#include <system_error>

#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

// The file's full path: a project named without its folder ("probe.ksv"
// run from that folder) has the current folder as its folder, so that its
// relative paths (".\data.db") resolve there and not at the root.
String FullPath(const std::string& file) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::absolute(std::filesystem::path(std::u8string(file.begin(), file.end())), error);
  if (error || full.empty()) return FromUtf8(file);
  const std::u8string text = full.u8string();
  return FromUtf8(std::string(text.begin(), text.end()));
}

}  // namespace

bool ReadPlayedProject(const std::string& file) {
  String name = FullPath(file);
  ProcessState& process = Process();
  process.ProjectFileName = name;
  process.AppDir = ExcludeTrailingPathDelimiter(ExtractFileDir(name));
  if (file.size() > 4 && SameTextAscii(FromUtf8(file.substr(file.size() - 4)), u".exe"))
    return ReadAppendedProject(name);
  return ReadProjectFile(name);
}

}  // namespace kv::cli
