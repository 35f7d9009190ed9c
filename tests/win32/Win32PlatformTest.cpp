// The Win32 platform services against the real system (run under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "data/DbConnection.h"
#include "model/Global.h"
#include "player/Startup.h"
#include "support/TestSupport.h"
#include "win32/Win32Platform.h"

namespace kv {
namespace {

// A Linux path of the build as Wine sees it (drive Z: is the root).
String WinePath(const std::string& unixPath) {
  String p = u"Z:" + FromUtf8(unixPath);
  for (char16_t& c : p)
    if (c == u'/') c = u'\\';
  return p;
}

class Win32PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallWin32Platform(false); }
  ScopedPlatform restore_;
  test::TempDir dir_;
};

TEST_F(Win32PlatformTest, SpecialFoldersExist) {
  for (TSpecialFolder f : {sfPersonal, sfAppData, sfLocalAppData, sfDesktopDirectory, sfWindows,
                           sfSystem, sfProgramFiles, sfCommonAppData, sfFonts}) {
    String path = GetSpecialFolderPath(f);
    SCOPED_TRACE(ToUtf8(SpecialFolders()[f].FolderName) + " " + ToUtf8(path));
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(Platform().files->DirectoryExists(path));
  }
  EXPECT_EQ(GetSpecialFolderFromName(u"[Personal]"), GetSpecialFolderPath(sfPersonal));
  EXPECT_EQ(GetSpecialFolderFromName(u"[personal]"), u"");
}

TEST_F(Win32PlatformTest, SettingsFolderIsCreatedUnderLocalAppData) {
  String local = GetSpecialFolderPath(sfLocalAppData);
  String ini = DesignerSettingsFileName();
  EXPECT_EQ(ini, local + u"\\Merrowin\\Kestrova\\Kestrova.ini");
  EXPECT_TRUE(Platform().files->DirectoryExists(ExtractFileDir(ini)));
}

TEST_F(Win32PlatformTest, SystemFacts) {
  std::optional<OsVersion> v = Platform().system->GetVersion();
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->ntFamily);
  EXPECT_TRUE(CheckPlatform());
  String exe = Platform().system->ExecutablePath();
  EXPECT_TRUE(Platform().files->Exists(exe)) << ToUtf8(exe);
  std::vector<String> args = Platform().system->Arguments();
  ASSERT_FALSE(args.empty());
  EXPECT_FALSE(Platform().system->ErrorText(ERROR_FILE_NOT_FOUND).empty());
  Platform().system->SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(Platform().system->LastError(), static_cast<uint32_t>(ERROR_ACCESS_DENIED));
}

TEST_F(Win32PlatformTest, FileVersionOfTheProgram) {
  String kestrova = WinePath(KV_BINARY_DIR "/Kestrova.exe");
  if (!Platform().files->Exists(kestrova)) GTEST_SKIP() << "Kestrova.exe not built";
  FileVersionInfo info = GetFileVersion(kestrova);
  EXPECT_EQ(info.OriginalFilename, u"Kestrova.exe");
  EXPECT_EQ(info.FileVersion, u"1.0.0.0");
  EXPECT_TRUE(IsDesignerExecutable(kestrova));
  // The test program has no version information; a missing file has none either.
  EXPECT_EQ(GetFileVersion(Platform().system->ExecutablePath()).OriginalFilename, u"");
  EXPECT_EQ(GetFileVersion(dir_.FileW("missing.exe")).FileVersion, u"");
}

