// Process-wide state and the small services every layer uses.
#include "model/Global.h"

#include <new>

#include "base/Stream.h"
#include "model/Project.h"

namespace kv {

// Constructed on the first call and shared by every caller for the rest of the process.
ProcessState& Process() {
  static ProcessState state;
  return state;
}

// ---- special folders -----------------------------------------------------

namespace {

struct FolderEntry {
  const char16_t* name;
  int csidl;
};

// In the order of TSpecialFolder: the name is the value's name without "sf",
// the number is the shell's folder constant of the same meaning.
constexpr FolderEntry kFolders[kSpecialFolderCount] = {
    {u"Desktop", 0x00}, {u"Internet", 0x01}, {u"Programs", 0x02}, {u"Controls", 0x03},
    {u"Printers", 0x04}, {u"Personal", 0x05}, {u"Favorites", 0x06}, {u"Startup", 0x07},
    {u"Recent", 0x08}, {u"SendTo", 0x09}, {u"BitBucket", 0x0A}, {u"StartMenu", 0x0B},
    {u"MyDocuments", 0x0C}, {u"MyMusic", 0x0D}, {u"MyVideo", 0x0E}, {u"DesktopDirectory", 0x10},
    {u"Drives", 0x11}, {u"Network", 0x12}, {u"Nethood", 0x13}, {u"Fonts", 0x14},
    {u"Templates", 0x15}, {u"CommonStartMenu", 0x16}, {u"CommonPrograms", 0x17},
    {u"CommonStartup", 0x18}, {u"CommonDesktopDirectory", 0x19}, {u"AppData", 0x1A},
    {u"Printhood", 0x1B}, {u"LocalAppData", 0x1C}, {u"ALTStartup", 0x1D},
    {u"CommonALTStartup", 0x1E}, {u"CommonFavorites", 0x1F}, {u"InternetCache", 0x20},
    {u"Cookies", 0x21}, {u"History", 0x22}, {u"CommonAppData", 0x23}, {u"Windows", 0x24},
    {u"System", 0x25}, {u"ProgramFiles", 0x26}, {u"MyPictures", 0x27}, {u"Profile", 0x28},
    {u"SystemX86", 0x29}, {u"ProgramFilesX86", 0x2A}, {u"ProgramFilesCommon", 0x2B},
    {u"ProgramFilesCommonX86", 0x2C}, {u"CommonTemplates", 0x2D}, {u"CommonDocuments", 0x2E},
    {u"CommonAdminTools", 0x2F}, {u"AdminTools", 0x30}, {u"Connections", 0x31},
    {u"CommonMusic", 0x35}, {u"CommonPictures", 0x36}, {u"CommonVideo", 0x37},
    {u"Resources", 0x38}, {u"ResourcesLocalized", 0x39}, {u"CommonOEMLinks", 0x3A},
    {u"CDBurnArea", 0x3B}, {u"ComputersNearMe", 0x3D}};

// Used only for splitting paths: a colon ends a drive prefix just as a delimiter does, so
// "C:a.txt" splits at index 1.
bool IsDriveOrDelimiter(char16_t c) { return IsPathDelimiter(c) || c == u':'; }

// Scans from the end and returns the index of the last backslash, slash or colon, or npos when
// there is none.
size_t LastDelimiter(StringView path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsDriveOrDelimiter(path[i - 1])) return i - 1;
  return StringView::npos;
}

}  // namespace

// Built once, on the first call, from kFolders; entry i carries enum value i and its name.
const std::array<TSpecialFolderInfo, kSpecialFolderCount>& SpecialFolders() {
  static const std::array<TSpecialFolderInfo, kSpecialFolderCount> table = [] {
    std::array<TSpecialFolderInfo, kSpecialFolderCount> t;
    for (int i = 0; i < kSpecialFolderCount; ++i)
      t[static_cast<size_t>(i)] = {static_cast<TSpecialFolder>(i), String(kFolders[i].name)};
    return t;
  }();
  return table;
}

// Values out of range give -1, which GetSpecialFolderPath turns into "".
int SpecialFolderCsidl(TSpecialFolder folder) {
  int i = static_cast<int>(folder);
  return i >= 0 && i < kSpecialFolderCount ? kFolders[i].csidl : -1;
}

String GetSpecialFolderPath(TSpecialFolder folder) {
  int csidl = SpecialFolderCsidl(folder);
  // Without a shell service, every folder resolves to "".
  if (csidl < 0 || !Platform().shell) return {};
  return Platform().shell->SpecialFolderPath(csidl);
}

