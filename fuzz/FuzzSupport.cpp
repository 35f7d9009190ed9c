/*
 * Gives each fuzz target its set-up and its check of a project read. Setup installs the platform
 * and the counting interface on its first call and clears the counters on every call.
 * ProjectFileBytes writes the current project as a .ksv image, and ResetProjectBytes keeps the
 * image of a reset project for comparison. CheckProjectRead uses both to check the state a read
 * leaves.
 */
#include "FuzzSupport.h"

#include "model/ProjectFile.h"
#include "player/CoreServices.h"

namespace kv::fuzz {

CountingUi& Setup() {
  static CountingUi ui;
  // The lambda runs once, on the first call; later calls only clear the counters below.
  static bool installed = [] {
    InstallDefaultPlatform();
    InstallCoreServices();
    Platform().ui = &ui;
    Process().DesignerMode = true;
    return true;
  }();
  (void)installed;
  ui.shown = 0;
  ui.last.clear();
  return ui;
}

std::vector<uint8_t> ProjectFileBytes(Stream* source) {
  MemoryStream out;
  WriteInt32(out, kProjectFileMagic);
  WriteInt32(out, kProjectFileVersion);
  // Three empty string records follow the magic and the version, ahead of the project stream.
  for (int i = 0; i < 3; ++i) WriteStringRecord(out, {});
  WriteProjectStream(out, source, u"Save Project");
  return out.Bytes();
}

const std::vector<uint8_t>& ResetProjectBytes() {
  // Computed on the first call only, and that call resets the current project.
  static const std::vector<uint8_t> bytes = [] {
    ResetProject(false, false, apstNone, 0);
    return ProjectFileBytes(nullptr);
  }();
  return bytes;
}

void CheckProjectRead(bool ok, Stream& input, const CountingUi& ui) {
  if (!ok) {
    FUZZ_CHECK(ui.shown == 1);
    FUZZ_CHECK(ui.last.find(u"Success") == String::npos);
    FUZZ_CHECK(ProjectFileBytes(nullptr) == ResetProjectBytes());
    return;
  }
  FUZZ_CHECK(ui.shown == 0);
  // Round trip: the project read from input is written, read again from those bytes, and must
  // write the same bytes.
  const std::vector<uint8_t> first = ProjectFileBytes(&input);
  MemoryStream again(first);
  FUZZ_CHECK(ReadProjectFrom(again, u"fuzz.ksv", true));
  FUZZ_CHECK(ProjectFileBytes(&again) == first);
  // Leaves a reset project for the next input.
  ResetProject(false, false, apstNone, 0);
}

}  // namespace kv::fuzz
