// The narrow interfaces through which the portable core reaches the
// operating system. The Windows layer (win32/) implements them with the
// Win32 API; platform/posix implements the file and system parts for the
// native Linux build; HeadlessUi answers message boxes on stderr (the CLI);
// tests install recording fakes. Nothing here includes <windows.h>.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Stream.h"
#include "base/Strings.h"

namespace kv {

// ---- message boxes -------------------------------------------------------
enum class MsgIcon : uint8_t { None, Error, Warning, Information, Question };
enum class MsgButtons : uint8_t {
  Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, CancelTryContinue
};
// Values match the platform's dialog answers (IDOK = 1 ...).
enum class MsgResult : int {
  Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, TryAgain = 10, Continue = 11
};
// Whose windows are blocked while the box is up: the owner window's
// (Application), every window of the user-interface thread (Task), or
// those and the box stays on top of every program (System).
enum class MsgModality : uint8_t { Application, System, Task };

// One message box as the core asks for it.
struct MessageRequest {
  String text;
  String caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 0;  // 0-based among the buttons
  MsgModality modality = MsgModality::Task;
  // The platform's message-box flags beyond buttons, icon, default button
  // and modality (help button, top-most, right-aligned, ...): only the
  // desktop box reads them.
  uint32_t desktopFlags = 0;
};

// The request of the platform's message-box flags (the Flags argument of
// Dialogs.MessageDialog): buttons, icon, default button and modality
// decoded; a value no box has reads as OK, no icon, the first button and
// application-modal; every other flag is kept in desktopFlags.
MessageRequest DecodeMessageFlags(uint32_t flags, StringView text, StringView caption);
// The answer of a button row for a 0-based button index (the first button
// for an index outside the row).
MsgResult ButtonAnswer(MsgButtons buttons, int index);

class IUi {
 public:
  virtual ~IUi() = default;
  // Shows a modal message box and answers the button pressed.
  virtual MsgResult ShowMessage(const MessageRequest& box) = 0;
  virtual void SetApplicationTitle(StringView title) {}
};

// ---- system facts --------------------------------------------------------
struct OsVersion {
  bool ntFamily = true;
  uint32_t major = 0, minor = 0, build = 0;
};

class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;
  virtual std::optional<OsVersion> GetVersion() = 0;
  virtual String ExecutablePath() = 0;          // full path of the running program
  virtual std::vector<String> Arguments() = 0;  // [0] is the program
  // The last error of the operating system in this thread, and its text.
  virtual uint32_t LastError() = 0;
  virtual void SetLastError(uint32_t code) = 0;
  virtual String ErrorText(uint32_t code) = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual char16_t DecimalSeparator() { return u'.'; }
};

// ---- shell ---------------------------------------------------------------
class IShell {
 public:
  virtual ~IShell() = default;
  // Path of a shell folder by its CSIDL number; empty when unknown.
  virtual String SpecialFolderPath(int csidl) = 0;
  virtual bool BringWindowToFront(intptr_t windowHandle) = 0;
  // Runs a shell operation ("open", "print", "explore"); answers the
  // shell's return code (greater than 32 on success, 0 where there is no
  // shell).
  virtual intptr_t Execute(StringView operation, StringView file, StringView parameters,
                           StringView directory, int showCmd) {
    return 0;
  }
  // The program associated with a document; empty when none.
  virtual String FindAssociatedProgram(StringView file, StringView directory) { return {}; }
  // The top-level window with exactly this title; 0 when none.
  virtual intptr_t FindWindowByTitle(StringView title) { return 0; }
};

// ---- file version information -------------------------------------------
struct FileVersionInfo {
  String FileVersion;
  String OriginalFilename;
};
class IFileVersion {
 public:
  virtual ~IFileVersion() = default;
  // Entries of the "040904E4" string table; empty when the file has none.
  virtual FileVersionInfo Query(StringView fileName) = 0;
};

// ---- files ---------------------------------------------------------------
enum class FileOpen : uint8_t {
  Read,        // existing file, read only, others may read
  ReadShared,  // existing file, read only, others may read and write
  Write,       // existing file, read and write
  Create       // create or truncate, read and write
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Opens a file stream; nullptr on failure with the system's last error set.
  virtual std::unique_ptr<Stream> Open(StringView path, FileOpen mode) = 0;
  virtual bool Exists(StringView path) = 0;
  virtual bool DirectoryExists(StringView path) = 0;
  virtual bool CreateDirectories(StringView path) = 0;
  virtual bool Delete(StringView path) = 0;
  virtual bool Copy(StringView from, StringView to, bool overwrite) = 0;
  // Replaces target by source in one step (rename over it, written through).
  virtual bool ReplaceAtomically(StringView source, StringView target) = 0;
  virtual char16_t PathDelimiter() { return u'\\'; }
  // The names (not paths) of the sub-folders or of the files of a folder,
  // without "." and ".."; false when the folder cannot be read.
  virtual bool ListDirectory(StringView dir, bool folders, std::vector<String>& names) { return false; }
  // Removes an empty folder.
  virtual bool RemoveFolder(StringView dir) { return false; }
};

