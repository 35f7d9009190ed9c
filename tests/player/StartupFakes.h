// Test fakes for the start-up: a host that records the windows it is asked
// for, and system, shell and version services with fixed answers.
#pragma once
#include <functional>
#include <map>

#include "player/Startup.h"
#include "support/TestSupport.h"

namespace kv::test {

// Records each host request as a string in call order, so a test can compare the whole start-up
// sequence in one vector; every window request succeeds.
class FakeStartupHost : public IStartupHost {
 public:
  bool CreateDesignerWindows() override {
    calls.push_back("designer");
    return true;
  }
  void ShowStartWindow() override { calls.push_back("start-window"); }
  void ReleaseStartWindow() override { calls.push_back("release-start-window"); }
  bool CreatePlayerWindow(StringView title, bool show) override {
    calls.push_back("player:" + ToUtf8(title) + (show ? ":shown" : ":hidden"));
    return true;
  }
  // Runs onLoop (when set) at the point where the real loop would run, then returns 0 as the
  // loop's exit code.
  int RunMessageLoop() override {
    calls.push_back("loop");
    if (onLoop) onLoop();
    return 0;
  }
  std::vector<std::string> calls;
  std::function<void()> onLoop;  // looks at the state while the program runs
};

// Answers with fixed values held in public fields that each test may change before the start-up
// runs.
class FakeSystemInfo : public ISystemInfo {
 public:
  std::optional<OsVersion> GetVersion() override { return version; }
  String ExecutablePath() override { return exePath; }
  std::vector<String> Arguments() override { return args; }
  uint32_t LastError() override { return error; }
  void SetLastError(uint32_t code) override { error = code; }
  String ErrorText(uint32_t code) override { return u"System error " + IntToStr(code) + u"."; }
  // Returns at once, so a start-up that waits costs the tests no time.
  void Sleep(uint32_t) override {}
  // The default version is one the platform check accepts, so tests that do not set a version get
  // past the check.
  std::optional<OsVersion> version = OsVersion{true, 6, 1, 7601};
  String exePath;
  std::vector<String> args;
  uint32_t error = 0;
};

// Folder paths come from a map keyed by the number passed in; an absent key gives an empty string,
// which a test uses to mean the folder cannot be determined.
class FakeShell : public IShell {
 public:
  String SpecialFolderPath(int csidl) override {
    auto it = folders.find(csidl);
    return it == folders.end() ? String() : it->second;
  }
  bool BringWindowToFront(intptr_t handle) override {
    broughtToFront.push_back(handle);
    return true;
  }
  std::map<int, String> folders;
  std::vector<intptr_t> broughtToFront;
};

class FakeFileVersion : public IFileVersion {
 public:
  // The lookup uses the exact path string; a path not in the map gives default-constructed info,
  // meaning the file has no version information.
  FileVersionInfo Query(StringView fileName) override {
    auto it = originalNames.find(String(fileName));
    if (it == originalNames.end()) return {};
    return {u"1.0.0.0", it->second};
  }
  std::map<String, String> originalNames;
};

// A recording user interface that also keeps the application title.
class TitleRecordingUi : public RecordingUi {
 public:
  // Each call adds one entry, so the tests can tell both whether the title was set and how often.
  void SetApplicationTitle(StringView title) override { titles.emplace_back(title); }
  std::vector<String> titles;
};

}  // namespace kv::test
