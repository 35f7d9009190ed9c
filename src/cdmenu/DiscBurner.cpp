/*
 * Runs the disc writing dialog without its window. Open builds the ISO layout of a folder and
 * lists the writable drives; Write, SaveIso, QuickErase, Eject and CloseTray then act on the
 * selected drive. A disc write or erase is started on the drive with this object passed for its
 * events, while an ISO save runs on IBackgroundWork and posts the same status and error events
 * back. The handlers append log lines, update progress and busy state and call Changed through
 * Notify, so the window redraws from these fields. Those five actions do nothing while busy_ is
 * set, and only Idle clears it.
 */
#include "cdmenu/DiscBurner.h"

#include <chrono>
#include <cstdio>

#include "cdmenu/IsoWriter.h"
#include "model/Global.h"
#include "platform/Platform.h"

namespace kv::cdmenu {
namespace {

void Info(const String& text) { ShowMessageBox(text, u"Information", MsgIcon::Information); }
void Error(const String& text) { ShowMessageBox(text, u"Error", MsgIcon::Error); }

// How the end of our image writer is told as the write events of a drive.
struct OutcomeEvents {
  iso::WriteOutcome::Kind kind;
  int errorKind;  // 0: no error event
  int status;
};
// Each outcome of the image writer is posted as an optional error event followed by a status
// event, e.g. OutputError gives WriteErrorEvent(wekOutputFile, detail) and then wsFailed.
constexpr OutcomeEvents kOutcomeEvents[] = {
    {iso::WriteOutcome::Done, 0, wsFinished},
    {iso::WriteOutcome::Cancelled, 0, wsCancelled},
    {iso::WriteOutcome::SourceError, wekSourceFile, wsFailed},
    {iso::WriteOutcome::OutputError, wekOutputFile, wsFailed},
};

}  // namespace

DiscBurner::DiscBurner(IDiscDrives& drives, IBackgroundWork& work) : facility_(drives), work_(work) {}

// Clearing the shared alive flag makes events still queued by a background job skip their call,
// and setting the cancel flag makes the job's progress callback answer false to the image writer.
DiscBurner::~DiscBurner() {
  *alive_ = false;
  if (cancelIso_) *cancelIso_ = true;
}

String DiscBurner::MegaBytes(uint64_t bytes) {
  char text[64];
  // 1048576 is the bytes in a MiB: 734003200 bytes shows as "700.00 MB".
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / 1048576.0);
  return FromUtf8(text);
}

String DiscBurner::SpeedText(double factor) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2fx", factor);
  return FromUtf8(text);
}

void DiscBurner::Notify() {
  if (Changed) Changed();
}

// Each log line also becomes the status text, so the status always shows the latest entry.
void DiscBurner::AddLog(int icon, const String& text) {
  log_.push_back({icon, text});
  status_ = text;
  Notify();
}

void DiscBurner::Idle() {
  busy_ = false;
  unloadOk_ = true;
  Notify();
}

// unloadOk_ is kept the reverse of busy_ here and in Idle; EraseErrorEvent alone sets it without
// touching busy_.
void DiscBurner::SetBusy() {
  busy_ = true;
  unloadOk_ = false;
  Notify();
}

IDiscDrive* DiscBurner::Selected() {
  // Answers null before Open initialized the drives or when no list entry is chosen; drives_
  // stores each entry's facility index, so list entry 0 may be drive 2.
  if (!initialized_ || selectedDrive_ < 0 || selectedDrive_ >= static_cast<int>(drives_.size())) return nullptr;
  return facility_.Drive(static_cast<size_t>(drives_[selectedDrive_].value));
}

bool DiscBurner::BuildLayout(const String& extraExclude, bool logged) {
  iso::IsoOptions options;
  options.label = label_;
  options.now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // The project file is left out of the image when it lies inside the folder; an empty relative
  // path adds no exclusion.
  String project = tree_->RelativeToRoot(projectFile_);
  if (!project.empty()) options.exclude.push_back(project);
  if (!extraExclude.empty()) options.exclude.push_back(extraExclude);
  std::string error;
  // Build log lines are shown only when logged is true, so the rebuild before an ISO save stays
  // quiet; a failure is logged either way.
  bool ok = layout_.Build(*tree_, options, [this, logged](const iso::LogLine& line) {
    if (logged) AddLog(line.icon, line.text);
  }, error);
  if (!ok) AddLog(iso::liError, FromUtf8(error));
  return ok;
}

void DiscBurner::Open(const String& dir, const String& label, const String& projectFile) {
  dir_ = dir;
  label_ = label;
  projectFile_ = projectFile;
  // A failed initialization is logged, but the layout is still built, so an ISO file can be saved
  // while no drive is listed.
  initialized_ = facility_.Initialize();
  if (!initialized_) AddLog(iso::liError, u"Devices cannot be initialized!");
  tree_ = std::make_unique<iso::DiskTree>(dir);
  BuildLayout({}, true);
  // status_ is cleared after the build, so the last layout log line does not stay as the status.
  status_.clear();
  drives_.clear();
  if (initialized_) {
    for (size_t i = 0; i < facility_.Count(); ++i) {
      IDiscDrive* d = facility_.Drive(i);
      // Only drives that can write are listed, each paired with its facility index.
      if (d != nullptr && d->CanWrite()) drives_.push_back({d->DisplayName(), static_cast<int>(i)});
    }
  }
  if (drives_.empty()) {
    Info(u"There is no compatible device!");
  } else {
    SelectDrive(0);
  }
  Idle();
}

