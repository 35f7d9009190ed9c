// The disc writer's flow on a fake drive facility: the drive and speed
// lists, every check and message of Write, Quick Erase, Eject, Close Tray
// and Abort, the events of a drive, and ISO files saved where no drive
// facility exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeDiscDrives.h"
#include "cdmenu/IsoReader.h"
#include "support/TestSupport.h"

namespace kv::cdmenu {
namespace {

using kv::test::ScopedRecordingUi;
using kv::test::TempDir;
using test::FakeDrive;
using test::FakeDrives;
using test::InlineWork;

// Each test builds one Fixture. The recording UI catches the message boxes, the temporary folder
// is the disc's source, and the fake drives and inline work are passed to the burner by reference.
// So a test can change a drive's media or answers after Open, and the next burner call sees the
// change.
struct Fixture {
  ScopedRecordingUi ui;
  TempDir dir;
  FakeDrives drives;
  InlineWork work;
  // Created only by Open, so a test can fill the folder and the drive list first.
  std::unique_ptr<DiscBurner> burner;

  void Open() {
    burner = std::make_unique<DiscBurner>(drives, work);
    // Opens the temporary folder as the source with the label "Demo" and demo.ksv as the project
    // file; the tests below show that this file is kept out of the image.
    burner->Open(FromUtf8(dir.path()), u"Demo", FromUtf8(dir.File("demo.ksv")));
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    // Each message box becomes "caption: text", the form that every expectation below compares
    // against.
    for (auto& m : ui.shown()) out.push_back(ToUtf8(m.caption) + ": " + ToUtf8(m.text));
    return out;
  }
  // True only when some log line has exactly this icon and exactly this text; unlike the helper in
  // the image tests, a partial match does not count.
  bool Logged(int icon, const std::string& text) const {
    for (auto& l : burner->Log())
      if (l.icon == icon && ToUtf8(l.text) == text) return true;
    return false;
  }
  FakeDrive& Drive(size_t i) { return drives.drives[i]; }
};

// Builds a drive with rewritable media loaded and 1,000,000 free blocks, more than any image here
// needs; speeds are in the facility's units, where 1000 is 1x.
FakeDrive WritableDrive(const char* name, std::vector<int> speeds) {
  FakeDrive d;
  d.name = FromUtf8(name);
  d.speeds = std::move(speeds);
  d.media.present = true;
  d.media.rewritable = true;
  d.media.freeBlocks = 1000000;
  return d;
}

// Initialize fails here, so the burner logs it, shows one message, lists no drives and disables
// writing. It still lays out the folder, so an ISO file can be saved.
TEST(DiscBurner, WithoutDriveFacilityIsoFilesStillSave) {
  Fixture f;
  f.drives.initializes = false;
  std::ofstream(f.dir.File("Setup.exe")) << "MZ";
  std::ofstream(f.dir.File("demo.ksv")) << "project";
  f.Open();
  EXPECT_TRUE(f.Logged(iso::liError, "Devices cannot be initialized!"));
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{"Information: There is no compatible device!"}));
  EXPECT_TRUE(f.burner->Drives().empty());
  EXPECT_FALSE(f.burner->WriteEnabled());
  EXPECT_FALSE(f.burner->DriveListEnabled());
  EXPECT_TRUE(f.burner->SaveIsoEnabled());
  EXPECT_TRUE(f.Logged(iso::liFile, "Setup.exe"));
  // The project file named at Open is left out of the layout.
  EXPECT_FALSE(f.Logged(iso::liFile, "demo.ksv"));

  // The image goes beside the folder rather than inside it, named after the folder, so the layout
  // made at Open stays valid.
  const std::string iso = f.dir.path() + "/../" + std::filesystem::path(f.dir.path()).filename().string() + ".iso";
  f.burner->SaveIso(FromUtf8(iso));
  EXPECT_TRUE(f.Logged(iso::liNone, "========== SAVE IMAGE AS ISO FILE ... "));
  EXPECT_TRUE(f.Logged(iso::liFile, "File name: " + iso));
  EXPECT_TRUE(f.Logged(iso::liInformation, "Preparing image..."));
  EXPECT_TRUE(f.Logged(iso::liSuccess, "Save ISO image file completed!"));
  EXPECT_EQ(f.Messages().back(), "Information: Save ISO image completed!");
  EXPECT_EQ(f.burner->Progress(), 100);
  EXPECT_FALSE(f.burner->Busy());
  std::vector<uint8_t> bytes = kv::test::ReadFileBytes(iso);
  std::string error;
  // Reading back the Joliet tree confirms that the saved file holds only Setup.exe and carries the
  // label given at Open.
  auto volume = iso::IsoImageReader(bytes).Read(true, error);
  ASSERT_TRUE(volume) << error;
  ASSERT_EQ(volume->entries.size(), 1u);
  EXPECT_EQ(ToUtf8(volume->entries[0].path), "Setup.exe");
  EXPECT_EQ(ToUtf8(volume->label), "Demo");
  std::filesystem::remove(iso);
}

