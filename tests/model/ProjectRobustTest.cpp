// Damaged project files: every truncation and random byte flips of a rich
// project must fail (or read) cleanly, leave a reset project on failure and
// never crash, hang or exhaust memory. Also run under AddressSanitizer.
#include <gtest/gtest.h>

#include <random>

#include "ModelSamples.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Reads bytes as a project file from memory, the way ReadProjectFile does
// after opening the file; answers success.
bool ReadFromBytes(const std::vector<uint8_t>& bytes) {
  ResetProject(false, false, apstNone, 0);
  MemoryStream s(bytes);
  try {
    if (ReadInt32(s) != kProjectFileMagic || ReadInt32(s) != kProjectFileVersion) return false;
    for (int i = 0; i < 3; ++i) ReadStringRecord(s);
    ReadProjectStream(s, true);
    return true;
  } catch (const StreamReadError&) {
    ResetProject(false, false, apstNone, 0);
    return false;
  }
}

class ProjectRobustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Process();
    Process().DesignerMode = true;
    Process().ProjectFileName.clear();
    test::FillRichProject(3, 4);
    // The project reader never parses blocks: small ones keep the file short.
    for (auto& f : ZephraProject().Forms) f->FormInfoData->resize(24);
    ASSERT_TRUE(WriteProjectFile(dir_.FileW("rich.ksv")));
    bytes_ = test::ReadFileBytes(dir_.File("rich.ksv"));
  }
  void TearDown() override {
    Process() = saved_;
    ResetProject(false, false, apstNone, 0);
  }
  test::ScopedRecordingUi ui_;
  test::TempDir dir_;
  std::vector<uint8_t> bytes_;

 private:
  ProcessState saved_;
};

TEST_F(ProjectRobustTest, TruncatedAtEveryOffsetFailsAndLeavesTheProjectReset) {
  ASSERT_TRUE(ReadFromBytes(bytes_));
  for (size_t cut = 0; cut < bytes_.size(); ++cut) {
    std::vector<uint8_t> part(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(cut));
    ASSERT_FALSE(ReadFromBytes(part)) << "cut at " << cut;
    ASSERT_TRUE(ZephraProject().Forms.empty());
    ASSERT_TRUE(ZephraProject().Variables.empty());
  }
  // Through the file, the reader's message is shown once per failure.
  std::vector<uint8_t> half(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(bytes_.size() / 2));
  test::WriteFileBytes(dir_.File("half.ksv"), half);
  test::ScopedRecordingUi ui;
  EXPECT_FALSE(ReadProjectFile(dir_.FileW("half.ksv")));
  EXPECT_EQ(ui.shown().size(), 1u);
  EXPECT_TRUE(ZephraProject().Forms.empty());
}

TEST_F(ProjectRobustTest, RandomByteFlipsNeverCrash) {
  std::mt19937 random(20261213);
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = bytes_;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      size_t at = random() % damaged.size();
      damaged[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
    }
    if (ReadFromBytes(damaged)) {
      ++read;
      // Whatever was read writes out again.
      MemoryStream out;
      for (auto& f : ZephraProject().Forms)
        f->FormInfoData = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(f->Length));
      WriteProjectStream(out, nullptr, u"Save Project");
    } else {
      ASSERT_TRUE(ZephraProject().Forms.empty());
    }
  }
  EXPECT_GT(read, 0);  // flips inside texts and blocks still read
}

}  // namespace
}  // namespace kv
