// The FileAndDir family.
#include <algorithm>

#include "actions/DateTimeText.h"
#include "actions/Literals.h"
#include "methods/IniFile.h"
#include "methods/MethodSupport.h"
#include "methods/SystemFamilies.h"
#include "methods/FilePaths.h"
#include "model/Global.h"

namespace kv {

// In designer mode this is the folder of the project file; otherwise it is the application folder
// without a trailing delimiter.
String ApplicationFolder() {
  if (Process().DesignerMode) return ExtractFileDir(Process().ProjectFileName);
  return ExcludeTrailingPathDelimiter(Process().AppDir);
}

namespace {

// Can be nullptr, so every method below checks it before any file-system call.
IFileSystem* Files() { return Platform().files; }

bool StringArg(const MethodCall& c, int i, String& value) { return GetStringArgument(Given(c, i), value); }

void AppDir(MethodCall& c) {
  if (TVariable* r = Given(c, 0)) SetStringResult(r, ApplicationFolder());
}

void SpecialFolder(MethodCall& c) {
  String id;
  // The folder name matches through SameText, and the first match wins. An unknown name still
  // writes the empty string to element 1.
  if (c.count < 2 || !StringArg(c, 0, id)) return;
  String path;
  for (const auto& info : SpecialFolders())
    if (SameText(info.FolderName, id)) {
      path = GetSpecialFolderPath(info.FolderId);
      break;
    }
  SetStringResult(c.Arg(1), path);
}

void CreateDir(MethodCall& c) {
  String dir;
  // Empty names are ignored, and any failure is not reported to the script.
  if (StringArg(c, 0, dir) && !dir.empty() && Files()) Files()->CreateDirectories(dir);
}

void Exists(MethodCall& c, bool folder) {
  String path;
  if (c.count < 2 || !StringArg(c, 0, path) || !Files()) return;
  // An empty path answers false without asking the file system.
  bool found = !path.empty() && (folder ? Files()->DirectoryExists(path) : Files()->Exists(path));
  SetBooleanResult(c.Arg(1), found);
}

void Names(MethodCall& c, bool folders) {
  String dir;
  // When the folder is missing or listing fails, element 1 keeps its value rather than receiving
  // an empty list.
  if (c.count < 2 || !StringArg(c, 0, dir) || dir.empty() || !Files() || !Files()->DirectoryExists(dir)) return;
  std::vector<String> names;
  if (!Files()->ListDirectory(dir, folders, names)) return;
  // Sorted, then joined as LinesToText does. For example, {"b", "a"} becomes "a" CR LF "b" CR LF.
  std::sort(names.begin(), names.end());
  SetStringResult(c.Arg(1), LinesToText(names));
}

void Copy(MethodCall& c) {
  String source, target;
  // Both the source and the target must be given and readable; a failed copy is silent.
  if (!AllGiven(c, 2) || !StringArg(c, 0, source) || !StringArg(c, 1, target) || !Files()) return;
  CopyIntoFolder(*Files(), source, target);
}

void RemoveDir(MethodCall& c) {
  String dir;
  if (StringArg(c, 0, dir) && !dir.empty() && Files()) Files()->RemoveFolder(dir);
}

void DeleteFile(MethodCall& c) {
  String file;
  // Delete is called only for a path that Exists reports.
  if (StringArg(c, 0, file) && !file.empty() && Files() && Files()->Exists(file)) Files()->Delete(file);
}

// File name, section and ident: given and not empty.
bool IniTarget(const MethodCall& c, String& file, String& section, String& ident) {
  // Elements 0 to 2 must be given, readable and non-empty; a missing section or ident stops both
  // read and write.
  return AllGiven(c, 3) && StringArg(c, 0, file) && StringArg(c, 1, section) && StringArg(c, 2, ident) &&
         !file.empty() && !section.empty() && !ident.empty();
}

// The text an entry is written as, from the first given value argument.
bool IniValueText(const MethodCall& c, String& text) {
  // Elements 3 to 8 are the string, integer, float, boolean, color and date-time slots. The first
  // given slot alone decides the text, and later slots are ignored.
  for (int i = 3; i < 9 && i < c.count; ++i) {
    TVariable* a = Given(c, i);
    if (a == nullptr) continue;
    int32_t n = 0;
    double f = 0;
    bool b = false;
    switch (i) {
      case 3: return GetStringArgument(a, text);
      // A slot that cannot be read as its type stops the search; it does not fall through to the
      // next slot.
      case 4: if (!GetIntegerArgument(a, n)) return false; text = IntegerToText(n); return true;
      case 5: if (!GetFloatArgument(a, f)) return false; text = FloatToText(f); return true;
      // Booleans are written as "1" or "0", which IniInteger in IniRead reads back.
      case 6: if (!GetBooleanArgument(a, b)) return false; text = b ? u"1" : u"0"; return true;
      case 7: if (!GetColorArgument(a, n)) return false; text = IntegerToText(n); return true;
      case 8: if (!GetDateTimeArgument(a, f)) return false; text = DateTimeToText(f); return true;
    }
  }
  return false;
}

void IniWrite(MethodCall& c) {
  String file, section, ident, text;
  if (!IniTarget(c, file, section, ident) || !IniValueText(c, text)) return;
  IniFile ini;
  // When the file fails to load, nothing is written. The result of Save is not checked.
  if (!ini.Load(file)) return;
  ini.Write(section, ident, text);
  ini.Save(file);
}

// Integer text as the ini routines read it: decimal, "$" or "0x" hex.
bool IniInteger(StringView text, int32_t& value) {
  String t = Trim(text);
  // For example, "0x1F" becomes "$1F" before parsing. A bare "0x" has only two characters and is
  // left as it is, so parsing gets it unchanged.
  if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) t = u"$" + t.substr(2);
  return TryParseInteger(t, value);
}

// Each given slot from 3 to 8 receives the entry converted to its own type. A slot whose entry is
// missing or cannot be parsed receives its own current value as the default.
void IniRead(MethodCall& c) {
  String file, section, ident;
  if (!IniTarget(c, file, section, ident)) return;
  IniFile ini;
  if (!ini.Load(file)) return;
  std::optional<String> entry = ini.Read(section, ident);
  for (int i = 3; i < 9 && i < c.count; ++i) {
    TVariable* a = Given(c, i);
    if (a == nullptr || a->VarType == vtRaw) continue;  // literals receive nothing
    const bool typed = a->VarType != vtNil;              // a Nil variable reads with an empty default
    int32_t n = 0;
    double f = 0;
    bool b = false;
    String s;
    switch (i) {
      case 3:
        // A typed slot whose value cannot be read ends the whole read, so later slots receive
        // nothing.
        if (typed && !GetStringArgument(a, s)) return;
        SetStringResult(a, entry ? *entry : s);
        break;
      case 4:
      case 7: {
        if (typed && !(i == 4 ? GetIntegerArgument(a, n) : GetColorArgument(a, n))) return;
        int32_t v = n;
        // v is reset to n after a failed parse, so a half-parsed value never replaces the default.
        if (entry && !IniInteger(*entry, v)) v = n;
        i == 4 ? SetIntegerResult(a, v) : SetColorResult(a, v);
        break;
      }
      case 5:
        if (typed && !GetFloatArgument(a, f)) return;
        if (entry) TryParseFloat(*entry, f);
        SetFloatResult(a, f);
        break;
      case 6: {
        if (typed && !GetBooleanArgument(a, b)) return;
        // The text is read as an integer, and any non-zero value counts as true; for example, "2"
        // gives true.
        int32_t v = b ? 1 : 0;
        if (entry) IniInteger(*entry, v);
        SetBooleanResult(a, v != 0);
        break;
      }
      case 8:
        if (typed && !GetDateTimeArgument(a, f)) return;
        if (entry) TryParseDateTimeText(*entry, f);
        SetDateTimeResult(a, f);
        break;
    }
  }
}

}  // namespace

void RegisterFileMethods() {
  // Each lambda binds the shared helper to its folder or file variant.
  AttachMethods(mfFileAndDir,
                {{u"ApplicationDir", AppDir},
                 {u"GetSpecialFolder", SpecialFolder},
                 {u"CreateDir", CreateDir},
                 {u"DirExists", [](MethodCall& c) { Exists(c, true); }},
                 {u"FileExists", [](MethodCall& c) { Exists(c, false); }},
                 {u"GetFolderNames", [](MethodCall& c) { Names(c, true); }},
                 {u"GetFileNames", [](MethodCall& c) { Names(c, false); }},
                 {u"Copy", Copy},
                 {u"RemoveDir", RemoveDir},
                 {u"DeleteFile", DeleteFile},
                 {u"IniFileWrite", IniWrite},
                 {u"IniFileRead", IniRead}});
}

}  // namespace kv