TEST(DiscBurner, DrivesThatWriteAndTheirSpeeds) {
  Fixture f;
  FakeDrive reader = WritableDrive("READER", {});
  reader.canWrite = false;
  // Only drives whose CanWrite is true get listed, and each entry's value is the drive's index in
  // the facility, not its place in the list. READER at index 0 is skipped, so WRITER A is listed
  // first with value 1.
  f.drives.drives = {reader, WritableDrive("WRITER A", {1000, 2500, 16000}), WritableDrive("WRITER B", {})};
  f.Open();
  ASSERT_EQ(f.burner->Drives().size(), 2u);
  EXPECT_EQ(ToUtf8(f.burner->Drives()[0].text), "WRITER A");
  EXPECT_EQ(f.burner->Drives()[0].value, 1);  // the facility's index
  EXPECT_EQ(f.burner->SelectedDrive(), 0);
  std::vector<std::string> speeds;
  for (auto& s : f.burner->Speeds()) speeds.push_back(ToUtf8(s.text));
  // Each speed shows its SpeedFactor with two decimals, e.g. 2500 / 1000.0 = 2.5 shown as "2.50x".
  EXPECT_EQ(speeds, (std::vector<std::string>{"1.00x", "2.50x", "16.00x"}));
  EXPECT_EQ(f.burner->SelectedSpeed(), 0);
  // WRITER B reports no speeds, so its list holds the single entry "MAX".
  f.burner->SelectDrive(1);
  ASSERT_EQ(f.burner->Speeds().size(), 1u);
  EXPECT_EQ(ToUtf8(f.burner->Speeds()[0].text), "MAX");
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_TRUE(f.burner->WriteEnabled());
  EXPECT_TRUE(f.burner->SpeedListEnabled());
  EXPECT_FALSE(f.burner->AbortEnabled());
}

TEST(DiscBurner, WriteChecksTheMediaThenWritesAtTheChosenSpeed) {
  Fixture f;
  f.drives.drives = {WritableDrive("W", {4000, 8000})};
  std::ofstream(f.dir.File("demo.ksv")) << "project";  // left out: the image is empty, 25 sectors
  f.Open();
  // Write checks media presence first, then whether the free space holds the whole image. Either
  // failure shows a message and never reaches the drive.
  f.Drive(0).media.present = false;
  f.burner->Write();
  f.Drive(0).media.present = true;
  f.Drive(0).media.freeBlocks = 10;  // 20,480 bytes free; the image needs 51,200
  f.burner->Write();
  // Both sizes are shown in MB with two decimals: 20,480 / 1,048,576 ≈ 0.0195 shows as 0.02, and
  // 51,200 / 1,048,576 ≈ 0.0488 shows as 0.05.
  EXPECT_EQ(f.Messages(),
            (std::vector<std::string>{"Information: Please insert writable media before continuing!",
                                      "Information: Free space on the loaded disc is 0.02 MB\r\n"
                                      "This data image requires 0.05 MB of free space!"}));
  EXPECT_TRUE(f.Drive(0).calls.empty());

  // Exactly 25 free blocks match the 25-sector image, so equal space is enough to start.
  f.Drive(0).media.freeBlocks = 25;
  f.Drive(0).verified = true;
  // The second listed speed, 8000, is the value StartWrite receives.
  f.burner->SelectSpeed(1);
  f.burner->Write();
  EXPECT_EQ(f.Drive(0).calls, (std::vector<std::string>{"write"}));
  EXPECT_EQ(f.Drive(0).writtenSpeed, 8000);
  EXPECT_EQ(f.Drive(0).writtenSectors, 25u);
  // InlineWork ran the start at once, so the burner is already writing. Only Abort stays enabled,
  // and UnloadOk is false while the write runs.
  EXPECT_TRUE(f.burner->Busy());
  EXPECT_TRUE(f.burner->Writing());
  EXPECT_TRUE(f.burner->AbortEnabled());
  EXPECT_FALSE(f.burner->WriteEnabled());
  EXPECT_FALSE(f.burner->SaveIsoEnabled());
  EXPECT_FALSE(f.burner->DriveListEnabled());
  EXPECT_FALSE(f.burner->UnloadOk());
  // The fake kept the event sink that StartWrite was given, so the test plays the drive's part and
  // sends the status events itself.
  IBurnEvents& events = *f.Drive(0).events;
  events.WriteStatusEvent(wsPreparing, 0);
  events.WriteStatusEvent(wsLeadIn, 0);
  events.WriteStatusEvent(wsProgress, 40);
  EXPECT_EQ(f.burner->Progress(), 40);
  // After the progress event the status still reads the lead-in text; only the percentage moved.
  EXPECT_EQ(ToUtf8(f.burner->Status()), "Writing lead-in...");
  // Finishing logs success, ejects the disc, and picks the message from the drive's Verified
  // answer: true gives "Write and verify complete!", false (below) gives "Write complete!".
  events.WriteStatusEvent(wsFinished, 100);
  EXPECT_TRUE(f.Logged(iso::liSuccess, "Write completed!"));
  EXPECT_EQ(f.Drive(0).calls, (std::vector<std::string>{"write", "eject"}));
  EXPECT_EQ(f.Messages().back(), "Information: Write and verify complete!");
  EXPECT_FALSE(f.burner->Busy());
  EXPECT_TRUE(f.burner->UnloadOk());

  f.Drive(0).verified = false;
  f.burner->Write();
  f.Drive(0).events->WriteStatusEvent(wsFinished, 100);
  EXPECT_EQ(f.Messages().back(), "Information: Write complete!");
}

