// The project file: header, project stream versions, form table, copying
// unedited blocks, saving through a temporary file, reading form blocks.
#include "model/ProjectFile.h"

#include <gtest/gtest.h>

#include "ModelSamples.h"
#include "model/Global.h"
#include "model/Records.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// SetUp copies the whole process state and TearDown restores it and resets the project, so each
// case starts in designer mode with no project file name and leaves no project behind; ui_ records
// the messages shown.
class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Process();
    Process().DesignerMode = true;
    Process().ProjectFileName.clear();
  }
  void TearDown() override {
    Process() = saved_;
    ResetProject(false, false, apstNone, 0);
  }
  // Writes to a file in the temp directory, passing the current project file name as the source
  // for form blocks not held in memory, and returns the bytes written.
  std::vector<uint8_t> Save(const std::string& name) {
    EXPECT_TRUE(WriteProjectFile(dir_.FileW(name), Process().ProjectFileName));
    return test::ReadFileBytes(dir_.File(name));
  }
  test::ScopedRecordingUi ui_;
  test::TempDir dir_;

 private:
  ProcessState saved_;
};

// The settings part of a project stream of the given version, written by hand.
std::vector<uint8_t> OldProjectStream(int32_t version) {
  MemoryStream s;
  WriteInt32(s, kProjectFileMagic);
  WriteInt32(s, kProjectFileVersion);
  for (int i = 0; i < 3; ++i) WriteStringRecord(s, u"");
  WriteInt32(s, version);
  if (version >= 1) {
    WriteByte(s, atWebStandAlone);
    WriteInt32(s, 33);
    WriteUInt32(s, 8080);
    for (int i = 0; i < 9; ++i) WriteStringRecord(s, u"t" + IntToStr(i));
  }
  WriteStringRecord(s, u"Old");
  WriteByte(s, apstScript);
  for (int i = 0; i < 8; ++i) WriteByte(s, 0xEE);  // reserved, ignored
  WriteInt32(s, 1);
  for (int i = 0; i < 5; ++i) WriteStringRecord(s, u"");
  // Four version numbers 1 to 4; the fourth becomes AppFileVersionBuild.
  for (int i = 0; i < 4; ++i) WriteInt32(s, i + 1);
  WriteInt32(s, 0);  // connections
  WriteInt32(s, 0);  // icon
  for (int i = 0; i < 3; ++i) WriteActionsRecord(s, TVoActions{});
  WriteInt32(s, 1);  // one form, version-0 table entry
  WriteInt32(s, 0);
  WriteStringRecord(s, u"OldForm");
  WriteInt32(s, 0);
  WriteInt32(s, 4);
  WriteObjectInfoRecord(s, TObjectInfo{});
  return s.Bytes();
}

