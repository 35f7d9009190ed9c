/*
 * Wraps each drive of a facility so that its calls pass straight through, while the events of a
 * write or erase are forwarded through the background work's Post. The events then reach the
 * dialog's listener on the thread that runs posted calls. Each wrapper owns one PostedEvents whose
 * target is set by StartWrite or StartQuickErase. A wrapper is created the first time its index is
 * asked for and is kept afterwards.
 */
#include "win32/cdmenu/PostedDrives.h"

namespace kv::cdmenu::win {
namespace {

// Events handed on to target on the thread of work's posted calls.
class PostedEvents : public IBurnEvents {
 public:
  explicit PostedEvents(IBackgroundWork& work) : work_(work) {}
  // Set by the drive wrapper before a write or erase starts; null drops events.
  IBurnEvents* target = nullptr;

  void WriteStatusEvent(int status, int progress) override {
    Send([status, progress](IBurnEvents& t) { t.WriteStatusEvent(status, progress); });
  }
  void WriteErrorEvent(int kind, const std::vector<String>& texts) override {
    // The texts are copied into the closure, since the caller's vector is only borrowed for this
    // call.
    Send([kind, texts](IBurnEvents& t) { t.WriteErrorEvent(kind, texts); });
  }
  void EraseStatusEvent(int status, int progress) override {
    Send([status, progress](IBurnEvents& t) { t.EraseStatusEvent(status, progress); });
  }
  void EraseErrorEvent(const std::vector<String>& texts) override {
    Send([texts](IBurnEvents& t) { t.EraseErrorEvent(texts); });
  }
  void FileWarningEvent(const String& text, const String& detail) override {
    Send([text, detail](IBurnEvents& t) { t.FileWarningEvent(text, detail); });
  }

 private:
  void Send(std::function<void(IBurnEvents&)> call) {
    // target is read once, so the posted call goes to the listener set when the event was sent,
    // even if target changes before it runs.
    IBurnEvents* t = target;
    if (t) work_.Post([t, call = std::move(call)] { call(*t); });
  }
  IBackgroundWork& work_;
};

}  // namespace

class PostedDrives::PostedDrive : public IDiscDrive {
 public:
  PostedDrive(IDiscDrive& drive, IBackgroundWork& work) : drive_(drive), events_(work) {}
  String DisplayName() override { return drive_.DisplayName(); }
  bool CanWrite() override { return drive_.CanWrite(); }
  std::vector<int> Speeds() override { return drive_.Speeds(); }
  double SpeedFactor(int speed) override { return drive_.SpeedFactor(speed); }
  DiscMedia Media() override { return drive_.Media(); }
  bool CanErase(int mediaType) override { return drive_.CanErase(mediaType); }
  void Eject() override { drive_.Eject(); }
  void CloseTray() override { drive_.CloseTray(); }
  bool StartQuickErase(IBurnEvents& events) override {
    // The target is set before starting, since the drive may report events as soon as it starts.
    events_.target = &events;
    return drive_.StartQuickErase(events_);
  }
  bool StartWrite(const iso::IsoLayout& layout, iso::ISourceTree& tree, int speed, IBurnEvents& events) override {
    events_.target = &events;
    return drive_.StartWrite(layout, tree, speed, events_);
  }
  // Passes straight through; events already posted are not withdrawn here.
  void Abort() override { drive_.Abort(); }
  bool Verified() override { return drive_.Verified(); }

 private:
  IDiscDrive& drive_;
  PostedEvents events_;
};

PostedDrives::PostedDrives(IDiscDrives& facility, IBackgroundWork& work) : facility_(facility), work_(work) {}
PostedDrives::~PostedDrives() = default;

IDiscDrive* PostedDrives::Drive(size_t index) {
  IDiscDrive* d = facility_.Drive(index);
  // When the facility has no drive at index, null is returned and drives_ does not grow.
  if (!d) return nullptr;
  // Example: index 2 on an empty vector makes size 3; slots 0 and 1 stay null until asked for.
  if (drives_.size() <= index) drives_.resize(index + 1);
  // One wrapper per index, so the pointer the dialog holds and its events target stay stable.
  if (!drives_[index]) drives_[index] = std::make_unique<PostedDrive>(*d, work_);
  return drives_[index].get();
}

}  // namespace kv::cdmenu::win
