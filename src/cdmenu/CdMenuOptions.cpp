/*
 * Turns the CD menu dialog's fields into an autorun.inf and an autorun.ico in the project folder.
 * The preview text is built from the options alone, and the two Confirm functions check the
 * fields, ask their questions, copy the icon and write the file, stopping at the first step that
 * fails. Files go through Platform().files and messages through ShowMessageBox and
 * SystemFileErrorBox. Each false return therefore comes after a message, or after a question the
 * user answered No.
 */
#include "cdmenu/CdMenuOptions.h"

#include "methods/IniFile.h"
#include "model/Global.h"
#include "platform/Platform.h"

namespace kv::cdmenu {
namespace {

constexpr int kSiteCdMenuIcon = 130;
constexpr int kSiteCdMenuAutorun = 131;
constexpr size_t kLabelMax = 32;

String InFolder(StringView folder, StringView name) {
  return String(folder) + Platform().files->PathDelimiter() + String(name);
}

bool SamePath(StringView a, StringView b) {
  // Paths are compared lower-cased with / read as \, so C:/Disc/Autorun.ico and
  // c:\disc\autorun.ico match; nothing else, such as relative parts, is resolved.
  String x = LowerCase(a), y = LowerCase(b);
  for (String* s : {&x, &y})
    for (char16_t& c : *s)
      if (c == u'/') c = u'\\';
  return x == y;
}

// Windows reads autorun.inf in the system's code page unless it starts with
// a UTF-16 byte-order mark: plain ASCII stays as it is, anything else is
// written as UTF-16 LE.
bool WriteAutorunText(StringView path, StringView text) {
  bool ascii = true;
  // A single unit at or above 0x80 switches the whole file to UTF-16.
  for (char16_t c : text) ascii = ascii && c < 0x80;
  std::vector<uint8_t> bytes;
  if (ascii) {
    // Every unit is below 0x80 here, so each one is stored as a single byte.
    bytes.assign(text.begin(), text.end());
  } else {
    // FF FE is the little-endian byte-order mark; each unit then follows low byte first.
    bytes = {0xFF, 0xFE};
    for (char16_t c : text) bytes.push_back(uint8_t(c)), bytes.push_back(uint8_t(c >> 8));
  }
  // A failed open or a short write gives false, and the caller then shows the system's message
  // with its own site code.
  auto out = Platform().files->Open(path, FileOpen::Create);
  if (!out) return false;
  try {
    out->WriteExact(bytes.data(), bytes.size());
  } catch (const StreamWriteError&) {
    return false;
  }
  return true;
}

// Copies the chosen icon (or none) to the folder's autorun.ico, unless it is
// that file already; false after the system's message.
bool CopyIcon(StringView icon, StringView folder) {
  if (icon.empty()) return true;
  const String target = InFolder(folder, u"autorun.ico");
  // If the chosen icon is already the folder's autorun.ico, the copy is skipped, so the file is
  // never copied onto itself.
  if (SamePath(icon, target)) return true;
  if (Platform().files->Copy(icon, target, true)) return true;
  SystemFileErrorBox(target, kSiteCdMenuIcon);
  return false;
}

bool Ask(const String& text) {
  return ShowMessageBox(text, u"Warning", MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace

String AutorunLabel(StringView label) {
  String out(label);
  // Control characters and DEL become blanks, so a label with a line break cannot start a new line
  // in autorun.inf.
  for (char16_t& c : out)
    if (c < 0x20 || c == 0x7F) c = u' ';
  if (out.size() > kLabelMax) {
    size_t n = kLabelMax;
    // When the 32nd unit is a high surrogate the cut moves one unit earlier, so a pair is never
    // split and the label ends up 31 units long.
    if (out[n - 1] >= 0xD800 && out[n - 1] <= 0xDBFF) --n;
    out.resize(n);
  }
  return out;
}

String AutorunExecutable(const CdMenuOptions& o) {
  // In disc-information mode FileName already holds "<name>.exe" and is used unchanged; in
  // new-project mode " MyApp " becomes "myapp.exe".
  return o.IsSetCDInfo ? o.FileName : LowerCase(Trim(o.FileName)) + u".exe";
}

String AutorunPreview(const CdMenuOptions& o) {
  String keys = u"open=" + AutorunExecutable(o) + u"\r\nicon=autorun.ico\r\nlabel=" + AutorunLabel(o.Label) + u"\r\n";
  // Only new-project mode adds the section header, because disc-information mode merges the keys
  // into an existing file.
  return o.IsSetCDInfo ? keys : u"[autorun]\r\n" + keys;
}

CdMenuOptions DiscInformationOptions(StringView projectFile, StringView appFileName) {
  CdMenuOptions o;
  o.IsSetCDInfo = true;
  o.Folder = ExtractFileDir(projectFile);
  // Without an application name, the project file's own name with .exe is used, so a project file
  // Menu.x gives Menu.exe.
  o.FileName = appFileName.empty() ? ChangeFileExt(ExtractFileName(projectFile), u".exe") : String(appFileName) + u".exe";
  IniFile ini;
  ini.Load(InFolder(o.Folder, u"autorun.inf"));
  // A missing file or label key falls back to CDROM, not to the CDRom default of a new
  // CdMenuOptions.
  o.Label = ini.Read(u"autorun", u"label").value_or(u"CDROM");
  return o;
}

bool ConfirmNewProject(CdMenuOptions& o, CdField& focus) {
  focus = CdField::None;
  // The checks run in order (folder blank, folder missing, file name blank); the first failure
  // sets focus and returns before anything is written.
  if (Trim(o.Folder).empty()) {
    ShowMessageBox(u"Invalid folder name!", u"Project Folder", MsgIcon::Information);
    focus = CdField::Folder;
    return false;
  }
  if (!Platform().files->DirectoryExists(Trim(o.Folder))) {
    ShowMessageBox(u"The folder can not be found!", u"Project Folder", MsgIcon::Information);
    focus = CdField::Folder;
    return false;
  }
  if (Trim(o.FileName).empty()) {
    ShowMessageBox(u"Invalid file name!", u"File Name", MsgIcon::Information);
    focus = CdField::FileName;
    return false;
  }
  o.Folder = Trim(o.Folder);
  // A trailing delimiter is dropped unless it is the only character, so InFolder does not double
  // it.
  if (!o.Folder.empty() && IsPathDelimiter(o.Folder.back()) && o.Folder.size() > 1) o.Folder.pop_back();
  String icon = o.IconFile;
  // With no icon chosen, an autorun.ico in DesignerFolder is used when it exists; otherwise
  // nothing is copied, but the written file still names autorun.ico.
  if (icon.empty() && !o.DesignerFolder.empty()) {
    String beside = InFolder(o.DesignerFolder, u"autorun.ico");
    if (Platform().files->Exists(beside)) icon = beside;
  }
  if (!CopyIcon(icon, o.Folder)) return false;
  const String autorun = InFolder(o.Folder, u"autorun.inf");
  if (!WriteAutorunText(autorun, AutorunPreview(o))) {
    SystemFileErrorBox(autorun, kSiteCdMenuAutorun);
    return false;
  }
  return true;
}

bool ConfirmDiscInformation(const CdMenuOptions& o, String& label) {
  // The icon is copied before the questions are asked, and a No to either question returns before
  // autorun.inf is touched.
  if (!CopyIcon(o.IconFile, o.Folder)) return false;
  label = AutorunLabel(o.Label);
  if (!Platform().files->Exists(InFolder(o.Folder, o.FileName)) &&
      !Ask(u"The application file \"" + o.FileName + u"\" can not be found. Continue?"))
    return false;
  if (!Platform().files->Exists(InFolder(o.Folder, u"autorun.ico")) &&
      !Ask(u"The \"autorun.ico\" file can not be found. Continue?"))
    return false;
  const String autorun = InFolder(o.Folder, u"autorun.inf");
  // Loading the existing file and setting only the three keys keeps its other sections and keys in
  // the rewritten text.
  IniFile ini;
  ini.Load(autorun);
  ini.Write(u"autorun", u"open", o.FileName);
  ini.Write(u"autorun", u"icon", u"autorun.ico");
  ini.Write(u"autorun", u"label", label);
  if (!WriteAutorunText(autorun, ini.Text())) {
    SystemFileErrorBox(autorun, kSiteCdMenuAutorun);
    return false;
  }
  return true;
}

}  // namespace kv::cdmenu