TEST_F(ProjectFileTest, OlderProjectStreamsGetTheDefaults) {
  for (int32_t version : {0, 1}) {
    SCOPED_TRACE(version);
    test::WriteFileBytes(dir_.File("old.ksv"), OldProjectStream(version));
    // A variable added before reading must be gone afterwards, so the read replaces the project
    // instead of merging into it.
    ZephraProject().Variables.push_back(std::make_unique<TVariable>());
    ASSERT_TRUE(ReadProjectFile(dir_.FileW("old.ksv")));
    const TZephraProject& p = ZephraProject();
    EXPECT_TRUE(p.Variables.empty());
    EXPECT_TRUE(p.CustomMethods.ActionsGroup.empty());
    EXPECT_EQ(p.ProjectVariablesPosition, -1);
    EXPECT_EQ(p.AppTitle, u"Old");
    EXPECT_EQ(p.AppFileVersionBuild, 4);
    if (version == 0) {
      EXPECT_EQ(p.UserLabel, u"User name:");
      EXPECT_EQ(p.PasswordLabel, u"Password:");
      EXPECT_EQ(p.LoginErrorMessage, u"Invalid user name or password.");
      EXPECT_EQ(p.LoginTitle, u"Login:");
      EXPECT_EQ(p.LoginButtonCaption, u"Login");
      EXPECT_EQ(p.CancelButtonCaption, u"Cancel");
      EXPECT_EQ(p.TerminateMessage, u"Good bye.");
      EXPECT_EQ(p.WebPort, 8888u);
      EXPECT_EQ(p.ApplicationType, atNormal);
    } else {
      EXPECT_EQ(p.WebPort, 8080u);
      EXPECT_EQ(p.TerminateMessage, u"t5");  // sixth of the nine texts
      EXPECT_EQ(p.CancelButtonCaption, u"t8");
    }
    ASSERT_EQ(p.Forms.size(), 1u);
    const TFormData& f = *p.Forms[0];
    EXPECT_EQ(f.FormName, u"OldForm");
    EXPECT_EQ(f.WebFormCaption, u"");
    EXPECT_EQ(f.WebFormColor, 0);
    EXPECT_EQ(f.WebFormDataPosition, 0);
    EXPECT_EQ(f.WebFormObjectsPosition, 0);
    EXPECT_EQ(f.Length, 4);
  }
  // Reading an old version shows no message.
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(ProjectFileTest, RichProjectRoundTripsByteForByte) {
  // Four forms with six objects each.
  test::FillRichProject(4);
  const auto first = Save("a.ksv");
  // Saving clears the modified flag.
  EXPECT_FALSE(ZephraProject().Modified);
  ASSERT_TRUE(ReadProjectFile(dir_.FileW("a.ksv")));
  // With the file name set, the next save copies unedited blocks from a.ksv by byte range instead
  // of from memory.
  Process().ProjectFileName = dir_.FileW("a.ksv");
  ASSERT_EQ(ZephraProject().Forms.size(), 4u);
  EXPECT_EQ(ZephraProject().Forms[2]->ObjectInfo->Objects[0]->ObjectName, u"Button1");
  EXPECT_EQ(ZephraProject().Connections[0]->Connected, true);
  // Blocks now come from a.ksv by byte range.
  const auto second = Save("b.ksv");
  EXPECT_EQ(first, second);
  // Each block is the one written from memory.
  for (int i = 0; i < 4; ++i) {
    auto block = ReadFormBlock(*ZephraProject().Forms[static_cast<size_t>(i)]);
    ASSERT_TRUE(block.has_value());
    // SampleFormBlock writes the same bytes on every call, so a fresh block is the expected
    // content.
    EXPECT_EQ(*block, test::SampleFormBlock(i));
  }
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(ProjectFileTest, SavingTwiceKeepsBlocksWhilePositionsFollowEarlierData) {
  test::FillRichProject(3);
  const String path = dir_.FileW("p.ksv");
  ASSERT_TRUE(SaveProjectFile(path));
  EXPECT_EQ(Process().ProjectFileName, path);
  // After a save the blocks are no longer in memory; they are read back from the file through
  // their positions.
  for (const auto& f : ZephraProject().Forms) EXPECT_EQ(f->FormInfoData, nullptr);
  std::vector<std::vector<uint8_t>> before;
  for (const auto& f : ZephraProject().Forms) before.push_back(*ReadFormBlock(*f));
  const int32_t oldPosition = ZephraProject().Forms[0]->Position;
  ZephraProject().AppTitle += u" with a longer title";  // earlier data grows by 40 bytes
  ASSERT_TRUE(SaveProjectFile(path));
  // The appended text has 20 characters of two bytes each, which moves the first block by 40 bytes
  // while every block's contents stay the same.
  EXPECT_EQ(ZephraProject().Forms[0]->Position, oldPosition + 40);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(*ReadFormBlock(*ZephraProject().Forms[i]), before[i]);
  // The temporary file used while saving is gone after success.
  EXPECT_FALSE(Platform().files->Exists(path + u".tmp"));
}

TEST_F(ProjectFileTest, FormWithoutBlockOrSourceFailsAndKeepsThePreviousFile) {
  test::FillRichProject(2);
  const String path = dir_.FileW("keep.ksv");
  ASSERT_TRUE(SaveProjectFile(path));
  const auto saved = test::ReadFileBytes(dir_.File("keep.ksv"));
  const int32_t position = ZephraProject().Forms[1]->Position;
  // A form whose block is nowhere: the save fails, the old file stays.
  Process().ProjectFileName.clear();
  ZephraProject().AppTitle = u"changed";
  EXPECT_FALSE(SaveProjectFile(path));
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown().back().text, u"System Error, \"OrgStream\" Error!");
  EXPECT_EQ(ui_.shown().back().caption, u"Error");
  // The failure leaves the old file, the form positions and no temporary file behind.
  EXPECT_EQ(test::ReadFileBytes(dir_.File("keep.ksv")), saved);
  EXPECT_EQ(ZephraProject().Forms[1]->Position, position);
  EXPECT_FALSE(Platform().files->Exists(path + u".tmp"));
}

TEST_F(ProjectFileTest, HeaderErrors) {
  struct Case {
    int32_t magic, version;
    const char16_t* text;
    const char16_t* caption;
  } cases[] = {
      {1234, 0, u"Invalid file format.", u"File Format"},
      {kProjectFileMagic, 1,
       u"The file is too new to read, maybe you need install newest version of the software.", u"Information"},
  };
  // Each case writes only the two header integers; filling a project first shows that a failed
  // read still leaves Forms empty.
  for (const auto& c : cases) {
    test::ScopedRecordingUi ui;
    test::FillRichProject(1);
    MemoryStream s;
    WriteInt32(s, c.magic);
    WriteInt32(s, c.version);
    test::WriteFileBytes(dir_.File("h.ksv"), s.Bytes());
    EXPECT_FALSE(ReadProjectFile(dir_.FileW("h.ksv")));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, c.text);
    EXPECT_EQ(ui.shown()[0].caption, c.caption);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(ZephraProject().Forms.empty());
  }
  test::ScopedRecordingUi ui;
  EXPECT_FALSE(ReadProjectFile(dir_.FileW("missing.ksv")));
  ASSERT_EQ(ui.shown().size(), 1u);
  // A missing file reports a message naming site 105.
  EXPECT_NE(ui.shown()[0].text.find(u"/105)."), String::npos);
}