String GetSpecialFolderFromName(StringView text) {
  // At least one character must sit between the brackets, so "[]" and "[" give "". The inner text
  // is compared with each folder name using ==.
  if (text.size() <= 2 || text.front() != u'[' || text.back() != u']') return {};
  StringView inner = text.substr(1, text.size() - 2);
  for (const TSpecialFolderInfo& info : SpecialFolders())
    if (inner == info.FolderName) return GetSpecialFolderPath(info.FolderId);
  return {};
}

// ---- relative paths ------------------------------------------------------

String ResolveRelativePath(StringView path, bool showMessage, StringView label) {
  // Anything that does not start with a backslash or a dot comes back unchanged, including "" and
  // absolute paths such as "C:\x".
  if (path.empty() || (path.front() != u'\\' && path.front() != u'.')) return String(path);
  const ProcessState& p = Process();
  String base;
  if (p.DesignerMode) {
    // In the designer an unsaved project has no folder to resolve against. The answer is "", and a
    // message shows only when showMessage is true; label only enters the message text.
    if (p.ProjectFileName.empty()) {
      if (showMessage) {
        String text = String(label) + u": The project has never be saved. Relative path \"" +
                      String(path) + u"\" can not work.";
        ShowMessageBox(text, u"Relative Path", MsgIcon::Information);
      }
      return {};
    }
    base = ExtractFileDir(p.ProjectFileName);
  } else {
    // The player resolves against AppDir instead.
    base = p.AppDir;
  }
  base = ExcludeTrailingPathDelimiter(base);

  // The stored text is appended to the base folder. A leading ".\" (or a
  // run of dots before the first delimiter) names the base folder itself:
  // the platform drops trailing dots of a folder name, so "<base>.\b.txt"
  // is the file b.txt inside the base folder; answer that path directly.
  StringView rest = path;
  if (rest.front() == u'.') {
    size_t dots = rest.find_first_not_of(u'.');
    if (dots == StringView::npos) return base;  // "." or ".." alone: the folder itself
    // For example, with base "C:\P", ".\b.txt" gives "C:\P\b.txt". "..\b.txt" also gives
    // "C:\P\b.txt", because the run of dots is dropped rather than climbing to the parent.
    if (IsPathDelimiter(rest[dots])) return base + String(rest.substr(dots));
    // With base "C:\P", ".cfg" gives "C:\P\.cfg".
    return base + u'\\' + String(rest);  // a name beginning with a dot, inside the folder
  }
  // A backslash path is appended as it stands: "\img\a.png" gives "C:\P\img\a.png".
  return base + String(rest);
}

// Only paths under the project's folder change. With no saved project the folder is "", and every
// path is returned as given.
String MakeRelativePath(StringView path) {
  String folder = ExtractFileDir(Process().ProjectFileName);
  folder = ExcludeTrailingPathDelimiter(folder);
  if (folder.empty() || !StartsWithText(path, folder)) return String(path);
  // Only a whole folder name matches: "C:\Proj" is not the folder of "C:\Project2\a".
  if (path.size() > folder.size() && !IsPathDelimiter(path[folder.size()])) return String(path);
  String rest(path.substr(folder.size()));
  // For example, "C:\Proj\img\a.png" with project "C:\Proj\p.prj" gives "\img\a.png". The folder's
  // own path becomes "\", which ResolveRelativePath turns into the base plus a trailing backslash.
  return rest.empty() ? String(u"\\") : rest;
}

// ---- message boxes -------------------------------------------------------

bool MessagesSuppressed() {
  // True only for a web stand-alone application outside the designer.
  return ZephraProject().ApplicationType == atWebStandAlone && !Process().DesignerMode;
}

MsgResult ShowMessageBox(const MessageRequest& box) {
  // When boxes are suppressed or no UI is installed, nothing shows and ButtonAnswer supplies the
  // answer from the buttons and the default button.
  if (MessagesSuppressed() || !Platform().ui) return ButtonAnswer(box.buttons, box.defaultButton);
  return Platform().ui->ShowMessage(box);
}

MsgResult ShowMessageBox(StringView text, StringView caption, MsgIcon icon, MsgButtons buttons,
                         int defaultButton) {
  MessageRequest box;
  box.text = String(text);
  box.caption = String(caption);
  box.icon = icon;
  box.buttons = buttons;
  box.defaultButton = defaultButton;
  return ShowMessageBox(box);
}