void DiscBurner::SelectDrive(int index) {
  // An out-of-range index deselects the drive and leaves the speed list empty.
  selectedDrive_ = index >= 0 && index < static_cast<int>(drives_.size()) ? index : -1;
  speeds_.clear();
  selectedSpeed_ = -1;
  if (IDiscDrive* d = Selected()) {
    for (int speed : d->Speeds()) speeds_.push_back({SpeedText(d->SpeedFactor(speed)), speed});
    // A drive that reports no speeds gets one MAX entry with value 0, the same value Write passes
    // when no speed is selected.
    if (speeds_.empty()) speeds_.push_back({u"MAX", 0});
    selectedSpeed_ = 0;
  }
  Notify();
}

void DiscBurner::SelectSpeed(int index) {
  if (index >= 0 && index < static_cast<int>(speeds_.size())) selectedSpeed_ = index;
  Notify();
}

void DiscBurner::Write() {
  IDiscDrive* d = Selected();
  if (d == nullptr || busy_) return;
  DiscMedia media = d->Media();
  if (!media.present) {
    Info(u"Please insert writable media before continuing!");
    return;
  }
  // Both sizes are in bytes: free blocks times block size against the layout's sectors times
  // iso::kSector.
  const uint64_t free = media.freeBlocks * media.blockSize;
  const uint64_t needed = uint64_t(layout_.TotalSectors) * iso::kSector;
  if (free < needed) {
    Info(u"Free space on the loaded disc is " + MegaBytes(free) + u"\r\nThis data image requires " +
         MegaBytes(needed) + u" of free space!");
    return;
  }
  AddLog(iso::liNone, u"========== WRITE DATA TO CD/DVD ... ");
  const int speed = selectedSpeed_ >= 0 ? speeds_[selectedSpeed_].value : 0;
  // The drive reports progress and its end through this object's event methods; writing_ tells
  // wsFinished and Abort that a disc write, not an ISO save, is running.
  if (d->StartWrite(layout_, *tree_, speed, *this)) {
    writing_ = true;
    SetBusy();
  } else {
    Error(u"Disc write can not be started!");
  }
}

void DiscBurner::SaveIso(const String& path) {
  if (busy_ || path.empty()) return;
  // The image being written is never part of its own layout.
  String self = tree_->RelativeToRoot(path);
  // The rebuilt layout replaces layout_, so a later disc write also leaves the saved file out.
  if (!self.empty()) BuildLayout(self, false);
  AddLog(iso::liNone, u"========== SAVE IMAGE AS ISO FILE ... ");
  AddLog(iso::liFile, u"File name: " + path);
  // Each save gets a fresh cancel flag shared with its job, so Abort and the destructor reach only
  // the running save.
  cancelIso_ = std::make_shared<std::atomic<bool>>(false);
  auto cancel = cancelIso_;
  std::weak_ptr<bool> alive = alive_;
  IBackgroundWork& work = work_;
  // The job works on a copy of the layout and its own DiskTree of dir_, so it never touches the
  // dialog's objects from the other thread.
  auto layout = std::make_shared<iso::IsoLayout>(layout_);
  auto tree = std::make_shared<iso::DiskTree>(dir_);
  // Posts one event to the dialog's thread, unless the dialog is gone.
  auto post = [this, alive, &work](std::function<void(DiscBurner&)> call) {
    work.Post([this, alive, call] {
      if (auto a = alive.lock(); a && *a) call(*this);
    });
  };
  auto job = [layout, tree, path, cancel, post] {
    post([](DiscBurner& b) { b.WriteStatusEvent(wsPreparing, 0); });
    int shown = -1;
    auto progress = [&](uint64_t done, uint64_t total) {
      // A total of 0 counts as 100 percent, and an event is posted only when the percent differs
      // from the last one posted.
      int percent = total ? static_cast<int>(done * 100 / total) : 100;
      if (percent != shown) {
        shown = percent;
        post([percent](DiscBurner& b) { b.WriteStatusEvent(wsProgress, percent); });
      }
      return !*cancel;
    };
    iso::WriteOutcome outcome = iso::WriteImageFile(*layout, *tree, path, progress);
    // Only the table entry whose kind matches the outcome posts its events.
    for (const OutcomeEvents& e : kOutcomeEvents) {
      if (e.kind != outcome.kind) continue;
      if (e.errorKind != 0) {
        String detail = outcome.detail;
        int kind = e.errorKind;
        post([kind, detail](DiscBurner& b) { b.WriteErrorEvent(kind, {detail}); });
      }
      int status = e.status;
      post([status](DiscBurner& b) { b.WriteStatusEvent(status, 0); });
    }
  };
  // Clearing writing_ makes the end events and Abort treat this run as an ISO save.
  writing_ = false;
  SetBusy();
  // If the job cannot be started, the busy state set just before is undone.
  if (!work_.Start(job)) {
    Error(u"Error creating ISO File.");
    Idle();
  }
}

