// Start-up: platform check, mode selection, settings file, the player's
// failure to load and the teardown, driven through recording fakes.
#include "player/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/Project.h"
#include "model/ProjectFile.h"
#include "components/FormModel.h"
#include "player/StartupFakes.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

using test::FakeStartupHost;

class StartupTest : public ::testing::Test {
 protected:
  // Keeps the process state so TearDown can restore it, installs the default platform only when no
  // file service exists yet, then replaces the user interface, system, shell and version services
  // with the fakes.
  void SetUp() override {
    saved_ = Process();
    if (!Platform().files) InstallDefaultPlatform();
    PlatformServices& p = Platform();
    p.ui = &ui_;
    p.system = &system_;
    p.shell = &shell_;
    p.fileVersion = &versions_;
    // The start-up reads key 0x05 as the documents folder and key 0x1C as the folder the settings
    // file goes under, as the designer test's expectations show.
    shell_.folders[0x05] = FromUtf8(dir_.File("Documents"));
    shell_.folders[0x1C] = FromUtf8(dir_.File("Local"));
  }
  // Restoring the process state and emptying the project keeps one test's mode flags and forms
  // from reaching the next.
  void TearDown() override {
    Process() = saved_;
    ResetProject(false, false, apstNone, 0);
  }
  // An executable file in the temporary folder; with an original name in its
  // version information when originalName is given.
  String MakeExe(const std::string& name, const char16_t* originalName) {
    // The bytes are filler; the version answer comes from the fake by path, and the player reads
    // this content as an invalid project format.
    test::WriteFileBytes(dir_.File(name), std::vector<uint8_t>(64, 'M'));
    String path = dir_.FileW(name);
    // The key is the same String that is returned, because the fake version service matches paths
    // exactly.
    if (originalName) versions_.originalNames[path] = originalName;
    return path;
  }
  // A built application: a program file with a project of formCount forms appended.
  String MakeBuiltApp(const std::string& name, const char16_t* title, int formCount) {
    // The original name makes it a valid program, while a file name other than the designer's
    // makes the start-up run it as the player.
    String path = MakeExe(name, u"Kestrova.exe");
    // ResetProject creates the first form when formCount is above 0; the loop below adds the rest,
    // so 2 gives forms 0 and 1 and 0 gives none.
    ResetProject(formCount > 0, false, apstScript, 0);
    TZephraProject& project = ZephraProject();
    project.AppTitle = title;
    for (int i = 1; i < formCount; ++i) project.Forms.push_back(std::make_unique<TFormData>());
    for (size_t i = 0; i < project.Forms.size(); ++i) {
      TFormModel model;
      // Form i gets the caption "Page i", which the player test reads back as "Page 0" for the
      // main window.
      model.InitForm(u"Page " + IntToStr(static_cast<long long>(i)), false);
      EXPECT_TRUE(model.SaveToFormData(*project.Forms[i]));
    }
    EXPECT_TRUE(WriteAppendedProject(path, u""));
    // The project is emptied again, so RunStartup can only find the forms by reading them back
    // from the program file.
    ResetProject(false, false, apstNone, 0);
    return path;
  }

  ScopedPlatform restore_;
  test::TempDir dir_;
  test::TitleRecordingUi ui_;
  test::FakeSystemInfo system_;
  test::FakeShell shell_;
  test::FakeFileVersion versions_;
  FakeStartupHost host_;

 private:
  ProcessState saved_;
};

