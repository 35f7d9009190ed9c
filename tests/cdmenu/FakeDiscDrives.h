// A recording fake of the disc drive facility, for tests only: drives with
// the media, speeds and answers a test sets; what the dialog asked of them
// is recorded, and the test sends the events a real drive would.
#pragma once
#include <string>
#include <vector>

#include "cdmenu/DiscBurner.h"
#include "cdmenu/DiscDrives.h"

namespace kv::cdmenu::test {

class FakeDrive : public IDiscDrive {
 public:
  String name = u"FAKE DVD-RW";
  bool canWrite = true;
  std::vector<int> speeds;                 // factor = speed / 1000
  DiscMedia media;
  bool canErase = true, startsWrite = true, startsErase = true, verified = false;
  std::vector<std::string> calls;          // what the dialog asked
  IBurnEvents* events = nullptr;           // of the running operation
  int writtenSpeed = -1;
  uint32_t writtenSectors = 0;

  String DisplayName() override { return name; }
  bool CanWrite() override { return canWrite; }
  std::vector<int> Speeds() override { return speeds; }
  double SpeedFactor(int speed) override { return speed / 1000.0; }
  DiscMedia Media() override { return media; }
  bool CanErase(int) override { return canErase; }
  void Eject() override { calls.push_back("eject"); }
  void CloseTray() override { calls.push_back("close tray"); }
  bool StartQuickErase(IBurnEvents& e) override {
    calls.push_back("erase");
    events = &e;
    return startsErase;
  }
  bool StartWrite(const iso::IsoLayout& layout, iso::ISourceTree&, int speed, IBurnEvents& e) override {
    calls.push_back("write");
    events = &e;
    writtenSpeed = speed;
    writtenSectors = layout.TotalSectors;
    return startsWrite;
  }
  void Abort() override { calls.push_back("abort"); }
  bool Verified() override { return verified; }
};

class FakeDrives : public IDiscDrives {
 public:
  bool initializes = true;
  std::vector<FakeDrive> drives;
  bool Initialize() override { return initializes; }
  size_t Count() override { return drives.size(); }
  IDiscDrive* Drive(size_t i) override { return i < drives.size() ? &drives[i] : nullptr; }
};

// Background work run at once on the calling thread, posted calls too.
class InlineWork : public IBackgroundWork {
 public:
  bool starts = true;
  bool Start(std::function<void()> work) override {
    if (!starts) return false;
    work();
    return true;
  }
  void Post(std::function<void()> call) override { call(); }
};

}  // namespace kv::cdmenu::test
