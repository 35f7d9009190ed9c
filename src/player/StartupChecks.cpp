// The decisions start-up takes before any window exists: whether this
// system can run us, which mode this executable is in, and where the
// designer keeps its settings.
#include "model/Global.h"
#include "player/Startup.h"

namespace kv {

bool CheckPlatform() {
  ISystemInfo* system = Platform().system;
  std::optional<OsVersion> version = system ? system->GetVersion() : std::nullopt;
  if (!version) return false;
  if (!version->ntFamily) {
    ShowMessageBox(u"Can not run on Windows 9X or earlier.", u"Platform", MsgIcon::Error);
    return false;
  }
  if (version->major >= 7) {
    ShowMessageBox(u"Merrowin Kestrova: Unknown Windows platform. You need newest version software. "
                   u"Please ask the supplier of this program for an updated version.",
                   kDesignerTitle, MsgIcon::Error);
    return false;
  }
  return true;
}

bool IsDesignerExecutable(StringView exePath) {
  if (!SameText(ExtractFileName(exePath), kDesignerExeName)) return false;
  return SameText(GetFileVersion(exePath).OriginalFilename, kDesignerExeName);
}

String DesignerSettingsFileName() {
  IFileSystem* files = Platform().files;
  char16_t delimiter = files ? files->PathDelimiter() : u'\\';
  String settings = String(u"Kestrova.ini");
  String local = ExcludeTrailingPathDelimiter(GetSpecialFolderPath(sfLocalAppData));
  if (!local.empty() && files) {
    String folder = local + delimiter + u"Merrowin" + delimiter + u"Kestrova";
    if (!files->DirectoryExists(folder)) files->CreateDirectories(folder);
    if (files->DirectoryExists(folder)) return folder + delimiter + settings;
  }
  return Process().AppDir + delimiter + settings;
}

bool ParseWindowHandle(StringView text, intptr_t& handle) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == text.size()) return false;
  // Parsed as a 64-bit number and kept when it fits a handle of this build.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return false;
    if (value > (UINT64_MAX - 9) / 10) return false;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (value > static_cast<uint64_t>(INTPTR_MAX)) return false;
  handle = negative ? -static_cast<intptr_t>(value) : static_cast<intptr_t>(value);
  return true;
}

}  // namespace kv