TEST_F(ProjectFileTest, EmptyProjectAndWebOffsets) {
  ResetProject(false, true, apstScript, 0);
  ZephraProject().Variables.push_back(test::SampleVariable(u"g", vtString));
  auto c = std::make_unique<TConnectionData>();
  c->Name = u"Db";
  ZephraProject().Connections.push_back(std::move(c));
  Save("e.ksv");
  ASSERT_TRUE(ReadProjectFile(dir_.FileW("e.ksv")));
  const TZephraProject& p = ZephraProject();
  EXPECT_TRUE(p.Forms.empty());
  auto file = Platform().files->Open(dir_.FileW("e.ksv"), FileOpen::Read);
  std::vector<std::unique_ptr<TVariable>> vars;
  TVoActionsGroup methods, events;
  // The positions recorded while reading let the variables and connections be read straight from
  // the open file.
  ReadProjectVariablesAt(*file, p.ProjectVariablesPosition, vars, methods, events);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0]->StringValue, p.Variables[0]->StringValue);
  std::vector<std::unique_ptr<TConnectionData>> connections;
  ReadProjectConnectionsAt(*file, p.ProjectConnectionsPosition, connections);
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0]->Name, u"Db");
}

TEST_F(ProjectFileTest, LoadFormBlockHandsOverTheBlockAlone) {
  test::FillRichProject(2);
  const String path = dir_.FileW("l.ksv");
  ASSERT_TRUE(SaveProjectFile(path));
  bool seen = false;
  // The callback gets a stream holding only the block: position 0, size equal to Length, and first
  // the 1 that SampleFormBlock writes.
  EXPECT_TRUE(LoadFormBlock(1, [&](Stream& block) {
    EXPECT_EQ(block.Position(), 0);
    EXPECT_EQ(block.Size(), ZephraProject().Forms[1]->Length);
    EXPECT_EQ(ReadInt32(block), 1);
    seen = true;
    return true;
  }));
  EXPECT_TRUE(seen);
  // A block outside the file (damaged table) fails with site 102.
  ZephraProject().Forms[1]->Position = 1 << 30;
  // Loading fails and shows a single message.
  EXPECT_FALSE(LoadFormBlock(1, [](Stream&) { return true; }));
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_NE(ui_.shown()[0].text.find(u"/102)."), String::npos);
}

}  // namespace
}  // namespace kv