TEST(DiscBurner, AbortAndWriteErrors) {
  Fixture f;
  f.drives.drives = {WritableDrive("W", {})};
  f.Open();
  f.burner->Write();
  // Abort reaches the drive and the log, but the burner stays busy until the drive sends
  // wsCancelled.
  f.burner->Abort();
  EXPECT_TRUE(f.Logged(iso::liInformation, "Aborting write..."));
  EXPECT_EQ(f.Drive(0).calls.back(), "abort");
  f.Drive(0).events->WriteStatusEvent(wsCancelled, 0);
  EXPECT_TRUE(f.Logged(iso::liError, "Write cancelled!"));
  EXPECT_FALSE(f.burner->Busy());

  struct Case {
    int kind;
    std::vector<String> texts;
    const char* message;
  } cases[] = {
      {wekDevice, {u"E:", u"Medium error", u"Sense 03"}, "Error: Device Error: E:; Medium error; Sense 03"},
      {wekOutputFile, {u"disk full"}, "Error: Output File Error: disk full"},
      {wekSourceFile, {u"a.txt: gone"}, "Error: Source File Error: a.txt: gone"},
      {wekSystem, {u"no memory"}, "Error: System Error: no memory"},
      {7, {u"odd"}, "Error: Write Error: odd"},
  };
  for (const Case& c : cases) {
    f.burner->Write();
    // The error event only shows the message. The wsFailed that follows ends the busy state, so
    // the next round's Write can start.
    f.Drive(0).events->WriteErrorEvent(c.kind, c.texts);
    EXPECT_EQ(f.Messages().back(), c.message);
    f.Drive(0).events->WriteStatusEvent(wsFailed, 0);
    EXPECT_FALSE(f.burner->Busy());
  }
  EXPECT_TRUE(f.Logged(iso::liError, "Write error!"));

  // When the drive refuses to start, the burner shows an error and never becomes busy.
  f.Drive(0).startsWrite = false;
  f.burner->Write();
  EXPECT_EQ(f.Messages().back(), "Error: Disc write can not be started!");
  EXPECT_FALSE(f.burner->Busy());
}

