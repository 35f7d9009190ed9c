// The platform services of the native Linux build (CLI and tests): POSIX
// files and system facts, shell folders under the home directory, and the
// headless user interface.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "base/PeImage.h"
#include "base/PeImageVersion.h"
#include "platform/HeadlessUi.h"
#include "platform/Platform.h"
#include "platform/posix/PosixFiles.h"

namespace kv {
namespace {

class PosixSystem : public ISystemInfo {
 public:
  // A fixed version is reported instead of anything read from the host.
  std::optional<OsVersion> GetVersion() override { return OsVersion{true, 6, 1, 7601}; }
  String ExecutablePath() override {
    char buf[4096];
    // readlink does not add a terminator, so n alone bounds the name; a failure or empty result
    // gives an empty string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return FromUtf8(std::string_view(buf, static_cast<size_t>(n)));
  }
  std::vector<String> Arguments() override { return arguments; }
  // Both map onto errno, which is per thread, so a code is meaningful only right after the failing
  // call on the same thread.
  uint32_t LastError() override { return static_cast<uint32_t>(errno); }
  void SetLastError(uint32_t code) override { errno = static_cast<int>(code); }
  String ErrorText(uint32_t code) override { return FromUtf8(std::strerror(static_cast<int>(code))); }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  // Filled by the program at start-up; Arguments returns a copy.
  std::vector<String> arguments;
};

class PosixShell : public IShell {
 public:
  // Each known id maps to a folder under HOME, several ids sharing one; with HOME unset the base
  // is /tmp, and any other id gives an empty string.
  String SpecialFolderPath(int csidl) override {
    const char* home = std::getenv("HOME");
    std::string base = home ? home : "/tmp";
    switch (csidl) {
      case 0x00: case 0x10: return FromUtf8(base + "/Desktop");
      case 0x05: case 0x0C: return FromUtf8(base + "/Documents");
      case 0x0D: return FromUtf8(base + "/Music");
      case 0x0E: return FromUtf8(base + "/Videos");
      case 0x27: return FromUtf8(base + "/Pictures");
      case 0x1A: return FromUtf8(base + "/.config");
      case 0x1C: return FromUtf8(base + "/.local/share");
      case 0x28: return FromUtf8(base);
      default: return {};
    }
  }
  // There are no windows here, so nothing can be raised.
  bool BringWindowToFront(intptr_t) override { return false; }
};

// Reads the version information straight from the executable's resources.
// Only the headers and the sections are read, never data appended after them
// (a built application's project).
class PosixFileVersion : public IFileVersion {
 public:
  FileVersionInfo Query(StringView fileName) override {
    static constexpr int64_t kMaxImage = 256 << 20;
    PosixFiles files;
    std::unique_ptr<Stream> in = files.Open(fileName, FileOpen::Read);
    if (!in) return {};
    try {
      // Reads at most the first 64 KiB for the headers. For a 1 MiB file whose sections end at 300
      // KiB, the buffer then grows to 300 KiB and only the remaining 236 KiB are read; the end is
      // also capped at the file size and at 256 MiB.
      std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int64_t>(in->Size(), 64 << 10)));
      in->ReadExact(bytes.data(), bytes.size());
      pe::Headers headers;
      String error;
      if (!pe::ParseHeaders(bytes, headers, error)) return {};
      int64_t end = std::min<int64_t>({static_cast<int64_t>(headers.EndOfSections()), in->Size(), kMaxImage});
      if (end > static_cast<int64_t>(bytes.size())) {
        size_t have = bytes.size();
        bytes.resize(static_cast<size_t>(end));
        in->ReadExact(bytes.data() + have, bytes.size() - have);
      }
      pe::Image image;
      pe::VersionSummary summary;
      if (!image.Parse(bytes, error) || !pe::ReadVersionSummary(image, summary, error)) return {};
      return {summary.Get(u"FileVersion"), summary.Get(u"OriginalFilename")};
    } catch (const std::exception&) {
      return {};
    }
  }
};

class NoRegistry : public IRegistry {
 public:
  // No registry exists here: reads find nothing and writes and deletes fail.
  std::optional<String> ReadString(StringView, StringView) override { return std::nullopt; }
  bool WriteString(StringView, StringView, StringView) override { return false; }
  bool DeleteValue(StringView, StringView) override { return false; }
};

}  // namespace

void InstallDefaultPlatform() {
  // Function-local statics live until exit, so the pointers stored in Platform() stay valid;
  // calling again reassigns the same objects.
  static HeadlessUi ui;
  static PosixSystem system;
  static PosixShell shell;
  static PosixFileVersion fileVersion;
  static PosixFiles files;
  static NoRegistry registry;
  PlatformServices& p = Platform();
  p.ui = &ui;
  p.system = &system;
  p.shell = &shell;
  p.fileVersion = &fileVersion;
  p.files = &files;
  p.registry = &registry;
}

}  // namespace kv
