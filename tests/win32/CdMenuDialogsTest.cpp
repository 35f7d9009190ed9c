// The two CD menu dialogs on real windows (run under Wine): a helper thread
// reads them and types and clicks as a user would while their modal loops
// run. The options dialog in both modes (fields, live autorun preview,
// folder and icon pickers, OK's checks); the disc writer without a burning
// service (Wine has none: ISO files are still saved) and with the recording
// fake drives (write, abort, erase, eject, close tray).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "DialogTestSupport.h"
#include "Win32FormTestSupport.h"
#include "cdmenu/FakeDiscDrives.h"
#include "cdmenu/IsoReader.h"
#include "model/Project.h"
#include "support/TestSupport.h"
#include "win32/Win32Platform.h"
#include "win32/cdmenu/CdBurnerForm.h"
#include "win32/cdmenu/CdMenuProjectForm.h"

namespace kv::test {
namespace {

using cdmenu::test::FakeDrive;
using cdmenu::test::FakeDrives;

constexpr const wchar_t* kOptionsCaption = L"Zephra CD Menu Project Options";
constexpr const wchar_t* kBurnerCaption = L"Burn CD/DVD";

// A test fake of the common dialogs: records what each was asked, answers
// what the test set ("" cancels).
class RecordingDialogs : public IDialogs {
 public:
  String folderAnswer, fileAnswer;
  std::vector<String> folderStarts, folderTitles;
  struct FileCall {
    bool save;
    String filter, ext;
  };
  std::vector<FileCall> fileCalls;