void ErrorBox(StringView text) { ShowMessageBox(text, u"Error", MsgIcon::Error); }

namespace {

// The last error code is read before ErrorText runs. With no system service the code is 0 and the
// text is empty. Code 32 at site 100 ends the text with "(Error Code: 32/100).".
String SystemErrorText(int siteCode) {
  ISystemInfo* system = Platform().system;
  uint32_t code = system ? system->LastError() : 0;
  String text = system ? system->ErrorText(code) : String();
  return text + u" (Error Code: " + IntToStr(code) + u"/" + IntToStr(siteCode) + u").";
}

// These two exception types take their text from the last system error; every other failure is
// described in words.
bool IsSystemFailure(const std::exception& e) {
  return dynamic_cast<const StreamOsError*>(&e) != nullptr || dynamic_cast<const StreamWriteError*>(&e) != nullptr;
}

// Checks run in order: nesting too deep, out of memory, then any other exception is reported as a
// damaged file. The number before the slash is 0 for all of these.
String FailureText(const std::exception& e, int siteCode) {
  if (IsSystemFailure(e)) return SystemErrorText(siteCode);
  String text;
  if (dynamic_cast<const NestingTooDeepError*>(&e))
    text = u"The data is nested too deeply (more than " + IntToStr(NestingGuard::kMaxDepth) + u" levels).";
  else if (dynamic_cast<const std::bad_alloc*>(&e))
    text = u"Not enough memory to read the file.";
  else
    text = u"The file is damaged or is not a Kestrova project.";
  return text + u" (Error Code: 0/" + IntToStr(siteCode) + u").";
}

}  // namespace

void SystemErrorBox(int siteCode) { ErrorBox(SystemErrorText(siteCode)); }

void SystemFileErrorBox(StringView fileName, int siteCode) {
  ErrorBox(u"\"" + String(fileName) + u"\", " + SystemErrorText(siteCode));
}

void FailureBox(const std::exception& failure, int siteCode) { ErrorBox(FailureText(failure, siteCode)); }

void FileFailureBox(StringView fileName, const std::exception& failure, int siteCode) {
  ErrorBox(u"\"" + String(fileName) + u"\", " + FailureText(failure, siteCode));
}

void DataVersionError() {
  ShowMessageBox(u"Invalid data, maybe software version problem.", u"Data Error",
                 MsgIcon::Information);
}

FileVersionInfo GetFileVersion(StringView fileName) {
  if (fileName.empty() || !Platform().fileVersion) return {};
  return Platform().fileVersion->Query(fileName);
}

// ---- path helpers --------------------------------------------------------

bool IsPathDelimiter(char16_t c) { return c == u'\\' || c == u'/'; }

// Removes every trailing delimiter: "C:\p\\" gives "C:\p", and "\" gives "".
String ExcludeTrailingPathDelimiter(StringView path) {
  while (!path.empty() && IsPathDelimiter(path.back())) path.remove_suffix(1);
  return String(path);
}

// For example, "C:\p\a.txt" gives "C:\p", while "C:\a.txt" keeps its root as "C:\". "\a" gives
// "\", "C:a" gives "C:", and a bare name gives "".
String ExtractFileDir(StringView path) {
  size_t cut = LastDelimiter(path);
  if (cut == StringView::npos) return {};
  // Keep the delimiter of a root ("C:\", "\", "/"), drop it otherwise.
  if (IsPathDelimiter(path[cut]) && cut > 0 && !IsDriveOrDelimiter(path[cut - 1]))
    return String(path.substr(0, cut));
  return String(path.substr(0, cut + 1));
}

// Returns the text after the last backslash, slash or colon; a path ending in a delimiter gives
// "".
String ExtractFileName(StringView path) {
  size_t cut = LastDelimiter(path);
  return String(cut == StringView::npos ? path : path.substr(cut + 1));
}

// Only a dot in the last name counts. "C:\v1.2\readme" with ".txt" gives "C:\v1.2\readme.txt", and
// "a.tar.gz" with "" gives "a.tar".
String ChangeFileExt(StringView path, StringView ext) {
  size_t cut = LastDelimiter(path);
  size_t start = cut == StringView::npos ? 0 : cut + 1;
  size_t dot = path.rfind(u'.');
  if (dot == StringView::npos || dot < start) return String(path) + String(ext);
  return String(path.substr(0, dot)) + String(ext);
}

}  // namespace kv
