// Built applications: output names, the trailer, reading the appended
// project and its form blocks as the player, and a real build when the
// product's executable is at hand.
#include "model/BuiltApplication.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ModelSamples.h"
#include "model/Global.h"
#include "model/PeResources.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Reads a little-endian 32-bit value from the four bytes starting at offset at, which must leave
// at + 3 inside b. The top byte is widened to uint32_t before its 24-bit shift.
int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24));
}

// Keeps each test's changes to process state and to the project from reaching the next test. ui_
// records the message boxes shown, and dir_ provides a scratch folder.
class BuiltApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests change DesignerMode and ProjectFileName, so the whole state is copied here and put
    // back in TearDown.
    saved_ = Process();
    Process().ProjectFileName.clear();
  }
  void TearDown() override {
    Process() = saved_;
    // Drops the project that FillRichProject built, so that it does not reach the next test.
    ResetProject(false, false, apstNone, 0);
  }
  test::ScopedRecordingUi ui_;
  test::TempDir dir_;

 private:
  ProcessState saved_;
};

TEST_F(BuiltApplicationTest, OutputFileNames) {
  struct Case {
    const char16_t* project;
    const char16_t* fileName;
    const char16_t* outputDir;
    const char16_t* expected;
  } cases[] = {
      {u"C:\\p\\demo.ksv", u"", u"", u"C:\\p\\demo.exe"},
      {u"C:\\p\\demo.ksv", u"tool", u"", u"C:\\p\\tool.exe"},
      {u"C:\\p\\demo.ksv", u"tool", u"D:\\out\\", u"D:\\out\\tool.exe"},
      {u"/home/u/demo.v1.ksv", u"", u"", u"/home/u/demo.v1.exe"},
  };
  for (const auto& c : cases) {
    TZephraProject p;
    p.AppFileName = c.fileName;
    p.AppOutputDir = c.outputDir;
    EXPECT_EQ(GetOutputFileName(c.project, p), c.expected) << ToUtf8(c.project);
  }
}

// A 1000-byte fake executable stays unchanged at the front of the built file. Its last four bytes
// hold 1000, the offset where the appended data starts, and the two values checked at offsets 1000
// and 1004 begin that data.
TEST_F(BuiltApplicationTest, TrailerLayoutAndPlayerRead) {
  const std::vector<uint8_t> executable(1000, 0x90);
  test::WriteFileBytes(dir_.File("app.exe"), executable);
  test::FillRichProject(3);
  ASSERT_TRUE(SaveProjectFile(dir_.FileW("p.ksv")));
  const auto ksv = test::ReadFileBytes(dir_.File("p.ksv"));
  // Form 0 is edited only in memory, with the project marked modified. The build must write the
  // edited block while p.ksv stays byte for byte the same.
  ZephraProject().Forms[0]->FormInfoData =
      std::make_unique<std::vector<uint8_t>>(test::SampleFormBlock(0, 2));  // an edited form
  ZephraProject().Modified = true;
  ASSERT_TRUE(WriteAppendedProject(dir_.FileW("app.exe"), Process().ProjectFileName));

  const auto built = test::ReadFileBytes(dir_.File("app.exe"));
  EXPECT_TRUE(std::equal(executable.begin(), executable.end(), built.begin()));
  EXPECT_EQ(Int32At(built, built.size() - 4), 1000);
  EXPECT_EQ(Int32At(built, 1000), 563489);
  EXPECT_EQ(Int32At(built, 1004), 0);
  EXPECT_EQ(test::ReadFileBytes(dir_.File("p.ksv")), ksv);  // the project file is untouched

  // Reading as the player: designer mode is off and the project file name is the executable
  // itself.
  Process().DesignerMode = false;
  Process().ProjectFileName = dir_.FileW("app.exe");
  ASSERT_TRUE(ReadAppendedProject(dir_.FileW("app.exe")));
  ASSERT_EQ(ZephraProject().Forms.size(), 3u);
  EXPECT_TRUE(ZephraProject().Forms[1]->ObjectInfo->ObjectName.empty());  // the player skips the trees
  EXPECT_EQ(ZephraProject().AppTitle, u"Sample Application");
  for (int i = 0; i < 3; ++i) {
    auto block = ReadFormBlock(*ZephraProject().Forms[static_cast<size_t>(i)]);
    ASSERT_TRUE(block.has_value());
    // Form 0 reads back the edited block, and forms 1 and 2 read back the blocks saved with p.ksv.
    EXPECT_EQ(*block, test::SampleFormBlock(i, i == 0 ? 2 : 6));
  }
  EXPECT_TRUE(ui_.shown().empty());
}