// A version whose first field is false, and any major version of 7 or above, is refused with an
// error message; 5.1 to 6.9 pass silently, and no version at all is refused without a message.
TEST_F(StartupTest, PlatformCheckRefusesOldAndUnknownSystems) {
  const struct {
    std::optional<OsVersion> version;
    bool accepted;
    const char16_t* caption;  // of the message shown, or nullptr for none
  } cases[] = {
      {OsVersion{true, 6, 1, 7601}, true, nullptr},
      {OsVersion{true, 5, 1, 2600}, true, nullptr},
      {OsVersion{true, 6, 9, 0}, true, nullptr},
      {OsVersion{false, 4, 10, 0}, false, u"Platform"},
      {OsVersion{true, 7, 0, 0}, false, u"Merrowin Kestrova"},
      {OsVersion{true, 10, 0, 19045}, false, u"Merrowin Kestrova"},
      {std::nullopt, false, nullptr},
  };
  for (const auto& c : cases) {
    ui_.shown.clear();
    system_.version = c.version;
    EXPECT_EQ(CheckPlatform(), c.accepted);
    if (!c.caption) {
      EXPECT_TRUE(ui_.shown.empty());
      continue;
    }
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].caption, c.caption);
    EXPECT_EQ(ui_.shown[0].icon, MsgIcon::Error);
  }
  // The message for a first field of false names 9X and earlier; the one for major version 7
  // starts with a fixed sentence.
  system_.version = OsVersion{false, 4, 0, 0};
  ui_.shown.clear();
  CheckPlatform();
  EXPECT_EQ(ui_.shown[0].text, u"Can not run on Windows 9X or earlier.");
  system_.version = OsVersion{true, 7, 0, 0};
  ui_.shown.clear();
  CheckPlatform();
  EXPECT_TRUE(StartsWith(ui_.shown[0].text,
                         u"Merrowin Kestrova: Unknown Windows platform. You need newest version software. "));
  // More than 90 characters means help text follows the fixed sentence.
  EXPECT_GT(ui_.shown[0].text.size(), 90u);  // followed by where to get help
}

// A refused platform returns a nonzero code before any window or loop is asked for, with the
// check's one message as the only output.
TEST_F(StartupTest, RefusedPlatformStartsNothing) {
  system_.version = OsVersion{false, 4, 0, 0};
  system_.exePath = MakeExe("Other.exe", nullptr);
  EXPECT_NE(RunStartup(host_), 0);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(ui_.shown.size(), 1u);
}

// Both the file name and the original name in the version information must match, without letter
// case and as whole names, so a doubled extension fails.
TEST_F(StartupTest, DesignerModeNeedsFileNameAndOriginalFilename) {
  const struct {
    const char* file;
    const char16_t* originalName;
    bool designer;
  } cases[] = {
      {"Kestrova.exe", u"Kestrova.exe", true},
      {"KESTROVA.EXE", u"kestrova.EXE", true},
      {"Other.exe", u"Kestrova.exe", false},
      {"Kestrova.exe", u"Other.exe", false},
      {"Kestrova.exe", nullptr, false},  // no version information
      {"Kestrova.exe.exe", u"Kestrova.exe", false},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so three cases using the same file name get different paths;
    // otherwise the case without version information would find a name an earlier case had
    // registered for the same path.
    std::filesystem::create_directories(dir_.File(c.file) + ".d");
    String path = FromUtf8(dir_.File(std::string(c.file) + ".d/") + c.file);
    if (c.originalName) versions_.originalNames[path] = c.originalName;
    EXPECT_EQ(IsDesignerExecutable(path), c.designer) << c.file;
  }
}

TEST_F(StartupTest, SettingsFileLivesUnderLocalAppDataAndFallsBackToAppDir) {
  Process().AppDir = FromUtf8(dir_.path());
  String local = FromUtf8(dir_.File("Local/deeper"));
  // The trailing separator must not double up: the expected path joins the folder and each part
  // with exactly one delimiter.
  shell_.folders[0x1C] = local + u"/";
  const String d(1, Platform().files->PathDelimiter());
  String expected = local + d + u"Merrowin" + d + u"Kestrova" + d + u"Kestrova.ini";
  EXPECT_EQ(DesignerSettingsFileName(), expected);
  // The first call creates the folders of the settings path; the second call must give the same
  // name now that they exist.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Local/deeper/Merrowin/Kestrova")));
  EXPECT_EQ(DesignerSettingsFileName(), expected);  // the folder exists now

  shell_.folders.erase(0x1C);  // the folder cannot be determined
  EXPECT_EQ(DesignerSettingsFileName(), FromUtf8(dir_.path()) + d + u"Kestrova.ini");

  // A plain file where the folder chain must start makes creating the folders fail, and the name
  // falls back to the program folder as it does when the folder is unknown.
  test::WriteFileBytes(dir_.File("blocker"), {1});  // a file where a folder must go
  shell_.folders[0x1C] = FromUtf8(dir_.File("blocker"));
  EXPECT_EQ(DesignerSettingsFileName(), FromUtf8(dir_.path()) + d + u"Kestrova.ini");
}