void DiscBurner::Abort() {
  if (!busy_) return;
  // A disc write is aborted on the drive, while an ISO save is asked to stop through its cancel
  // flag; either way the end arrives later as an event.
  if (writing_) {
    if (IDiscDrive* d = Selected()) d->Abort();
  } else if (cancelIso_) {
    *cancelIso_ = true;
  }
  AddLog(iso::liInformation, u"Aborting write...");
}

void DiscBurner::QuickErase() {
  IDiscDrive* d = Selected();
  if (d == nullptr || busy_) return;
  DiscMedia media = d->Media();
  // These checks only show a message; nothing becomes busy until the drive reports esStarted.
  if (!media.present) return Info(u"No media loaded!");
  if (!media.rewritable) return Info(u"The current media is not re-writable!");
  if (!d->CanErase(media.type)) return Error(u"Selected drive does not support re-writable discs of this format.");
  AddLog(iso::liNone, u"========== ERASE DISC ... ");
  if (!d->StartQuickErase(*this)) Error(u"Can not start erase operation!");
}

void DiscBurner::Eject() {
  if (IDiscDrive* d = Selected(); d && !busy_) d->Eject();
}

void DiscBurner::CloseTray() {
  if (IDiscDrive* d = Selected(); d && !busy_) d->CloseTray();
}

void DiscBurner::WriteStatusEvent(int status, int progress) {
  switch (status) {
    case wsPreparing: return AddLog(iso::liInformation, u"Preparing image...");
    case wsClosingTrack: return AddLog(iso::liInformation, u"Closing track...");
    case wsLeadIn: return AddLog(iso::liInformation, u"Writing lead-in...");
    case wsLeadOut: return AddLog(iso::liInformation, u"Writing lead-out...");
    case wsUpdatingVolume: return AddLog(iso::liInformation, u"Updating volume...");
    // Status values 1 to 3 only store the progress and redraw, without a log line.
    case 1:
    case 2:
    case 3:
      progress_ = progress;
      return Notify();
    case wsFinished:
      // A disc write ejects the disc and says whether the drive verified it; an ISO save sets
      // progress to 100.
      if (writing_) {
        AddLog(iso::liSuccess, u"Write completed!");
        IDiscDrive* d = Selected();
        bool verified = d != nullptr && d->Verified();
        if (d != nullptr) d->Eject();
        Info(verified ? u"Write and verify complete!" : u"Write complete!");
      } else {
        progress_ = 100;
        AddLog(iso::liSuccess, u"Save ISO image file completed!");
        Info(u"Save ISO image completed!");
      }
      return Idle();
    case wsCancelled:
      AddLog(iso::liError, u"Write cancelled!");
      return Idle();
    case wsFailed:
      AddLog(iso::liError, u"Write error!");
      return Idle();
    default:
      return;
  }
}

void DiscBurner::WriteErrorEvent(int kind, const std::vector<String>& texts) {
  // Missing texts read as empty, so a device error with one text still shows both separators, e.g.
  // "Device Error: a; ; ".
  auto text = [&](size_t i) { return i < texts.size() ? texts[i] : String(); };
  String message;
  switch (kind) {
    case wekDevice: message = u"Device Error: " + text(0) + u"; " + text(1) + u"; " + text(2); break;
    case wekOutputFile: message = u"Output File Error: " + text(0); break;
    case wekSourceFile: message = u"Source File Error: " + text(0); break;
    case wekSystem: message = u"System Error: " + text(0); break;
    default: message = u"Write Error: " + text(0); break;
  }
  Error(message);
}

void DiscBurner::EraseStatusEvent(int status, int progress) {
  switch (status) {
    case esStarted:
      SetBusy();
      return AddLog(iso::liInformation, u"Erasing disc, please wait...");
    case esProgress:
      progress_ = progress;
      return Notify();
    case esFinished:
      AddLog(iso::liSuccess, u"Erase operation complete!");
      Info(u"Erase operation complete.");
      return Idle();
    case esFailed:
      AddLog(iso::liError, u"Error erasing disc!");
      return Idle();
    default:
      return;
  }
}

void DiscBurner::EraseErrorEvent(const std::vector<String>& texts) {
  auto text = [&](size_t i) { return i < texts.size() ? texts[i] : String(); };
  String message = u"Device Error: " + text(0) + u"\r\n" + text(1) + u" - " + text(2);
  AddLog(iso::liError, message);
  Error(message);
  // Unlike Idle, this leaves busy_ set and only allows unloading again.
  unloadOk_ = true;
  Notify();
}

void DiscBurner::FileWarningEvent(const String& text, const String& detail) {
  // Warnings go only to the log and the status line, with no message box.
  AddLog(iso::liInformation, u"File Warning: " + text + u" -- " + detail);
}

}  // namespace kv::cdmenu
