// Process-wide state and the small services every layer uses: special
// folders, relative paths, error boxes with site codes, the data version
// error and the file version query.
#pragma once
#include <array>
#include <cstdint>
#include <exception>

#include "base/Strings.h"
#include "platform/Platform.h"

namespace kv {

struct ProcessState {
  bool DesignerMode = false;
  bool ExitRequested = false;
  bool DesignerPreview = false;
  String ProjectFileName;  // designer: open project ("" unsaved); player: the executable
  String AppDir;           // folder of the executable, no trailing backslash
  String DocumentsDir;     // designer only
  String IniFileName;      // designer only
};
ProcessState& Process();

enum TSpecialFolder : uint8_t {
  sfDesktop, sfInternet, sfPrograms, sfControls, sfPrinters, sfPersonal, sfFavorites, sfStartup,
  sfRecent, sfSendTo, sfBitBucket, sfStartMenu, sfMyDocuments, sfMyMusic, sfMyVideo,
  sfDesktopDirectory, sfDrives, sfNetwork, sfNethood, sfFonts, sfTemplates, sfCommonStartMenu,
  sfCommonPrograms, sfCommonStartup, sfCommonDesktopDirectory, sfAppData, sfPrinthood,
  sfLocalAppData, sfALTStartup, sfCommonALTStartup, sfCommonFavorites, sfInternetCache,
  sfCookies, sfHistory, sfCommonAppData, sfWindows, sfSystem, sfProgramFiles, sfMyPictures,
  sfProfile, sfSystemX86, sfProgramFilesX86, sfProgramFilesCommon, sfProgramFilesCommonX86,
  sfCommonTemplates, sfCommonDocuments, sfCommonAdminTools, sfAdminTools, sfConnections,
  sfCommonMusic, sfCommonPictures, sfCommonVideo, sfResources, sfResourcesLocalized,
  sfCommonOEMLinks, sfCDBurnArea, sfComputersNearMe
};
constexpr int kSpecialFolderCount = 57;

struct TSpecialFolderInfo {
  TSpecialFolder FolderId;
  String FolderName;
};
// Filled in order: entry i holds value i ("Personal" is entry 5).
const std::array<TSpecialFolderInfo, kSpecialFolderCount>& SpecialFolders();
int SpecialFolderCsidl(TSpecialFolder folder);
String GetSpecialFolderPath(TSpecialFolder folder);
// "[Personal]" -> the documents folder; anything else -> "".
String GetSpecialFolderFromName(StringView text);

// Resolves a stored path that begins with "\" or "." against the project's
// folder (designer) or the executable's folder (player). In the designer with
// an unsaved project answers "" and, when label is given, tells the user.
String ResolveRelativePath(StringView path, bool showMessage = false, StringView label = {});
// The designer's inverse: strips the project folder from the front.
String MakeRelativePath(StringView path);

// True in a web application in player mode: no message box is shown there.
bool MessagesSuppressed();
// Caption "Error", error icon.
void ErrorBox(StringView text);
// "<system error text> (Error Code: <n>/<site>)."
void SystemErrorBox(int siteCode);
// "\"<file>\", <system error text> (Error Code: <n>/<site>)."
void SystemFileErrorBox(StringView fileName, int siteCode);
// The same boxes for a failure caught as an exception: the system's text
// when the system failed (StreamOsError, StreamWriteError), otherwise plain
// words naming what is wrong ("The file is damaged or is not a Kestrova
// project.", nesting too deep, not enough memory) with error number 0.
void FailureBox(const std::exception& failure, int siteCode);
void FileFailureBox(StringView fileName, const std::exception& failure, int siteCode);
// "Invalid data, maybe software version problem." (caption "Data Error").
void DataVersionError();
// A message box unless messages are suppressed; answers the default otherwise.
// Every message box of the desktop goes through here to the installed IUi.
MsgResult ShowMessageBox(const MessageRequest& box);
// A task-modal box of these buttons, without further flags.
MsgResult ShowMessageBox(StringView text, StringView caption, MsgIcon icon,
                         MsgButtons buttons = MsgButtons::Ok, int defaultButton = 0);

// FileVersion and OriginalFilename of the "040904E4" table; empty when none.
FileVersionInfo GetFileVersion(StringView fileName);

// Path helpers for the Windows-style paths stored in projects.
String ExtractFileDir(StringView path);   // without trailing delimiter
String ExtractFileName(StringView path);
String ChangeFileExt(StringView path, StringView ext);  // ext with its dot
bool IsPathDelimiter(char16_t c);                         // '\' or '/'
String ExcludeTrailingPathDelimiter(StringView path);     // "C:\p\" -> "C:\p"

}  // namespace kv