TEST_F(Win32PlatformTest, SharedOpens) {
  IFileSystem& files = *Platform().files;
  String name = dir_.FileW("a.bin");
  {
    auto s = files.Open(name, FileOpen::Create);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Write("abcdef", 6), 6u);
  }
  auto reader = files.Open(name, FileOpen::Read);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(files.Open(name, FileOpen::Read));        // readers share
  EXPECT_FALSE(files.Open(name, FileOpen::Write));      // a writer waits for them
  EXPECT_EQ(Platform().system->LastError(), static_cast<uint32_t>(ERROR_SHARING_VIOLATION));
  reader.reset();

  auto shared = files.Open(name, FileOpen::ReadShared);
  ASSERT_TRUE(shared);
  // Another program may write the file while it is read shared.
  HANDLE h = CreateFileW(W(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  char buf[4] = {};
  shared->Seek(2);
  EXPECT_EQ(shared->Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "cdef");
  EXPECT_EQ(shared->Size(), 6);
  EXPECT_FALSE(files.Open(dir_.FileW("missing.bin"), FileOpen::Read));
}

TEST_F(Win32PlatformTest, AtomicReplaceAndFolders) {
  IFileSystem& files = *Platform().files;
  String target = dir_.FileW("project.ksv"), temp = dir_.FileW("project.tmp");
  test::WriteFileBytes(ToUtf8(target), {'o', 'l', 'd'});
  test::WriteFileBytes(ToUtf8(temp), {'n', 'e', 'w', '!'});
  ASSERT_TRUE(files.ReplaceAtomically(temp, target));
  EXPECT_EQ(test::ReadFileBytes(ToUtf8(target)), (std::vector<uint8_t>{'n', 'e', 'w', '!'}));
  EXPECT_FALSE(files.Exists(temp));
  // Onto a file that does not exist yet.
  test::WriteFileBytes(ToUtf8(temp), {'x'});
  String fresh = dir_.FileW("fresh.ksv");
  ASSERT_TRUE(files.ReplaceAtomically(temp, fresh));
  EXPECT_TRUE(files.Exists(fresh));
  // A temporary file that cannot be flushed (here: gone) replaces nothing.
  EXPECT_FALSE(files.ReplaceAtomically(dir_.FileW("missing.tmp"), target));
  EXPECT_EQ(test::ReadFileBytes(ToUtf8(target)), (std::vector<uint8_t>{'n', 'e', 'w', '!'}));

  String nested = dir_.FileW("one") + u"/two\\three";
  EXPECT_TRUE(files.CreateDirectories(nested));
  EXPECT_TRUE(files.DirectoryExists(nested));
  EXPECT_FALSE(files.Exists(nested));  // a folder is not a file
  EXPECT_TRUE(files.CreateDirectories(nested));  // already there
  EXPECT_FALSE(files.Copy(target, fresh, false));
  EXPECT_TRUE(files.Copy(target, fresh, true));
  EXPECT_TRUE(files.Delete(fresh));
  EXPECT_FALSE(files.Exists(fresh));
}

TEST_F(Win32PlatformTest, RegistryRoundTrip) {
  IRegistry& reg = *Platform().registry;
  const String key = u"HKCU\\Software\\KestrovaTest";
  ASSERT_TRUE(reg.WriteString(key, u"Name", u"Wert \u00e4\u4e2d"));
  EXPECT_EQ(reg.ReadString(u"HKEY_CURRENT_USER\\Software\\KestrovaTest", u"Name"), u"Wert \u00e4\u4e2d");
  ASSERT_TRUE(reg.WriteString(key, u"Empty", u""));
  EXPECT_EQ(reg.ReadString(key, u"Empty"), u"");
  EXPECT_TRUE(reg.DeleteValue(key, u"Name"));
  EXPECT_FALSE(reg.ReadString(key, u"Name").has_value());
  EXPECT_FALSE(reg.WriteString(u"NOPE\\Software\\KestrovaTest", u"Name", u"x"));
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KestrovaTest");
  EXPECT_FALSE(reg.ReadString(key, u"Empty").has_value());
}


// The wait cursor of a long database operation shows on the thread that
// shows the windows and only there: a web session's worker thread opening
// a table leaves every cursor alone, also while the user-interface thread
// is in a wait of its own.
TEST_F(Win32PlatformTest, WaitCursorShowsOnTheUserInterfaceThreadOnly) {
  const HCURSOR beam = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
  const HCURSOR wait = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  const HCURSOR cross = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
  SetCursor(beam);
  {
    WaitCursor busy;
    EXPECT_EQ(GetCursor(), wait);
    {
      WaitCursor nested;  // an inner wait changes nothing
      EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), wait);
    // A worker's wait neither shows nor takes over the saved cursor.
    HCURSOR during = nullptr, after = nullptr;
    std::thread worker([&] {
      SetCursor(cross);
      {
        WaitCursor other;
        during = GetCursor();
      }
      after = GetCursor();
    });
    worker.join();
    EXPECT_EQ(during, cross);
    EXPECT_EQ(after, cross);
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), beam);  // the cursor from before the wait comes back
}

}  // namespace
}  // namespace kv
