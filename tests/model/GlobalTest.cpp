// Process-wide services: special folders, relative paths, error boxes, path helpers.
#include "model/Global.h"

#include <gtest/gtest.h>

#include "model/Project.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Test fake: a shell that answers a made-up path per folder constant.
class FakeShell : public IShell {
 public:
  // Records each folder constant it is asked for and answers C:\Folder followed by that number, so
  // a test can see which constant a name mapped to.
  String SpecialFolderPath(int csidl) override {
    asked.push_back(csidl);
    return u"C:\\Folder" + IntToStr(csidl);
  }
  bool BringWindowToFront(intptr_t) override { return false; }
  std::vector<int> asked;
};

// Test fake: a fixed last error and its text.
class FakeSystem : public ISystemInfo {
 public:
  // Gives a fixed answer for every query. LastError returns the error field, and ErrorText gives
  // the file-not-found text only for code 2.
  std::optional<OsVersion> GetVersion() override { return OsVersion{}; }
  String ExecutablePath() override { return {}; }
  std::vector<String> Arguments() override { return {}; }
  uint32_t LastError() override { return error; }
  void SetLastError(uint32_t code) override { error = code; }
  String ErrorText(uint32_t code) override {
    return code == 2 ? u"The system cannot find the file specified." : u"Other.";
  }
  void Sleep(uint32_t) override {}
  uint32_t error = 2;
};

// Installs the fake shell and system for each test and restores the process state and the
// application type afterwards.
class GlobalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Process();
    savedType_ = ZephraProject().ApplicationType;
    Platform().shell = &shell_;
    Platform().system = &system_;
  }
  void TearDown() override {
    Process() = saved_;
    ZephraProject().ApplicationType = savedType_;
  }
  test::ScopedRecordingUi ui_;  // restores the platform services at the end
  FakeShell shell_;
  FakeSystem system_;

 private:
  ProcessState saved_;
  TApplicationType savedType_{};
};

// Every table entry's FolderId equals its index, but the shell constants skip values. Entries from
// index 15 on are one higher (DesktopDirectory is 0x10). After the three skipped at 0x32, they are
// four higher: index 49, CommonMusic, is 0x35. ComputersNearMe at index 56 is five higher, 0x3D.
TEST_F(GlobalTest, SpecialFolderTableIsInValueOrderWithShellConstants) {
  const auto& table = SpecialFolders();
  for (int i = 0; i < kSpecialFolderCount; ++i) EXPECT_EQ(table[i].FolderId, i);
  EXPECT_EQ(table[0].FolderName, u"Desktop");
  EXPECT_EQ(table[5].FolderName, u"Personal");
  EXPECT_EQ(table[27].FolderName, u"LocalAppData");
  EXPECT_EQ(table[28].FolderName, u"ALTStartup");
  EXPECT_EQ(table[56].FolderName, u"ComputersNearMe");
  // The constants skip 0x0F, 0x32-0x34 and 0x3C.
  EXPECT_EQ(SpecialFolderCsidl(sfMyVideo), 0x0E);
  EXPECT_EQ(SpecialFolderCsidl(sfDesktopDirectory), 0x10);
  EXPECT_EQ(SpecialFolderCsidl(sfConnections), 0x31);
  EXPECT_EQ(SpecialFolderCsidl(sfCommonMusic), 0x35);
  EXPECT_EQ(SpecialFolderCsidl(sfCDBurnArea), 0x3B);
  EXPECT_EQ(SpecialFolderCsidl(sfComputersNearMe), 0x3D);
}

// Only the exact, case-sensitive name inside brackets, with nothing around it, maps to a folder;
// anything else gives empty text. LocalAppData sits at index 27 but maps to constant 28, hence
// C:\Folder28.
TEST_F(GlobalTest, SpecialFolderFromNameNeedsExactBracketedName) {
  const struct {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"[Personal]", u"C:\\Folder5"},
      {u"[LocalAppData]", u"C:\\Folder28"},
      {u"[ComputersNearMe]", u"C:\\Folder61"},
      {u"[personal]", u""},
      {u"[Nope]", u""},
      {u"[]", u""},
      {u"[", u""},
      {u"", u""},
      {u"Personal", u""},
      {u"[Personal", u""},
      {u" [Personal]", u""},
      {u"[Personal] ", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSpecialFolderFromName(c.text), c.expected) << ToUtf8(c.text);
}