  bool FileDialog(bool save, StringView filter, StringView ext, String& name) override {
    fileCalls.push_back({save, String(filter), String(ext)});
    if (fileAnswer.empty()) return false;
    name = fileAnswer;
    return true;
  }
  bool ColorDialog(int32_t&) override { return false; }
  bool FontDialog(FontChoice&) override { return false; }
  bool SelectFolder(String& folder, StringView title) override {
    folderStarts.push_back(folder);
    folderTitles.emplace_back(title);
    if (folderAnswer.empty()) return false;
    folder = folderAnswer;
    return true;
  }
};

struct Child {
  HWND hwnd;
  std::wstring cls, text;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM data) noexcept {
  wchar_t cls[64] = {}, text[512] = {};
  GetClassNameW(hwnd, cls, 64);
  GetWindowTextW(hwnd, text, 512);
  reinterpret_cast<std::vector<Child>*>(data)->push_back({hwnd, cls, text});
  return TRUE;
}

// The dialog's controls in the order they were made.
std::vector<Child> Children(HWND dialog) {
  std::vector<Child> out;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND Find(const std::vector<Child>& children, const wchar_t* cls, const wchar_t* text, int nth = 0) {
  for (const Child& c : children)
    if (lstrcmpiW(c.cls.c_str(), cls) == 0 && (text == nullptr || c.text == text) && nth-- == 0) return c.hwnd;
  return nullptr;
}

std::wstring Text(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return text;
}

void SetText(HWND hwnd, const wchar_t* text) { SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

template <class F>
bool WaitUntil(F done, int ms = 20000) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

// The visible, enabled top-level window of the caption (a dialog's message
// boxes go to the recording user interface, so it stays enabled).
HWND WaitForWindow(const wchar_t* caption) {
  HWND found = nullptr;
  WaitUntil([&] {
    found = FindWindowW(nullptr, caption);
    return found && IsWindowVisible(found) && IsWindowEnabled(found);
  });
  return found;
}

HWND FocusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(thread, &info);
  return info.hwndFocus;
}

struct LogLine {
  std::wstring text;
  int image;
};

std::vector<LogLine> LogOf(HWND list) {
  std::vector<LogLine> lines;
  const int n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    lines.push_back({text, item.iImage});
  }
  return lines;
}

bool LogHas(HWND list, const std::wstring& text) {
  for (const LogLine& l : LogOf(list))
    if (l.text == text) return true;
  return false;
}

// A 16 x 16 icon of one colour, written by hand: the directory, one entry,
// the bitmap header, the 32-bit pixels and the empty mask.
std::vector<uint8_t> IconFile() {
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u16(0), u16(1), u16(1);                                    // reserved, icon, one image
  b.push_back(16), b.push_back(16), b.push_back(0), b.push_back(0);
  u16(1), u16(32), u32(40 + 1024 + 64), u32(22);             // planes, bits, size, offset
  u32(40), u32(16), u32(32), u16(1), u16(32), u32(0), u32(1024 + 64), u32(0), u32(0), u32(0), u32(0);
  for (int i = 0; i < 256; ++i) b.push_back(0x20), b.push_back(0x80), b.push_back(0xE0), b.push_back(0xFF);
  b.insert(b.end(), 64, 0);
  return b;
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

class CdMenuDialogsTest : public Win32FormTest {
 protected:
  void SetUp() override {
    Win32FormTest::SetUp();
    Platform().dialogs = &dialogs_;
  }
  int Shown(const char16_t* text) const {
    int n = 0;
    for (const auto& s : ui_.shown()) n += s.text == text ? 1 : 0;
    return n;
  }
  const RecordingUi::Shown* FindShown(const char16_t* text) const {
    for (const auto& s : ui_.shown())
      if (s.text == text) return &s;
    return nullptr;
  }
  ScopedPlatform restore_;
  RecordingDialogs dialogs_;
  const DWORD uiThread_ = GetCurrentThreadId();
};

// New-project mode: the fields and their defaults, the preview following
// the typing, OK refused on an empty folder (focus to it), the folder
// browser starting at the default projects folder, the icon picked and
// previewed, then OK writes autorun.inf and copies the icon.
TEST_F(CdMenuDialogsTest, NewProjectOptions) {
  TempDir tmp;
  std::filesystem::create_directory(tmp.File("proj"));
  WriteFileBytes(tmp.File("pick.ico"), IconFile());
  dialogs_.folderAnswer = tmp.FileW("proj");
  dialogs_.fileAnswer = tmp.FileW("pick.ico");

  struct Seen {
    std::vector<std::wstring> texts;  // statics and buttons
    std::wstring fileName, label, previewAtStart, previewTyped, folderPicked, iconPath;
    bool previewHidden = false, mainChecked = false, mainEnabled = true, stayedOpen = false,
         focusOnFolder = false, iconBefore = true, iconAfter = false;
  } seen;
  std::thread user([&] {
    HWND d = WaitForWindow(kOptionsCaption);
    if (!d) return;
    KeepScreenshot(d, "cdmenu-options");
    auto c = Children(d);
    for (const Child& x : c)
      if (x.cls == L"Static" || x.cls == L"Button") seen.texts.push_back(x.text);
    HWND folder = Find(c, L"Edit", nullptr, 0), fileName = Find(c, L"Edit", nullptr, 1),
         label = Find(c, L"Edit", nullptr, 2), preview = Find(c, L"Edit", nullptr, 3);
    HWND main = Find(c, L"Button", L"Main"), splash = Find(c, L"Button", L"Splash Screen");
    HWND ok = Find(c, L"Button", L"OK"), selectFolder = Find(c, L"Button", L"&Select...", 0),
         selectIcon = Find(c, L"Button", L"&Select...", 1);
    HWND iconView = nullptr;
    for (const Child& x : c)
      if (x.cls == L"Static" && (GetWindowLongW(x.hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) iconView = x.hwnd;
    seen.fileName = Text(fileName);
    seen.label = Text(label);
    seen.previewAtStart = Text(preview);
    seen.previewHidden = !IsWindowVisible(preview);
    seen.mainChecked = SendMessageW(main, BM_GETCHECK, 0, 0) == BST_CHECKED;
    seen.mainEnabled = IsWindowEnabled(main);
    SetText(fileName, L"Setup");
    SetText(label, L"My Disc");
    seen.previewTyped = Text(preview);
    SetFocus(nullptr);
    Click(ok);  // no folder yet
    seen.stayedOpen = IsWindowVisible(d) != FALSE;
    seen.focusOnFolder = FocusOf(uiThread_) == folder;
    Click(selectFolder);
    seen.folderPicked = Text(folder);
    seen.iconBefore = SendMessageW(iconView, STM_GETICON, 0, 0) != 0;
    Click(selectIcon);
    seen.iconAfter = SendMessageW(iconView, STM_GETICON, 0, 0) != 0;
    for (const Child& x : Children(d))
      if (x.cls == L"Static" && x.text.find(L"pick.ico") != std::wstring::npos) seen.iconPath = x.text;
    Click(splash);  // off
    Click(ok);
  });
  String folder, fileName;
  bool fm = false, fs = true, fb = false;
  const bool ok = cdmenu::GetCDMenuProjectSettings(folder, fileName, fm, fs, fb);
  user.join();

  for (const wchar_t* text : {L"Project Folder:", L"File Name:", L"Disc Icon:", L"Disc Label:", L"Forms", L"Main",
                              L"Splash Screen", L"Full Screen Background", L"OK", L"Cancel", L"&Select..."})
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), text), seen.texts.end()) << ToUtf8(FromW(text));
  EXPECT_EQ(seen.fileName, L"autorun");
  EXPECT_EQ(seen.label, L"CDRom");
  EXPECT_EQ(seen.previewAtStart, L"[autorun]\r\nopen=autorun.exe\r\nicon=autorun.ico\r\nlabel=CDRom\r\n");
  EXPECT_EQ(seen.previewTyped, L"[autorun]\r\nopen=setup.exe\r\nicon=autorun.ico\r\nlabel=My Disc\r\n");
  EXPECT_TRUE(seen.previewHidden);
  EXPECT_TRUE(seen.mainChecked);
  EXPECT_FALSE(seen.mainEnabled);
  // OK without a folder: the message, the dialog stays, the folder has focus.
  const auto* invalid = FindShown(u"Invalid folder name!");
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(invalid->caption, u"Project Folder");
  EXPECT_EQ(invalid->icon, MsgIcon::Information);
  EXPECT_TRUE(seen.stayedOpen);
  EXPECT_TRUE(seen.focusOnFolder);
  // The browser starts in the default projects folder under the documents.
  ASSERT_EQ(dialogs_.folderStarts.size(), 1u);
  const std::string start = ToUtf8(dialogs_.folderStarts[0]);
  EXPECT_TRUE(start.size() > 27 && start.substr(start.size() - 27) == "\\Merrowin Kestrova Projects") << start;
  EXPECT_EQ(dialogs_.folderTitles[0], u"Zephra CD Menu Project Folder");
  EXPECT_EQ(FromW(seen.folderPicked.c_str()), tmp.FileW("proj"));
  // The icon picker: icons only; the picked icon previewed and its path shown.
  ASSERT_EQ(dialogs_.fileCalls.size(), 1u);
  EXPECT_FALSE(dialogs_.fileCalls[0].save);
  EXPECT_EQ(dialogs_.fileCalls[0].filter, u"Icons (*.ico)|*.ico");
  EXPECT_FALSE(seen.iconBefore);
  EXPECT_TRUE(seen.iconAfter);
  EXPECT_EQ(FromW(seen.iconPath.c_str()), tmp.FileW("pick.ico"));

  ASSERT_TRUE(ok);
  EXPECT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(folder, tmp.FileW("proj"));
  EXPECT_EQ(fileName, u"Setup");
  EXPECT_TRUE(fm);
  EXPECT_FALSE(fs);
  EXPECT_TRUE(fb);
  EXPECT_EQ(ReadText(tmp.File("proj/autorun.inf")), "[autorun]\r\nopen=setup.exe\r\nicon=autorun.ico\r\nlabel=My Disc\r\n");
  EXPECT_EQ(ReadFileBytes(tmp.File("proj/autorun.ico")), IconFile());
  EXPECT_EQ(FindWindowW(nullptr, kOptionsCaption), nullptr);
}

// Cancel (and the close box) answer false and write nothing.
TEST_F(CdMenuDialogsTest, NewProjectOptionsCancelled) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    std::thread user([&] {
      HWND d = WaitForWindow(kOptionsCaption);
      if (!d) return;
      if (closeBox)
        SendMessageW(d, WM_CLOSE, 0, 0);
      else
        Click(Find(Children(d), L"Button", L"Cancel"));
    });
    String folder = u"unchanged", fileName;
    bool fm = false, fs = false, fb = false;
    EXPECT_FALSE(cdmenu::GetCDMenuProjectSettings(folder, fileName, fm, fs, fb));
    user.join();
    EXPECT_EQ(folder, u"unchanged");
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(FindWindowW(nullptr, kOptionsCaption), nullptr);
  }
}