// ---- registry ------------------------------------------------------------
// The predefined roots, in the order of their names (RegistryRootNames).
enum class RegRoot : uint8_t {
  ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, PerformanceData, DynData
};
// A registry value as stored: text (REG_SZ), a 32-bit number (REG_DWORD) or
// bytes (REG_BINARY).
struct RegData {
  enum Kind : uint8_t { None, Text, DWord, Binary } kind = None;
  String text;
  uint32_t dword = 0;
  std::vector<uint8_t> bytes;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;
  virtual std::optional<String> ReadString(StringView key, StringView name) = 0;
  virtual bool WriteString(StringView key, StringView name, StringView value) = 0;
  virtual bool DeleteValue(StringView key, StringView name) = 0;

  // Keys below one of the predefined roots; sub is a relative key path
  // ("Software\\Vendor"), never empty. Writing needs an existing key.
  virtual bool CreateKey(RegRoot root, StringView sub) { return false; }
  virtual bool DeleteKey(RegRoot root, StringView sub) { return false; }  // with its sub-keys
  virtual bool KeyExists(RegRoot root, StringView sub) { return false; }
  virtual bool ValueExists(RegRoot root, StringView sub, StringView name) { return false; }
  virtual bool ReadData(RegRoot root, StringView sub, StringView name, RegData& data) { return false; }
  virtual bool WriteData(RegRoot root, StringView sub, StringView name, const RegData& data) {
    return false;
  }
  virtual bool DeleteKeyValue(RegRoot root, StringView sub, StringView name) { return false; }
};

// ---- common dialogs ------------------------------------------------------
struct FontChoice {
  String name;
  int32_t color = 0;  // 0x00BBGGRR
  int32_t size = 8;   // points
  uint8_t style = 0;  // bold 1, italic 2, underline 4, strike-out 8
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // An open or save dialog. filter: "Text files|*.txt|All files|*.*";
  // fileName is the initial name and receives the chosen one. False when
  // cancelled.
  virtual bool FileDialog(bool save, StringView filter, StringView defaultExt, String& fileName) = 0;
  // Colour dialog with the full-colour panel open; false when cancelled.
  virtual bool ColorDialog(int32_t& color) = 0;
  virtual bool FontDialog(FontChoice& font) = 0;
  // Folder selection starting at folder, with title above the tree (the
  // system's own text when empty); false when cancelled.
  virtual bool SelectFolder(String& folder, StringView title) = 0;
};

// Without a desktop: every dialog is cancelled.
class HeadlessDialogs : public IDialogs {
 public:
  bool FileDialog(bool, StringView, StringView, String&) override { return false; }
  bool ColorDialog(int32_t&) override { return false; }
  bool FontDialog(FontChoice&) override { return false; }
  bool SelectFolder(String&, StringView) override { return false; }
};

// ---- pictures ------------------------------------------------------------
// The file formats a picture can be written in.
enum class PictureFormat : uint8_t { Png, Jpeg, Bmp, Gif, Tiff };

class IPictures {
 public:
  virtual ~IPictures() = default;
  // Writes the picture held in file bytes of any format the platform reads
  // as a file of format into out; false (out empty) when it cannot.
  virtual bool Encode(const std::vector<uint8_t>& picture, PictureFormat format, std::vector<uint8_t>& out) = 0;
  // Draws the picture into a bitmap of its size and puts that bitmap on the
  // clipboard; false when there is no clipboard or the bytes are no picture.
  virtual bool CopyToClipboard(const std::vector<uint8_t>& picture) = 0;
};

// Without the platform's codecs: a Windows bitmap (uncompressed, 24 or 32
// bits per pixel) can be written as PNG, anything else not; no clipboard.
class HeadlessPictures : public IPictures {
 public:
  bool Encode(const std::vector<uint8_t>& picture, PictureFormat format, std::vector<uint8_t>& out) override;
  bool CopyToClipboard(const std::vector<uint8_t>&) override { return false; }
};

// The services in force for the process. The program installs its set at
// start-up; tests swap single members with ScopedPlatform.
struct PlatformServices {
  IUi* ui = nullptr;
  ISystemInfo* system = nullptr;
  IShell* shell = nullptr;
  IFileVersion* fileVersion = nullptr;
  IFileSystem* files = nullptr;
  IRegistry* registry = nullptr;
  IDialogs* dialogs = nullptr;  // nullptr: HeadlessDialogs
  IPictures* pictures = nullptr;  // nullptr: HeadlessPictures
};

PlatformServices& Platform();
// The installed dialogs, or the headless ones.
IDialogs& Dialogs();
// The installed picture codecs, or the headless ones.
IPictures& Pictures();

// Installs the default services of this build: on Linux the POSIX files and
// system with the headless user interface; on Windows the caller (the
// Windows layer) installs its own.
void InstallDefaultPlatform();

// Restores the previous services when it goes out of scope.
class ScopedPlatform {
 public:
  ScopedPlatform() : saved_(Platform()) {}
  ~ScopedPlatform() { Platform() = saved_; }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  PlatformServices saved_;
};

}  // namespace kv