TEST_F(GlobalTest, ResolveRelativePathInPlayerUsesTheExecutableFolder) {
  Process().DesignerMode = false;
  Process().AppDir = u"C:\\Apps\\Demo";
  Process().ProjectFileName = u"C:\\Apps\\Demo\\Demo.exe";
  const struct {
    const char16_t* path;
    const char16_t* expected;
  } cases[] = {
      {u"\\a\\b.txt", u"C:\\Apps\\Demo\\a\\b.txt"},
      {u".\\b.txt", u"C:\\Apps\\Demo\\b.txt"},
      {u"./b.txt", u"C:\\Apps\\Demo/b.txt"},
      {u"\\", u"C:\\Apps\\Demo\\"},
      {u".", u"C:\\Apps\\Demo"},
      {u".hidden", u"C:\\Apps\\Demo\\.hidden"},
      {u"C:\\x", u"C:\\x"},
      {u"b.txt", u"b.txt"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveRelativePath(c.path), c.expected) << ToUtf8(c.path);
  EXPECT_TRUE(ui_.shown().empty());
}

// AppDir already ends with a backslash, so the leading delimiter of the path is not added a second
// time.
TEST_F(GlobalTest, ResolveRelativePathWithABaseAtTheDriveRootDoublesNoDelimiter) {
  Process().DesignerMode = false;
  Process().AppDir = u"C:\\";
  EXPECT_EQ(ResolveRelativePath(u"\\b.txt"), u"C:\\b.txt");
  EXPECT_EQ(ResolveRelativePath(u".\\b.txt"), u"C:\\b.txt");
}

// In the designer the base is the project file's folder, D:\Work, not AppDir.
TEST_F(GlobalTest, ResolveRelativePathInDesignerUsesTheProjectFolder) {
  Process().DesignerMode = true;
  Process().AppDir = u"C:\\Program Files\\Kestrova";
  Process().ProjectFileName = u"D:\\Work\\My.ksv";
  EXPECT_EQ(ResolveRelativePath(u"\\media\\a.wav", true, u"Media"), u"D:\\Work\\media\\a.wav");
  EXPECT_EQ(ResolveRelativePath(u".\\a.wav"), u"D:\\Work\\a.wav");
  EXPECT_TRUE(ui_.shown().empty());
}

// With no project file name the result is empty. A message appears only when the second argument
// asks for it, and it is prefixed with the third argument.
TEST_F(GlobalTest, ResolveRelativePathOfAnUnsavedProjectIsEmptyAndTellsWhenAsked) {
  Process().DesignerMode = true;
  Process().ProjectFileName.clear();
  EXPECT_EQ(ResolveRelativePath(u"\\a.wav"), u"");
  EXPECT_TRUE(ui_.shown().empty());

  EXPECT_EQ(ResolveRelativePath(u"\\a.wav", true, u"MediaPlayer1"), u"");
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text,
            u"MediaPlayer1: The project has never be saved. Relative path \"\\a.wav\" can not work.");
  EXPECT_EQ(ui_.shown()[0].caption, u"Relative Path");
  EXPECT_EQ(ui_.shown()[0].icon, MsgIcon::Information);

  // An absolute path needs no project folder.
  EXPECT_EQ(ResolveRelativePath(u"C:\\a.wav", true, u"X"), u"C:\\a.wav");
  EXPECT_EQ(ui_.shown().size(), 1u);
}

// The folder is stripped only when it matches as a whole, ignoring case, and is followed by a
// delimiter or the end. So D:\Workshop stays whole, and D:\Work itself becomes a lone backslash.
TEST_F(GlobalTest, MakeRelativePathStripsOnlyTheWholeProjectFolder) {
  Process().DesignerMode = true;
  Process().ProjectFileName = u"D:\\Work\\My.ksv";
  EXPECT_EQ(MakeRelativePath(u"D:\\Work\\media\\a.wav"), u"\\media\\a.wav");
  EXPECT_EQ(MakeRelativePath(u"d:\\WORK\\a.wav"), u"\\a.wav");
  EXPECT_EQ(MakeRelativePath(u"D:\\Work"), u"\\");
  EXPECT_EQ(MakeRelativePath(u"D:\\Workshop\\a.wav"), u"D:\\Workshop\\a.wav");
  EXPECT_EQ(MakeRelativePath(u"E:\\a.wav"), u"E:\\a.wav");
  // Round trip through the resolver.
  EXPECT_EQ(ResolveRelativePath(MakeRelativePath(u"D:\\Work\\media\\a.wav")), u"D:\\Work\\media\\a.wav");
  Process().ProjectFileName.clear();
  EXPECT_EQ(MakeRelativePath(u"D:\\Work\\a.wav"), u"D:\\Work\\a.wav");
}

