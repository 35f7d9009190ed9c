// Damaged project files, through the real reader (ReadProjectFrom, the body
// of ReadProjectFile): every truncation and random damage of a rich project
// either fails with exactly one message in plain words and leaves the
// project reset, or reads a project that writes back and reloads to the same
// bytes. An allocation cap makes a count trusted before it was checked fail
// the test. Also run under AddressSanitizer.
#include <gtest/gtest.h>

#include <random>

#include "ModelSamples.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "support/AllocationCap.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// The project stream of the current project, with form blocks copied from
// source (the file it was read from).
std::vector<uint8_t> WriteBack(MemoryStream& source) {
  MemoryStream out;
  WriteInt32(out, kProjectFileMagic);
  WriteInt32(out, kProjectFileVersion);
  for (int i = 0; i < 3; ++i) WriteStringRecord(out, {});
  WriteProjectStream(out, &source, u"Save Project");
  return out.Bytes();
}

class ProjectRobustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Process();
    Process().DesignerMode = true;
    Process().ProjectFileName.clear();
    // What a reset project writes: the state every failed read must leave.
    ResetProject(false, false, apstNone, 0);
    MemoryStream none;
    resetBytes_ = WriteBack(none);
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

  // Reads bytes with the real reader under an allocation cap; answers success.
  bool Read(const std::vector<uint8_t>& bytes) {
    ui_.ui().shown.clear();
    MemoryStream s(bytes);
    test::ScopedAllocationCap cap(kCap);
    bool ok = ReadProjectFrom(s, u"rich.ksv", true);
    refused_ += cap.refused();
    return ok;
  }
  // A failed read: one message in plain words, and the project as reset.
  void ExpectCleanFailure(const std::string& what) {
    ASSERT_EQ(ui_.shown().size(), 1u) << what;
    const std::string text = ToUtf8(ui_.shown()[0].text);
    const bool versionError = text == "Invalid data, maybe software version problem.";
    const bool formatError = text == "Invalid file format." ||
                             text.find("The file is too new to read") == 0;
    if (!versionError && !formatError) {
      EXPECT_NE(text.find("The file is damaged or is not a Kestrova project. (Error Code: 0/"), std::string::npos)
          << what << ": " << text;
    }
    MemoryStream none;
    const std::vector<uint8_t> now = WriteBack(none);
    size_t differ = 0;
    while (differ < now.size() && differ < resetBytes_.size() && now[differ] == resetBytes_[differ]) ++differ;
    ASSERT_EQ(now, resetBytes_) << what << ": the project is not reset (from byte " << differ << ")";
  }
  // A successful read: no message; written back, it reads again and writes
  // the same bytes.
  void ExpectStableWriteBack(const std::vector<uint8_t>& damaged, const std::string& what) {
    ASSERT_TRUE(ui_.shown().empty()) << what << ": " << ToUtf8(ui_.shown()[0].text);
    MemoryStream source(damaged);
    std::vector<uint8_t> first = WriteBack(source);
    ASSERT_TRUE(Read(first)) << what;
    MemoryStream again(first);
    ASSERT_EQ(WriteBack(again), first) << what;
  }

  static constexpr size_t kCap = 4u << 20;  // far above what a few KB of project need
  test::ScopedRecordingUi ui_;
  test::TempDir dir_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> resetBytes_;
  size_t refused_ = 0;

 private:
  ProcessState saved_;
};

TEST_F(ProjectRobustTest, TruncatedAtEveryOffsetFailsOnceAndLeavesTheProjectReset) {
  ASSERT_TRUE(Read(bytes_));
  ExpectStableWriteBack(bytes_, "whole file");
  for (size_t cut = 0; cut < bytes_.size(); ++cut) {
    std::vector<uint8_t> part(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(cut));
    ASSERT_FALSE(Read(part)) << "cut at " << cut;
    ExpectCleanFailure("cut at " + std::to_string(cut));
  }
  EXPECT_EQ(refused_, 0u);
  // Through the file the box names the file.
  std::vector<uint8_t> half(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(bytes_.size() / 2));
  test::WriteFileBytes(dir_.File("half.ksv"), half);
  ui_.ui().shown.clear();
  EXPECT_FALSE(ReadProjectFile(dir_.FileW("half.ksv")));
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui_.shown()[0].text).find("Success"), std::string::npos);
  EXPECT_TRUE(ZephraProject().Forms.empty());
}

TEST_F(ProjectRobustTest, RandomDamageFailsCleanlyOrWritesBackStable) {
  std::mt19937 random(20261213);
  int read = 0, failed = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> damaged = bytes_;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      size_t at = random() % damaged.size();
      damaged[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
    }
    const std::string what = "round " + std::to_string(round);
    if (Read(damaged)) {
      ++read;
      ExpectStableWriteBack(damaged, what);
    } else {
      ++failed;
      ExpectCleanFailure(what);
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(refused_, 0u);
  EXPECT_GT(read, 0);  // flips inside texts and blocks still read
  EXPECT_GT(failed, 0);
}

// Every int32 of the file in turn set to a huge count: the read fails (or
// reads, where the word is not a count) without asking for the memory.
TEST_F(ProjectRobustTest, HugeCountsFailWithoutAllocating) {
  for (size_t at = 8; at + 4 <= bytes_.size(); at += 1) {
    for (uint32_t huge : {0x7FFFFFFFu, 0x10000000u}) {
      std::vector<uint8_t> damaged = bytes_;
      for (int k = 0; k < 4; ++k) damaged[at + k] = static_cast<uint8_t>(huge >> (8 * k));
      if (!Read(damaged)) ExpectCleanFailure("count at " + std::to_string(at));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(refused_, 0u);
}

// The cap itself: a reader that trusted a count would be caught.
TEST_F(ProjectRobustTest, AllocationCapRefusesAnOversizedAllocation) {
  test::ScopedAllocationCap cap(1024);
  try {
    std::vector<uint8_t> big(4096);
    EXPECT_EQ(big.size(), 4096u);  // allowed only where the sanitizer owns operator new
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(cap.refused(), 1u);
  EXPECT_EQ(cap.largest(), 4096u);
}

}  // namespace
}  // namespace kv
