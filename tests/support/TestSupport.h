// Helpers shared by the test programs: a recording user interface (a fake,
// for tests only), temporary folders, and file helpers.
#pragma once
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kv::test {

// Records every message box and answers from a queue (or the default button).
class RecordingUi : public IUi {
 public:
  struct Shown {
    String text;
    String caption;
    MsgIcon icon;
    MsgButtons buttons;
    int defaultButton;
    MsgModality modality;
    uint32_t desktopFlags;
  };
  MsgResult ShowMessage(const MessageRequest& box) override;
  std::vector<Shown> shown;
  std::vector<MsgResult> answers;  // consumed front to back
};

// Installs a RecordingUi for the scope and restores the previous services.
class ScopedRecordingUi {
 public:
  ScopedRecordingUi();
  RecordingUi& ui() { return ui_; }
  const std::vector<RecordingUi::Shown>& shown() const { return ui_.shown; }

 private:
  ScopedPlatform restore_;
  RecordingUi ui_;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const;
  String FileW(const std::string& name) const;

 private:
  std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kv::test