// Disc-information mode for a saved project: the folder and executable are
// fixed, the form choices gone, the label offered from autorun.inf; after
// OK the two questions (application and icon missing) decide.
TEST_F(CdMenuDialogsTest, DiscInformationOptions) {
  struct Case {
    std::vector<MsgResult> answers;
    bool written;
    int questions;
  } cases[] = {
      {{MsgResult::Yes, MsgResult::Yes}, true, 2},
      {{MsgResult::Yes, MsgResult::No}, false, 2},
      {{MsgResult::No}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    ui_.ui().shown.clear();
    ui_.ui().answers = c.answers;
    TempDir tmp;
    const std::string original = "[other]\r\nkey=value\r\n[autorun]\r\nlabel=OLD\r\n";
    WriteFileBytes(tmp.File("autorun.inf"), std::vector<uint8_t>(original.begin(), original.end()));
    Process().ProjectFileName = tmp.FileW("demo.ksv");
    ZephraProject().AppFileName = u"Demo";
    struct Seen {
      std::wstring folder, fileName, label, preview;
      bool fileLabel = false, folderReadOnly = false, fileReadOnly = false, selectFolderEnabled = true,
           formsShown = true;
    } seen;
    std::thread user([&] {
      HWND d = WaitForWindow(kOptionsCaption);
      if (!d) return;
      KeepScreenshot(d, "cdmenu-discinfo");
      auto c = Children(d);
      HWND folder = Find(c, L"Edit", nullptr, 0), fileName = Find(c, L"Edit", nullptr, 1),
           label = Find(c, L"Edit", nullptr, 2), preview = Find(c, L"Edit", nullptr, 3);
      seen.fileLabel = Find(c, L"Static", L"Executable File Name:") != nullptr;
      seen.formsShown = Find(c, L"Button", L"Splash Screen") != nullptr;
      seen.folder = Text(folder);
      seen.fileName = Text(fileName);
      seen.label = Text(label);
      seen.folderReadOnly = (GetWindowLongW(folder, GWL_STYLE) & ES_READONLY) != 0;
      seen.fileReadOnly = (GetWindowLongW(fileName, GWL_STYLE) & ES_READONLY) != 0;
      seen.selectFolderEnabled = IsWindowEnabled(Find(c, L"Button", L"&Select...", 0)) != FALSE;
      SetText(label, L"NEW DISC");
      seen.preview = Text(preview);
      Click(Find(c, L"Button", L"OK"));
    });
    String cdl;
    const bool ok = cdmenu::SetCDInfo(cdl);
    user.join();
    EXPECT_TRUE(seen.fileLabel);
    EXPECT_FALSE(seen.formsShown);
    EXPECT_EQ(FromW(seen.folder.c_str()), FromUtf8(tmp.path()));
    EXPECT_EQ(seen.fileName, L"Demo.exe");
    EXPECT_EQ(seen.label, L"OLD");
    EXPECT_TRUE(seen.folderReadOnly);
    EXPECT_TRUE(seen.fileReadOnly);
    EXPECT_FALSE(seen.selectFolderEnabled);
    EXPECT_EQ(seen.preview, L"open=Demo.exe\r\nicon=autorun.ico\r\nlabel=NEW DISC\r\n");
    EXPECT_EQ(ok, c.written);
    ASSERT_EQ(static_cast<int>(ui_.shown().size()), c.questions);
    EXPECT_EQ(ui_.shown()[0].text, u"The application file \"Demo.exe\" can not be found. Continue?");
    EXPECT_EQ(ui_.shown()[0].caption, u"Warning");
    EXPECT_EQ(ui_.shown()[0].buttons, MsgButtons::YesNo);
    if (c.questions > 1) EXPECT_EQ(ui_.shown()[1].text, u"The \"autorun.ico\" file can not be found. Continue?");
    const std::string text = ReadText(tmp.File("autorun.inf"));
    if (c.written) {
      EXPECT_EQ(cdl, u"NEW DISC");
      EXPECT_NE(text.find("[other]\r\nkey=value"), std::string::npos) << text;
      EXPECT_NE(text.find("open=Demo.exe"), std::string::npos) << text;
      EXPECT_NE(text.find("icon=autorun.ico"), std::string::npos) << text;
      EXPECT_NE(text.find("label=NEW DISC"), std::string::npos) << text;
      EXPECT_EQ(text.find("OLD"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, original);
    }
  }
}

// A project folder: the built application, a sub-folder, and the project
// file that must stay off the disc.
void MakeProjectFolder(const TempDir& tmp) {
  std::filesystem::create_directories(tmp.File("proj/media"));
  WriteFileBytes(tmp.File("proj/Demo.exe"), std::vector<uint8_t>(3000, 0x4D));
  WriteFileBytes(tmp.File("proj/demo.ksv"), {1, 2, 3});
  WriteFileBytes(tmp.File("proj/media/a.txt"), {'h', 'i'});
}

struct BurnerControls {
  HWND dialog = nullptr, drives = nullptr, speeds = nullptr, log = nullptr, status = nullptr, progress = nullptr;
  HWND write = nullptr, abort = nullptr, saveIso = nullptr, erase = nullptr, eject = nullptr, closeTray = nullptr,
       close = nullptr;
};

BurnerControls WaitForBurner() {
  BurnerControls b;
  b.dialog = WaitForWindow(kBurnerCaption);
  if (!b.dialog) return b;
  KeepScreenshot(b.dialog, "cdmenu-burner");
  auto c = Children(b.dialog);
  b.drives = Find(c, L"ComboBox", nullptr, 0);
  b.speeds = Find(c, L"ComboBox", nullptr, 1);
  b.log = Find(c, WC_LISTVIEWW, nullptr);
  b.progress = Find(c, PROGRESS_CLASSW, nullptr);
  for (const Child& x : c)
    if (x.cls == L"Static" && (GetWindowLongW(x.hwnd, GWL_STYLE) & SS_SUNKEN)) b.status = x.hwnd;
  b.write = Find(c, L"Button", L"&Write");
  b.abort = Find(c, L"Button", L"&Abort");
  b.saveIso = Find(c, L"Button", L"&Save ISO File...");
  b.erase = Find(c, L"Button", L"&Quick Erase");
  b.eject = Find(c, L"Button", L"&Eject");
  b.closeTray = Find(c, L"Button", L"Close &Tray");
  b.close = Find(c, L"Button", L"&Close");
  return b;
}

std::wstring ComboText(HWND combo, int index) {
  wchar_t text[256] = {};
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// Which buttons take clicks: write, abort, save, erase, eject, close tray, close.
std::string Enabled(const BurnerControls& b) {
  std::string s;
  for (HWND h : {b.write, b.abort, b.saveIso, b.erase, b.eject, b.closeTray, b.close}) s += IsWindowEnabled(h) ? '1' : '0';
  return s;
}

// Without a burning service (as under Wine): the log says so with the
// error icon, the dialog tells there is no compatible device, the drive
// buttons stay disabled, and an ISO file is saved through the save dialog;
// the image holds the folder but not the project file.
TEST_F(CdMenuDialogsTest, BurnerWithoutServiceSavesIso) {
  TempDir tmp;
  MakeProjectFolder(tmp);
  dialogs_.fileAnswer = tmp.FileW("disc.iso");
  struct Seen {
    std::vector<LogLine> logAtStart, logAtEnd;
    std::string idle, afterSave;
    int drives = -1;
    bool driveListEnabled = true, finished = false;
    std::wstring status;
    int progress = -1;
  } seen;
  std::thread user([&] {
    BurnerControls b = WaitForBurner();
    if (!b.dialog) return;
    seen.logAtStart = LogOf(b.log);
    seen.idle = Enabled(b);
    seen.drives = static_cast<int>(SendMessageW(b.drives, CB_GETCOUNT, 0, 0));
    seen.driveListEnabled = IsWindowEnabled(b.drives) != FALSE;
    Click(b.saveIso);
    seen.finished = WaitUntil([&] { return LogHas(b.log, L"Save ISO image file completed!") && IsWindowEnabled(b.close); });
    seen.afterSave = Enabled(b);
    seen.logAtEnd = LogOf(b.log);
    seen.status = Text(b.status);
    seen.progress = static_cast<int>(SendMessageW(b.progress, PBM_GETPOS, 0, 0));
    Click(b.close);
  });
  const bool shown = cdmenu::BurnCD(tmp.FileW("proj"), u"DEMO", tmp.FileW("proj/demo.ksv"));
  user.join();
  ASSERT_TRUE(shown);

  ASSERT_GE(seen.logAtStart.size(), 1u);
  EXPECT_EQ(seen.logAtStart[0].text, L"Devices cannot be initialized!");
  EXPECT_EQ(seen.logAtStart[0].image, 3);  // the error icon
  // The layout log: the heading, the sub-folder with the folder icon and the
  // application with the file icon; the project file is not there.
  bool heading = false, media = false, exe = false, project = false;
  for (const LogLine& l : seen.logAtStart) {
    heading |= l.text == L"========== ADD FILES TO CD/DVD LAYOUT ... ";
    media |= l.text.find(L"media") != std::wstring::npos && l.image == 0;
    exe |= l.text.find(L"Demo.exe") != std::wstring::npos && l.image == 1;
    project |= l.text.find(L"demo.ksv") != std::wstring::npos;
  }
  EXPECT_TRUE(heading);
  EXPECT_TRUE(media);
  EXPECT_TRUE(exe);
  EXPECT_FALSE(project);
  const auto* none = FindShown(u"There is no compatible device!");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->caption, u"Information");
  EXPECT_EQ(seen.drives, 0);
  EXPECT_FALSE(seen.driveListEnabled);
  EXPECT_EQ(seen.idle, "0010001");  // only Save ISO and Close

  ASSERT_EQ(dialogs_.fileCalls.size(), 1u);
  EXPECT_TRUE(dialogs_.fileCalls[0].save);
  EXPECT_EQ(dialogs_.fileCalls[0].filter, u"ISO File (*.iso)|*.iso");
  ASSERT_TRUE(seen.finished);
  EXPECT_EQ(seen.afterSave, "0010001");
  EXPECT_EQ(seen.status, L"Save ISO image file completed!");
  EXPECT_EQ(seen.progress, 100);
  EXPECT_EQ(seen.logAtEnd.back().image, 4);  // success
  bool savedHeading = false, fileLine = false;
  for (const LogLine& l : seen.logAtEnd) {
    savedHeading |= l.text == L"========== SAVE IMAGE AS ISO FILE ... ";
    fileLine |= l.text == L"File name: " + W(tmp.FileW("disc.iso")) && l.image == 1;
  }
  EXPECT_TRUE(savedHeading);
  EXPECT_TRUE(fileLine);
  const auto* saved = FindShown(u"Save ISO image completed!");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->caption, u"Information");

  std::vector<uint8_t> image = ReadFileBytes(tmp.File("disc.iso"));
  iso::IsoImageReader reader(image);
  std::string error;
  auto volume = reader.Read(true, error);
  ASSERT_TRUE(volume) << error;
  EXPECT_EQ(volume->label, u"DEMO");
  std::vector<std::string> paths;
  for (const auto& e : volume->entries) paths.push_back(ToUtf8(e.path));
  EXPECT_EQ(paths, (std::vector<std::string>{"Demo.exe", "media", "media/a.txt"}));
  EXPECT_EQ(FindWindowW(nullptr, kBurnerCaption), nullptr);
}

// With the recording fake drives: the drive and speed lists, a write that
// finishes verified (the disc ejected), a write aborted, a quick erase, the
// tray buttons; each ends idle again. After an erase's device error the
// close box closes the dialog while the erase still runs. The fake's events come from this
// helper thread, as a real service's would come from its own.
TEST_F(CdMenuDialogsTest, BurnerWithDrives) {
  TempDir tmp;
  MakeProjectFolder(tmp);
  FakeDrives drives;
  drives.drives.resize(2);
  drives.drives[0].canWrite = false;  // a reader only: not offered
  drives.drives[0].name = u"READER";
  FakeDrive& drive = drives.drives[1];
  drive.name = u"E:\\ FAKE DVD-RW";
  drive.speeds = {4000, 8000};
  drive.media.present = true;
  drive.media.rewritable = true;
  drive.media.freeBlocks = 100000;
  drive.verified = true;

  struct Seen {
    std::vector<std::wstring> driveTexts, speedTexts;
    std::string idle, writing, afterWrite, aborting, afterAbort, erasing, afterErase;
    bool wrote = false, aborted = false, erased = false, abortLogged = false, eraseError = false,
         closedWhileErasing = false;
    int speedWritten = -1, progressMid = -1;
    std::vector<std::string> calls;
  } seen;
  std::thread user([&] {
    BurnerControls b = WaitForBurner();
    if (!b.dialog) return;
    for (int i = 0; i < SendMessageW(b.drives, CB_GETCOUNT, 0, 0); ++i) seen.driveTexts.push_back(ComboText(b.drives, i));
    for (int i = 0; i < SendMessageW(b.speeds, CB_GETCOUNT, 0, 0); ++i) seen.speedTexts.push_back(ComboText(b.speeds, i));
    seen.idle = Enabled(b);
    // The second speed, as a user picks it.
    SendMessageW(b.speeds, CB_SETCURSEL, 1, 0);
    SendMessageW(b.dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(b.speeds));

    Click(b.write);
    seen.speedWritten = drive.writtenSpeed;
    seen.writing = Enabled(b);
    if (!drive.events) return;
    drive.events->WriteStatusEvent(cdmenu::wsPreparing, 0);
    drive.events->WriteStatusEvent(cdmenu::wsProgress, 40);
    WaitUntil([&] { return SendMessageW(b.progress, PBM_GETPOS, 0, 0) == 40; }, 5000);
    seen.progressMid = static_cast<int>(SendMessageW(b.progress, PBM_GETPOS, 0, 0));
    drive.events->WriteStatusEvent(cdmenu::wsFinished, 0);
    seen.wrote = WaitUntil([&] { return LogHas(b.log, L"Write completed!") && IsWindowEnabled(b.write); });
    seen.afterWrite = Enabled(b);

    Click(b.write);
    Click(b.abort);
    seen.aborting = Enabled(b);
    seen.abortLogged = LogHas(b.log, L"Aborting write...");
    drive.events->WriteStatusEvent(cdmenu::wsCancelled, 0);
    seen.aborted = WaitUntil([&] { return LogHas(b.log, L"Write cancelled!") && IsWindowEnabled(b.write); });
    seen.afterAbort = Enabled(b);

    Click(b.erase);
    drive.events->EraseStatusEvent(cdmenu::esStarted, 0);
    WaitUntil([&] { return LogHas(b.log, L"Erasing disc, please wait..."); }, 5000);
    seen.erasing = Enabled(b);
    drive.events->EraseStatusEvent(cdmenu::esFinished, 0);
    seen.erased = WaitUntil([&] { return LogHas(b.log, L"Erase operation complete!") && IsWindowEnabled(b.write); });
    seen.afterErase = Enabled(b);

    Click(b.eject);
    Click(b.closeTray);

    // An erase that fails with a device error: the dialog may be closed
    // while the erase ends.
    Click(b.erase);
    drive.events->EraseStatusEvent(cdmenu::esStarted, 0);
    drive.events->EraseErrorEvent({u"x", u"y", u"z"});
    seen.eraseError = WaitUntil([&] { return LogHas(b.log, L"Device Error: x\r\ny - z"); }, 5000);
    seen.calls = drive.calls;
    PostMessageW(b.dialog, WM_CLOSE, 0, 0);
    seen.closedWhileErasing = WaitUntil([&] { return !IsWindow(b.dialog); }, 5000);
    if (!seen.closedWhileErasing) {  // end it the ordinary way
      drive.events->EraseStatusEvent(cdmenu::esFailed, 0);
      WaitUntil([&] { return IsWindowEnabled(b.close) != FALSE; }, 5000);
      Click(b.close);
    }
  });
  ASSERT_TRUE(cdmenu::BurnCD(tmp.FileW("proj"), u"DEMO", tmp.FileW("proj/demo.ksv"), drives));
  user.join();

  EXPECT_EQ(seen.driveTexts, (std::vector<std::wstring>{L"E:\\ FAKE DVD-RW"}));
  EXPECT_EQ(seen.speedTexts, (std::vector<std::wstring>{L"4.00x", L"8.00x"}));
  EXPECT_EQ(seen.idle, "1011111");
  EXPECT_EQ(seen.speedWritten, 8000);
  EXPECT_EQ(seen.writing, "0100000");  // busy: only Abort
  EXPECT_EQ(seen.progressMid, 40);
  EXPECT_TRUE(seen.wrote);
  EXPECT_EQ(seen.afterWrite, "1011111");
  EXPECT_EQ(seen.aborting, "0100000");
  EXPECT_TRUE(seen.abortLogged);
  EXPECT_TRUE(seen.aborted);
  EXPECT_EQ(seen.afterAbort, "1011111");
  EXPECT_TRUE(seen.erased);
  EXPECT_EQ(seen.erasing, "0100000");
  EXPECT_EQ(seen.afterErase, "1011111");
  // The finished write ejects the disc; then the tray buttons.
  EXPECT_TRUE(seen.eraseError);
  EXPECT_TRUE(seen.closedWhileErasing);
  EXPECT_EQ(seen.calls,
            (std::vector<std::string>{"write", "eject", "write", "abort", "erase", "eject", "close tray", "erase"}));
  const auto* deviceError = FindShown(u"Device Error: x\r\ny - z");
  ASSERT_NE(deviceError, nullptr);
  EXPECT_EQ(deviceError->caption, u"Error");
  EXPECT_EQ(deviceError->icon, MsgIcon::Error);
  for (const char16_t* text : {u"Write and verify complete!", u"Erase operation complete."}) {
    const auto* s = FindShown(text);
    ASSERT_NE(s, nullptr) << ToUtf8(text);
    EXPECT_EQ(s->caption, u"Information");
  }
  EXPECT_EQ(Shown(u"There is no compatible device!"), 0);
}

}  // namespace
}  // namespace kv::test
