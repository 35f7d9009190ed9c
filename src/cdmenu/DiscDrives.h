// The disc drives the disc writer works with: on Windows the system's
// burning service (Win32 layer), in tests a recording fake. A facility that
// cannot start (no service on this system) answers false from Initialize;
// the dialog still saves ISO files then.
//
// Operations that run long (write, erase) start and return at once; their
// progress and end arrive as events (IBurnEvents), on any thread: the
// dialog hands them to its user-interface thread.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Strings.h"
#include "cdmenu/IsoLayout.h"

namespace kv::cdmenu {

// Status codes of the write events: 0 preparing, 1-3 progress, 4 closing
// track, 5 lead-in, 6 lead-out, 8 updating the volume, 9 finished,
// 10 cancelled, 11 failed.
enum WriteStatus : int {
  wsPreparing = 0, wsProgress = 2, wsClosingTrack = 4, wsLeadIn = 5, wsLeadOut = 6, wsUpdatingVolume = 8,
  wsFinished = 9, wsCancelled = 10, wsFailed = 11
};
// Erase status codes: 0 started, 1 progress, 2 finished, 3 failed.
enum EraseStatus : int { esStarted = 0, esProgress = 1, esFinished = 2, esFailed = 3 };
// Kinds of write errors.
enum WriteErrorKind : int { wekDevice = 1, wekOutputFile = 2, wekSourceFile = 3, wekSystem = 5 };

class IBurnEvents {
 public:
  virtual ~IBurnEvents() = default;
  virtual void WriteStatusEvent(int status, int progress) = 0;
  // texts: one text, or for a device error the device's three.
  virtual void WriteErrorEvent(int kind, const std::vector<String>& texts) = 0;
  virtual void EraseStatusEvent(int status, int progress) = 0;
  virtual void EraseErrorEvent(const std::vector<String>& texts) = 0;
  virtual void FileWarningEvent(const String& text, const String& detail) = 0;
};

struct DiscMedia {
  bool present = false;
  int type = 0;  // the facility's code of the media kind
  bool rewritable = false;
  uint64_t freeBlocks = 0;
  uint32_t blockSize = 2048;
};

class IDiscDrive {
 public:
  virtual ~IDiscDrive() = default;
  virtual String DisplayName() = 0;
  virtual bool CanWrite() = 0;
  // Write speeds the drive offers (the facility's values) and each one's
  // factor of the base speed of the media ("x").
  virtual std::vector<int> Speeds() = 0;
  virtual double SpeedFactor(int speed) = 0;
  virtual DiscMedia Media() = 0;
  virtual bool CanErase(int mediaType) = 0;
  virtual void Eject() = 0;
  virtual void CloseTray() = 0;
  virtual bool StartQuickErase(IBurnEvents& events) = 0;
  // Writes the image of layout (contents read from tree) at speed (0: the
  // fastest) with the volume label.
  virtual bool StartWrite(const iso::IsoLayout& layout, iso::ISourceTree& tree, int speed, IBurnEvents& events) = 0;
  virtual void Abort() = 0;
  // Whether the finished write was verified.
  virtual bool Verified() = 0;
};

class IDiscDrives {
 public:
  virtual ~IDiscDrives() = default;
  virtual bool Initialize() = 0;
  virtual size_t Count() = 0;
  virtual IDiscDrive* Drive(size_t index) = 0;
};

}  // namespace kv::cdmenu