// The system boxes append the last error code and then the site code passed in, giving 2/12; the
// file box also prefixes the quoted path.
TEST_F(GlobalTest, ErrorBoxesCarryTheSystemTextAndSiteCode) {
  Process().DesignerMode = true;
  system_.error = 2;
  SystemErrorBox(12);
  SystemFileErrorBox(u"C:\\a.ksv", 7);
  DataVersionError();
  ErrorBox(u"Plain.");
  ASSERT_EQ(ui_.shown().size(), 4u);
  EXPECT_EQ(ui_.shown()[0].text, u"The system cannot find the file specified. (Error Code: 2/12).");
  EXPECT_EQ(ui_.shown()[0].caption, u"Error");
  EXPECT_EQ(ui_.shown()[0].icon, MsgIcon::Error);
  EXPECT_EQ(ui_.shown()[1].text,
            u"\"C:\\a.ksv\", The system cannot find the file specified. (Error Code: 2/7).");
  EXPECT_EQ(ui_.shown()[2].text, u"Invalid data, maybe software version problem.");
  EXPECT_EQ(ui_.shown()[2].caption, u"Data Error");
  EXPECT_EQ(ui_.shown()[2].icon, MsgIcon::Information);
  EXPECT_EQ(ui_.shown()[3].text, u"Plain.");
}

// Boxes are suppressed only for a web stand-alone application in the player, and then
// ShowMessageBox answers No without showing anything. Of the three later boxes, the first two
// show, so the count is 2.
TEST_F(GlobalTest, AWebApplicationInThePlayerShowsNoMessageBox) {
  ZephraProject().ApplicationType = atWebStandAlone;
  Process().DesignerMode = false;
  EXPECT_TRUE(MessagesSuppressed());
  ErrorBox(u"x");
  DataVersionError();
  EXPECT_EQ(ShowMessageBox(u"q", u"Confirm", MsgIcon::Question, MsgButtons::YesNo, 1), MsgResult::No);
  EXPECT_TRUE(ui_.shown().empty());

  Process().DesignerMode = true;  // the designer editing a web project still shows them
  EXPECT_FALSE(MessagesSuppressed());
  ErrorBox(u"x");
  ZephraProject().ApplicationType = atNormal;
  Process().DesignerMode = false;
  ErrorBox(u"y");
  EXPECT_EQ(ui_.shown().size(), 2u);
}

TEST_F(GlobalTest, PathHelpersAcceptBothDelimiters) {
  const struct {
    const char16_t* path;
    const char16_t* dir;
    const char16_t* name;
    const char16_t* changed;  // ChangeFileExt(path, ".ini")
  } cases[] = {
      {u"C:\\a\\b.exe", u"C:\\a", u"b.exe", u"C:\\a\\b.ini"},
      {u"/home/u/b.exe", u"/home/u", u"b.exe", u"/home/u/b.ini"},
      {u"C:\\a/b", u"C:\\a", u"b", u"C:\\a/b.ini"},
      {u"C:\\b.exe", u"C:\\", u"b.exe", u"C:\\b.ini"},
      {u"/b.exe", u"/", u"b.exe", u"/b.ini"},
      {u"b.tar.gz", u"", u"b.tar.gz", u"b.tar.ini"},
      {u"C:\\a.d\\b", u"C:\\a.d", u"b", u"C:\\a.d\\b.ini"},
      {u"C:\\a\\", u"C:\\a", u"", u"C:\\a\\.ini"},
      {u"", u"", u"", u".ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.path));
    EXPECT_EQ(ExtractFileDir(c.path), c.dir);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ChangeFileExt(c.path, u".ini"), c.changed);
  }
}

}  // namespace
}  // namespace kv