// Only an optional sign followed by decimal digits is accepted; spaces, hex prefixes, trailing
// letters, an empty text, a lone sign and a value too large to fit all fail.
TEST_F(StartupTest, WindowHandleArgumentIsADecimalInteger) {
  const struct {
    const char16_t* text;
    bool ok;
    intptr_t value;
  } cases[] = {
      {u"123", true, 123}, {u"0", true, 0}, {u"+7", true, 7}, {u"-5", true, -5},
      {u"", false, 0}, {u"-", false, 0}, {u"12a", false, 0}, {u" 12", false, 0},
      {u"0x10", false, 0}, {u"$10", false, 0}, {u"99999999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // h starts at -1 and is only checked on success, so what a failed parse leaves in it is not
    // tested.
    intptr_t h = -1;
    EXPECT_EQ(ParseWindowHandle(c.text, h), c.ok) << ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(h, c.value) << ToUtf8(c.text);
    }
  }
}

TEST_F(StartupTest, DesignerOpensTheProjectNamedOnTheCommandLine) {
  system_.exePath = MakeExe("Kestrova.exe", u"Kestrova.exe");
  ResetProject(true, false, apstScript, 0);
  ZephraProject().AppTitle = u"Saved Project";
  ZephraProject().Forms[0]->FormInfoData = std::make_unique<std::vector<uint8_t>>(8, 1);
  String project = dir_.FileW("demo.ksv");
  ASSERT_TRUE(WriteProjectFile(project));
  ResetProject(false, false, apstNone, 0);
  // The third argument is a window handle, yet in designer mode nothing is brought to the front at
  // the end.
  system_.args = {system_.exePath, project, u"42"};
  Process().ExitRequested = true;  // left over from a previous run: cleared
  String titleWhileRunning;
  // The title is read during the loop because teardown empties the project before RunStartup
  // returns.
  host_.onLoop = [&] { titleWhileRunning = ZephraProject().AppTitle; };
  EXPECT_EQ(RunStartup(host_), 0);

  EXPECT_EQ(host_.calls, (std::vector<std::string>{"designer", "loop"}));
  EXPECT_EQ(titleWhileRunning, u"Saved Project");
  const ProcessState& p = Process();
  EXPECT_TRUE(p.DesignerMode);
  EXPECT_FALSE(p.ExitRequested);
  EXPECT_EQ(p.AppDir, FromUtf8(dir_.path()));
  EXPECT_EQ(p.ProjectFileName, project);
  EXPECT_EQ(p.DocumentsDir, FromUtf8(dir_.File("Documents")));
  const String d(1, Platform().files->PathDelimiter());
  EXPECT_EQ(p.IniFileName, FromUtf8(dir_.File("Local")) + d + u"Merrowin" + d + u"Kestrova" + d + u"Kestrova.ini");
  EXPECT_EQ(ui_.titles, std::vector<String>{u"Merrowin Kestrova"});
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_TRUE(shell_.broughtToFront.empty());  // only the player hands the focus back
  EXPECT_TRUE(ZephraProject().Forms.empty());  // teardown released the project
}

// A missing file, a missing name and an unreadable file each end in a new one-form project with no
// project file name; only the damaged file shows a message.
TEST_F(StartupTest, DesignerStartsANewProjectWithoutAReadableProjectFile) {
  system_.exePath = MakeExe("Kestrova.exe", u"Kestrova.exe");
  test::WriteFileBytes(dir_.File("broken.ksv"), {1, 2, 3, 4, 5, 6, 7, 8});
  for (const char* arg : {"", "missing.ksv", "broken.ksv"}) {
    SCOPED_TRACE(arg);
    ui_.shown.clear();
    host_.calls.clear();
    system_.args = {system_.exePath};
    if (*arg) system_.args.push_back(dir_.FileW(arg));
    size_t forms = 0;
    host_.onLoop = [&] { forms = ZephraProject().Forms.size(); };
    RunStartup(host_);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"designer", "loop"}));
    EXPECT_EQ(forms, 1u);  // the new project's first form
    EXPECT_EQ(Process().ProjectFileName, u"");
    // Only the damaged file has something to say.
    EXPECT_EQ(ui_.shown.size(), std::string(arg) == "broken.ksv" ? 1u : 0u);
  }
}