// None of these files carries a trailer. From 4 bytes up the message is the file-format one; below
// 4 bytes it is a different message whose text holds /101).
TEST_F(BuiltApplicationTest, ExecutableWithoutProjectIsNotAValidFormat) {
  for (size_t size : {0u, 3u, 5000u}) {
    // A fresh recorder for each size lets the count below check exactly one message per file.
    test::ScopedRecordingUi ui;
    test::WriteFileBytes(dir_.File("plain.exe"), std::vector<uint8_t>(size, 0x41));
    EXPECT_FALSE(ReadAppendedProject(dir_.FileW("plain.exe")));
    ASSERT_EQ(ui.shown().size(), 1u) << size;
    if (size >= 4) {
      EXPECT_EQ(ui.shown()[0].text, u"Invalid file format.");
      EXPECT_EQ(ui.shown()[0].caption, u"File Format");
    } else {
      EXPECT_NE(ui.shown()[0].text.find(u"/101)."), String::npos);
    }
  }
}

// The product's executable, when it was built: a real copy is stamped and
// carries the project's version and the output's original file name.
TEST_F(BuiltApplicationTest, BuildStampsVersionAndAppendsTheProject) {
  // The loop keeps the last candidate that exists, so the win64 build is used when both builds are
  // present.
  std::string exe;
  for (const char* candidate : {KV_SOURCE_DIR "/build/win32/Kestrova.exe", KV_SOURCE_DIR "/build/win64/Kestrova.exe"})
    if (std::filesystem::exists(candidate)) exe = candidate;
  if (exe.empty()) GTEST_SKIP() << "no Kestrova.exe built";
  test::FillRichProject(2);
  ASSERT_TRUE(SaveProjectFile(dir_.FileW("demo.ksv")));
  // The build reads the project from memory but must neither clear the Modified mark nor repoint
  // the forms' positions from demo.ksv to Demo.exe.
  ZephraProject().Modified = true;
  const int32_t position = ZephraProject().Forms[1]->Position;
  ASSERT_TRUE(BuildApplication(dir_.FileW("Demo.exe"), FromUtf8(exe)));
  EXPECT_TRUE(ZephraProject().Modified);                        // the mark it found
  EXPECT_EQ(ZephraProject().Forms[1]->Position, position);       // still addressing demo.ksv
  const auto built = test::ReadFileBytes(dir_.File("Demo.exe"));
  // The last four bytes give the trailer offset e; the bytes before e are the stamped executable,
  // which is read back for its version information and icon.
  const int32_t e = Int32At(built, built.size() - 4);
  EXPECT_EQ(Int32At(built, static_cast<size_t>(e)), kTrailerMagic);
  FileVersionInfo info = ReadFileVersionInfo(std::vector<uint8_t>(built.begin(), built.begin() + e));
  EXPECT_EQ(info.FileVersion, u"2.3.4.5");
  EXPECT_EQ(info.OriginalFilename, u"Demo.exe");
  std::vector<IconImage> icons;
  String error;
  ASSERT_TRUE(ReadMainIcon(std::vector<uint8_t>(built.begin(), built.begin() + e), icons, error)) << ToUtf8(error);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].width, 16);
  const auto ico = test::SampleIconFile();
  // An .ico file starts with a 6-byte header and one 16-byte entry per image, so with one image
  // the image data starts at byte 22.
  EXPECT_EQ(icons[0].data, std::vector<uint8_t>(ico.begin() + 22, ico.end()));
  ASSERT_TRUE(ReadAppendedProject(dir_.FileW("Demo.exe"), true));
  EXPECT_EQ(ZephraProject().Forms.size(), 2u);
  EXPECT_TRUE(ui_.shown().empty());
}

// The write fails because the output folder does not exist. The single box shown still carries the
// caption and opening text for a running application.
TEST_F(BuiltApplicationTest, BuildIntoAFileThatCannotBeWrittenStops) {
  test::FillRichProject(1);
  const String out = dir_.FileW("no-such-folder/x/Demo.exe");
  test::WriteFileBytes(dir_.File("fake.exe"), std::vector<uint8_t>(10, 0));
  EXPECT_FALSE(BuildApplication(out, dir_.FileW("fake.exe")));
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].caption, u"Build Application");
  EXPECT_TRUE(StartsWith(ui_.shown()[0].text, u"The application is running. You need close it first. \nFile name: \""));
}

}  // namespace
}  // namespace kv
