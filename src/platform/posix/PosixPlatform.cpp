// The platform services of the native Linux build (CLI and tests): POSIX
// files and system facts, shell folders under the home directory, and the
// headless user interface.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/HeadlessUi.h"
#include "platform/Platform.h"
#include "platform/posix/PosixFiles.h"

namespace kv {
namespace {

class PosixSystem : public ISystemInfo {
 public:
  std::optional<OsVersion> GetVersion() override { return OsVersion{true, 6, 1, 7601}; }
  String ExecutablePath() override {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return FromUtf8(std::string_view(buf, static_cast<size_t>(n)));
  }
  std::vector<String> Arguments() override { return arguments; }
  uint32_t LastError() override { return static_cast<uint32_t>(errno); }
  void SetLastError(uint32_t code) override { errno = static_cast<int>(code); }
  String ErrorText(uint32_t code) override { return FromUtf8(std::strerror(static_cast<int>(code))); }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::vector<String> arguments;
};

class PosixShell : public IShell {
 public:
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
  bool BringWindowToFront(intptr_t) override { return false; }
};

class NoFileVersion : public IFileVersion {
 public:
  FileVersionInfo Query(StringView) override { return {}; }
};

class NoRegistry : public IRegistry {
 public:
  std::optional<String> ReadString(StringView, StringView) override { return std::nullopt; }
  bool WriteString(StringView, StringView, StringView) override { return false; }
  bool DeleteValue(StringView, StringView) override { return false; }
};

}  // namespace

void InstallDefaultPlatform() {
  static HeadlessUi ui;
  static PosixSystem system;
  static PosixShell shell;
  static NoFileVersion fileVersion;
  static PosixFiles files;
  static NoRegistry registry;
  PlatformServices& p = Platform();
  p.ui = &ui;
  p.system = &system;
  p.shell = &shell;
  p.fileVersion = &fileVersion;
  p.files = &files;
  p.registry = &registry;
  p.timers = nullptr;
}

}  // namespace kv