TEST(DiscBurner, QuickEraseChecksAndEvents) {
  Fixture f;
  f.drives.drives = {WritableDrive("W", {})};
  f.Open();
  FakeDrive& d = f.Drive(0);
  // QuickErase checks, in this order, that media is present, that it is rewritable, that the drive
  // can erase it, and that the erase starts. Each step clears one check, so the four messages
  // arrive in that order.
  d.media.present = false;
  f.burner->QuickErase();
  d.media.present = true;
  d.media.rewritable = false;
  f.burner->QuickErase();
  d.media.rewritable = true;
  d.canErase = false;
  f.burner->QuickErase();
  d.canErase = true;
  d.startsErase = false;
  f.burner->QuickErase();
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{
                              "Information: No media loaded!", "Information: The current media is not re-writable!",
                              "Error: Selected drive does not support re-writable discs of this format.",
                              "Error: Can not start erase operation!"}));
  d.startsErase = true;
  f.burner->QuickErase();
  EXPECT_TRUE(f.Logged(iso::liNone, "========== ERASE DISC ... "));
  // The burner becomes busy on esStarted, not on the QuickErase call.
  d.events->EraseStatusEvent(esStarted, 0);
  EXPECT_TRUE(f.burner->Busy());
  EXPECT_TRUE(f.Logged(iso::liInformation, "Erasing disc, please wait..."));
  d.events->EraseStatusEvent(esProgress, 55);
  EXPECT_EQ(f.burner->Progress(), 55);
  d.events->EraseStatusEvent(esFinished, 0);
  EXPECT_TRUE(f.Logged(iso::liSuccess, "Erase operation complete!"));
  EXPECT_EQ(f.Messages().back(), "Information: Erase operation complete.");
  EXPECT_FALSE(f.burner->Busy());

  f.burner->QuickErase();
  d.events->EraseStatusEvent(esStarted, 0);
  // Erase errors are laid out differently from write errors. The first text comes, then a CRLF,
  // then the other two joined by " - ".
  d.events->EraseErrorEvent({u"E:", u"Erase failed", u"Sense 05"});
  EXPECT_EQ(f.Messages().back(), "Error: Device Error: E:\r\nErase failed - Sense 05");
  EXPECT_TRUE(f.Logged(iso::liError, "Device Error: E:\r\nErase failed - Sense 05"));
  // UnloadOk is already true after the error event, before esFailed ends the busy state.
  EXPECT_TRUE(f.burner->UnloadOk());
  d.events->EraseStatusEvent(esFailed, 0);
  EXPECT_TRUE(f.Logged(iso::liError, "Error erasing disc!"));
  EXPECT_FALSE(f.burner->Busy());

  f.burner->Eject();
  f.burner->CloseTray();
  EXPECT_EQ(std::vector<std::string>(d.calls.end() - 2, d.calls.end()),
            (std::vector<std::string>{"eject", "close tray"}));
  // A file warning goes only to the log, as "File Warning: path -- reason".
  f.burner->FileWarningEvent(u"C:\\x.tmp", u"locked");
  EXPECT_TRUE(f.Logged(iso::liInformation, "File Warning: C:\\x.tmp -- locked"));
}

TEST(DiscBurner, IsoSavedIntoTheFolderLeavesItselfOutAndSourceErrorsLeaveNothing) {
  Fixture f;
  f.drives.initializes = false;
  std::ofstream(f.dir.File("a.txt")) << "a";
  std::ofstream(f.dir.File("b.txt")) << "b";
  f.Open();
  // This image is saved inside the source folder. The second round still reads back two entries,
  // so the disc.iso left by the first round is kept out of the image.
  const std::string iso = f.dir.File("disc.iso");
  for (int round = 0; round < 2; ++round) {  // the second time disc.iso exists in the folder
    f.burner->SaveIso(FromUtf8(iso));
    std::vector<uint8_t> bytes = kv::test::ReadFileBytes(iso);
    std::string error;
    auto volume = iso::IsoImageReader(bytes).Read(true, error);
    ASSERT_TRUE(volume) << error;
    EXPECT_EQ(volume->entries.size(), 2u) << round;
  }
  // Saved outside the folder the layout stays as made: a file gone since
  // then ends the write and leaves no image.
  TempDir elsewhere;
  const std::string outside = elsewhere.File("disc.iso");
  // b.txt disappears after Open made the layout, which still lists it.
  std::filesystem::remove(f.dir.File("b.txt"));
  f.burner->SaveIso(FromUtf8(outside));
  EXPECT_EQ(f.Messages().back().rfind("Error: Source File Error: ", 0), 0u) << f.Messages().back();
  EXPECT_TRUE(f.Logged(iso::liError, "Write error!"));
  // The failed write leaves no file at the target path.
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(f.burner->Busy());

  // When background work refuses to start, SaveIso shows an error and the burner stays idle.
  f.work.starts = false;
  f.burner->SaveIso(FromUtf8(outside));
  EXPECT_EQ(f.Messages().back(), "Error: Error creating ISO File.");
  EXPECT_FALSE(f.burner->Busy());
}

}  // namespace
}  // namespace kv::cdmenu
