// What the disc writer dialog shows and does, without its window: the
// layout of the folder and its log, the drive and speed lists, the status
// line and progress, which buttons are enabled, and the commands of its
// seven buttons with their checks and messages. The window shows this state
// after every change (Changed) and forwards clicks; messages go through the
// installed user interface.
//
// When the drive facility cannot start, the dialog stays open: the log says
// "Devices cannot be initialized!", "There is no compatible device!" is
// shown as on a machine without a writer, and ISO files can still be saved.
//
// "&Save ISO File..." runs our image writer as background work; its
// progress and end come back as the write events a drive sends, so both
// kinds of write end the same way.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "cdmenu/DiscDrives.h"
#include "cdmenu/IsoLayout.h"

namespace kv::cdmenu {

// Runs work on another thread and brings calls back to the dialog's thread
// (the Windows dialog: a thread and a posted message; tests: at once).
class IBackgroundWork {
 public:
  virtual ~IBackgroundWork() = default;
  virtual bool Start(std::function<void()> work) = 0;
  virtual void Post(std::function<void()> call) = 0;
};

struct ListEntry {
  String text;
  int value = 0;  // drive index or speed value
};

class DiscBurner : public IBurnEvents {
 public:
  DiscBurner(IDiscDrives& drives, IBackgroundWork& work);
  ~DiscBurner() override;

  // BurnCD: lays out dir (without projectFile) and fills the drive list.
  void Open(const String& dir, const String& label, const String& projectFile);

  void SelectDrive(int index);  // index into Drives()
  void SelectSpeed(int index);
  void Write();
  void SaveIso(const String& path);  // the path chosen in the save dialog
  void Abort();
  void QuickErase();
  void Eject();
  void CloseTray();

  // IBurnEvents (on the dialog's thread)
  void WriteStatusEvent(int status, int progress) override;
  void WriteErrorEvent(int kind, const std::vector<String>& texts) override;
  void EraseStatusEvent(int status, int progress) override;
  void EraseErrorEvent(const std::vector<String>& texts) override;
  void FileWarningEvent(const String& text, const String& detail) override;

  // ---- what the window shows ----
  const std::vector<ListEntry>& Drives() const { return drives_; }
  const std::vector<ListEntry>& Speeds() const { return speeds_; }
  int SelectedDrive() const { return selectedDrive_; }
  int SelectedSpeed() const { return selectedSpeed_; }
  const std::vector<iso::LogLine>& Log() const { return log_; }
  const String& Status() const { return status_; }
  int Progress() const { return progress_; }
  bool Busy() const { return busy_; }
  bool Writing() const { return writing_; }
  bool UnloadOk() const { return unloadOk_; }
  bool WriteEnabled() const { return !busy_ && selectedDrive_ >= 0; }  // also Quick Erase, Eject, Close Tray
  bool SaveIsoEnabled() const { return !busy_; }                       // also Close
  bool AbortEnabled() const { return busy_; }
  bool DriveListEnabled() const { return !busy_ && !drives_.empty(); }
  bool SpeedListEnabled() const { return !busy_ && !speeds_.empty(); }
  const iso::IsoLayout& Layout() const { return layout_; }

  std::function<void()> Changed;  // the state changed: show it again

  // "1,234.56 MB" style size texts of the free-space message: bytes / 1048576
  // with two decimals.
  static String MegaBytes(uint64_t bytes);
  // A speed factor as the list shows it: two decimals and "x".
  static String SpeedText(double factor);

 private:
  void AddLog(int icon, const String& text);
  void Idle();
  void SetBusy();
  bool BuildLayout(const String& extraExclude, bool logged);
  IDiscDrive* Selected();
  void Notify();

  IDiscDrives& facility_;
  IBackgroundWork& work_;
  bool initialized_ = false;
  String dir_, projectFile_, label_;
  iso::IsoLayout layout_;
  std::unique_ptr<iso::DiskTree> tree_;
  std::vector<ListEntry> drives_, speeds_;
  int selectedDrive_ = -1, selectedSpeed_ = -1;
  std::vector<iso::LogLine> log_;
  String status_;
  int progress_ = 0;
  bool busy_ = false, writing_ = false, unloadOk_ = true;
  std::shared_ptr<std::atomic<bool>> cancelIso_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kv::cdmenu