// The program has valid version information but no project appended, so the player fails to load,
// shows the reader's message and then its own, and never asks the host for a window.
TEST_F(StartupTest, PlayerWithoutAppendedProjectTellsAndEnds) {
  // Any other name is the player, here without a project behind the program.
  system_.exePath = MakeExe("Other.exe", u"Kestrova.exe");
  system_.args = {system_.exePath, u"-x", u"1234"};
  EXPECT_NE(RunStartup(host_), 0);

  EXPECT_FALSE(Process().DesignerMode);
  EXPECT_EQ(Process().ProjectFileName, system_.exePath);
  EXPECT_TRUE(host_.calls.empty());  // no window, no message loop
  ASSERT_EQ(ui_.shown.size(), 2u);  // the reader's own message comes first
  EXPECT_EQ(ui_.shown[0].text, u"Invalid file format.");
  EXPECT_EQ(ui_.shown[0].caption, u"File Format");
  const auto& last = ui_.shown.back();
  EXPECT_EQ(last.text, u"Failed to load data. The application terminated.");
  EXPECT_EQ(last.caption, u"Error");
  EXPECT_EQ(last.icon, MsgIcon::Error);
  EXPECT_TRUE(ui_.titles.empty());
  // The window that started the player gets the focus back.
  EXPECT_EQ(shell_.broughtToFront, std::vector<intptr_t>{1234});
}

TEST_F(StartupTest, PlayerLoadsItsProjectAndShowsItsMainWindow) {
  system_.exePath = MakeBuiltApp("Demo.exe", u"Demo App", 2);
  // An empty second argument still leaves "77" in third place as the handle that gets the focus
  // back at teardown.
  system_.args = {system_.exePath, u"", u"77"};
  // While the loop runs, form 0 is the main window, shown.
  String caption;
  bool shown = false;
  host_.onLoop = [&] {
    if (TZephraForm* main = MainZephraForm()) {
      caption = main->Model().Caption;
      shown = main->Window().Visible() && main->FormIndex == 0;
    }
  };
  EXPECT_EQ(RunStartup(host_), 0);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(ui_.titles, std::vector<String>{u"Demo App"});
  // The host records no player window request; the start window is shown and released before the
  // loop.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"start-window", "release-start-window", "loop"}));
  EXPECT_EQ(caption, u"Page 0");
  EXPECT_TRUE(shown);
  EXPECT_EQ(MainZephraForm(), nullptr);  // released at teardown
  // Teardown released the project and handed the focus back.
  EXPECT_TRUE(ZephraProject().Forms.empty());
  EXPECT_EQ(shell_.broughtToFront, std::vector<intptr_t>{77});
}

// With no forms there is no main window, so the start-up returns 0 without ever running the
// message loop.
TEST_F(StartupTest, PlayerOfAProjectWithoutFormsEndsWithoutAWindow) {
  system_.exePath = MakeBuiltApp("Empty.exe", u"Nothing to show", 0);
  system_.args = {system_.exePath};
  EXPECT_EQ(RunStartup(host_), 0);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"start-window", "release-start-window"}));
}

// Only a valid integer in the third argument is brought to the front: a lone "1234" in second
// place, "12x" and an empty text all bring back nothing, even though each of these runs fails to
// load.
TEST_F(StartupTest, PlayerBringsBackOnlyAWindowGivenAsAnInteger) {
  system_.exePath = MakeExe("Other.exe", nullptr);
  for (const auto& args : std::vector<std::vector<String>>{
           {u"p"}, {u"p", u"1234"}, {u"p", u"a", u"12x"}, {u"p", u"a", u""}}) {
    system_.args = args;
    system_.args[0] = system_.exePath;
    RunStartup(host_);
  }
  EXPECT_TRUE(shell_.broughtToFront.empty());
}

}  // namespace
}  // namespace kv
