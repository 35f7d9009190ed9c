/*
 * Windows versions of the platform services, each a small adapter from a platform interface to
 * Win32 or shell calls. Also holds the install functions that point the shared Platform() table at
 * them. Strings cross the boundary through W and FromW. InstallWin32Platform picks either GUI
 * message boxes and common dialogs or headless ones. It keeps one instance of each service in
 * function statics for the program's life, then installs the data services.
 */
#include "win32/Win32Platform.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "platform/HeadlessUi.h"
#include "platform/NestedLoop.h"
#include "win32/Win32Data.h"
#include "win32/Win32Files.h"
#include "win32/Win32Services.h"

namespace kv {

// Copies code unit by code unit with no conversion, since both sides hold UTF-16 on Windows. FromW
// turns null into an empty string.
std::wstring W(StringView text) { return std::wstring(text.begin(), text.end()); }
String FromW(const wchar_t* text) {
  if (!text) return {};
  std::wstring_view v(text);
  return String(v.begin(), v.end());
}

namespace {

class Win32Ui : public IUi {
 public:
  // The one desktop message box: the request's flags, owned by the active
  // window, inside a nested-loop guard.
  MsgResult ShowMessage(const MessageRequest& box) override {
    // The tables are indexed by the request's enum values, so their order must match those enums.
    static const UINT icons[] = {0, MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONQUESTION};
    static const UINT kinds[] = {MB_OK,    MB_OKCANCEL,   MB_ABORTRETRYIGNORE, MB_YESNOCANCEL,
                                 MB_YESNO, MB_RETRYCANCEL, MB_CANCELTRYCONTINUE};
    static const UINT defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
    static const UINT modes[] = {MB_APPLMODAL, MB_SYSTEMMODAL, MB_TASKMODAL};
    UINT flags = icons[static_cast<int>(box.icon)] | kinds[static_cast<int>(box.buttons)] |
                 modes[static_cast<int>(box.modality)] | box.desktopFlags;
    // A defaultButton of 0 to 3 picks the default; any other value keeps MessageBoxW's own
    // default.
    if (box.defaultButton >= 0 && box.defaultButton < 4) flags |= defaults[box.defaultButton];
    // A box for the service's desktop has no owner window.
    HWND owner = (flags & (MB_SERVICE_NOTIFICATION | MB_DEFAULT_DESKTOP_ONLY)) ? nullptr : GetActiveWindow();
    NestedLoopGuard loop;
    int r = MessageBoxW(owner, W(box.text).c_str(), W(box.caption).c_str(), flags);
    // MessageBoxW returns 0 on failure, and that is reported as a cancel.
    return static_cast<MsgResult>(r == 0 ? IDCANCEL : r);
  }
  void SetApplicationTitle(StringView title) override { title_ = W(title); }

 private:
  std::wstring title_;
};

class Win32System : public ISystemInfo {
 public:
  std::optional<OsVersion> GetVersion() override {
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // GetVersionExW is deprecated, so the warning is silenced around this one call.
    if (!GetVersionExW(&vi)) return std::nullopt;
#pragma GCC diagnostic pop
    return OsVersion{vi.dwPlatformId == VER_PLATFORM_WIN32_NT, vi.dwMajorVersion, vi.dwMinorVersion,
                     vi.dwBuildNumber};
  }
  String ExecutablePath() override {
    // 32768 characters covers the longest path Windows allows; a longer result is cut off.
    std::wstring buf(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    buf.resize(n);
    return FromW(buf.c_str());
  }
  std::vector<String> Arguments() override {
    std::vector<String> out;
    int argc = 0;
    // The list starts with the program's own name, as CommandLineToArgvW splits the whole command
    // line. A failed split gives an empty list.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 0; argv && i < argc; ++i) out.push_back(FromW(argv[i]));
    if (argv) LocalFree(argv);
    return out;
  }
  uint32_t LastError() override { return ::GetLastError(); }
  void SetLastError(uint32_t code) override { ::SetLastError(code); }
  String ErrorText(uint32_t code) override {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    String text = n ? FromW(buf) : String();
    if (buf) LocalFree(buf);
    // Trailing CR, LF and spaces, such as the line break that ends system messages, are trimmed.
    // An unknown code gives an empty string.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
      text.pop_back();
    return text;
  }
  void Sleep(uint32_t ms) override { ::Sleep(ms); }
  char16_t DecimalSeparator() override {
    wchar_t buf[8] = {};
    // Only the first character of the locale's separator is used, with '.' when the query fails or
    // returns nothing.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 0 && buf[0]) return buf[0];
    return u'.';
  }
};

class Win32Shell : public IShell {
 public:
  String SpecialFolderPath(int csidl) override {
    wchar_t buf[MAX_PATH] = {};
    // The path API is tried first, then the item-id route. An empty string means neither one found
    // the folder.
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf) != S_OK) {
      LPITEMIDLIST pidl = nullptr;
      if (SHGetSpecialFolderLocation(nullptr, csidl, &pidl) != S_OK) return {};
      BOOL ok = SHGetPathFromIDListW(pidl, buf);
      CoTaskMemFree(pidl);
      if (!ok) return {};
    }
    return FromW(buf);
  }
  bool BringWindowToFront(intptr_t handle) override {
    HWND hwnd = reinterpret_cast<HWND>(handle);
    // handle is an HWND passed as an integer; a handle that no longer names a window gives false.
    if (!IsWindow(hwnd)) return false;
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    // Returns whether Windows let the window come to the foreground.
    return SetForegroundWindow(hwnd) != 0;
  }
  intptr_t Execute(StringView operation, StringView file, StringView parameters, StringView directory,
                   int showCmd) override {
    return Win32ShellExecute(operation, file, parameters, directory, showCmd);
  }
  String FindAssociatedProgram(StringView file, StringView directory) override {
    return Win32FindExecutable(file, directory);
  }
  intptr_t FindWindowByTitle(StringView title) override { return Win32FindWindow(title); }
};

class Win32FileVersion : public IFileVersion {
 public:
  FileVersionInfo Query(StringView fileName) override {
    FileVersionInfo out;
    std::wstring name = W(fileName);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    if (size == 0) return out;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(name.c_str(), 0, size, data.data())) return out;
    auto entry = [&](const wchar_t* key) -> String {
      // Only the string table under this one language and code-page block is read. A file whose
      // strings sit elsewhere gives empty fields, as does a file without version data.
      std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
      LPVOID value = nullptr;
      UINT len = 0;
      if (!VerQueryValueW(data.data(), path.c_str(), &value, &len) || !value || len == 0) return {};
      return FromW(static_cast<const wchar_t*>(value));
    };
    out.FileVersion = entry(L"FileVersion");
    out.OriginalFilename = entry(L"OriginalFilename");
    return out;
  }
};

class Win32Registry : public IRegistry {
 public:
  // Keys are written "HKEY_CURRENT_USER\Software\..." (or HKCU\...).
  std::optional<String> ReadString(StringView key, StringView name) override {
    HKEY root;
    std::wstring sub;
    if (!Split(key, root, sub)) return std::nullopt;
    DWORD type = 0, size = 0;
    std::wstring n = W(name);
    if (RegGetValueW(root, sub.c_str(), n.c_str(), RRF_RT_REG_SZ, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    // The first call yields the size in bytes, and the buffer gets one extra character so the
    // value ends terminated; 10 bytes become 6 wide characters. Only REG_SZ values are read.
    std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(root, sub.c_str(), n.c_str(), RRF_RT_REG_SZ, &type, buf.data(), &size) != ERROR_SUCCESS)
      return std::nullopt;
    return FromW(buf.c_str());
  }
  bool WriteString(StringView key, StringView name, StringView value) override {
    HKEY root;
    std::wstring sub;
    if (!Split(key, root, sub)) return false;
    HKEY h;
    // Missing keys are created along the way.
    if (RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
      return false;
    std::wstring v = W(value);
    LONG r = RegSetValueExW(h, W(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                            static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
  }
  bool DeleteValue(StringView key, StringView name) override {
    HKEY root;
    std::wstring sub;
    if (!Split(key, root, sub)) return false;
    return RegDeleteKeyValueW(root, sub.c_str(), W(name).c_str()) == ERROR_SUCCESS;
  }
  // These RegRoot-based calls pass straight through to the Win32Data functions.
  bool CreateKey(RegRoot root, StringView sub) override { return Win32CreateKey(root, sub); }
  bool DeleteKey(RegRoot root, StringView sub) override { return Win32DeleteKey(root, sub); }
  bool KeyExists(RegRoot root, StringView sub) override { return Win32KeyExists(root, sub); }
  bool ValueExists(RegRoot root, StringView sub, StringView name) override {
    return Win32ValueExists(root, sub, name);
  }
  bool ReadData(RegRoot root, StringView sub, StringView name, RegData& data) override {
    return Win32ReadData(root, sub, name, data);
  }
  bool WriteData(RegRoot root, StringView sub, StringView name, const RegData& data) override {
    return Win32WriteData(root, sub, name, data);
  }
  bool DeleteKeyValue(RegRoot root, StringView sub, StringView name) override {
    return Win32DeleteKeyValue(root, sub, name);
  }

 private:
  static bool Split(StringView key, HKEY& root, std::wstring& sub) {
    static const struct {
      const char16_t* name;
      HKEY key;
    } roots[] = {{u"HKEY_CURRENT_USER", HKEY_CURRENT_USER}, {u"HKCU", HKEY_CURRENT_USER},
                 {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {u"HKLM", HKEY_LOCAL_MACHINE},
                 {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {u"HKCR", HKEY_CLASSES_ROOT},
                 {u"HKEY_USERS", HKEY_USERS}, {u"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    // The part before the first backslash names the root, so "HKCU\Software\X" gives
    // HKEY_CURRENT_USER and "Software\X". A bare "HKCU" gives an empty subkey, and an unlisted
    // head fails. Only the first three roots have short names.
    size_t slash = key.find(u'\\');
    StringView head = key.substr(0, slash);
    for (const auto& r : roots) {
      if (SameTextAscii(head, r.name)) {
        root = r.key;
        sub = slash == StringView::npos ? std::wstring() : W(key.substr(slash + 1));
        return true;
      }
    }
    return false;
  }
};

}  // namespace

IUi& Win32MessageBoxes() {
  // One instance, made on first use and shared by every caller.
  static Win32Ui gui;
  return gui;
}

void InstallWin32Platform(bool guiMessageBoxes) {
  // Function statics give one instance of each for the program's life; calling this again only
  // reassigns the pointers.
  static HeadlessUi headless;
  static Win32System system;
  static Win32Shell shell;
  static Win32FileVersion fileVersion;
  static Win32Files files;
  static Win32Registry registry;
  PlatformServices& p = Platform();
  p.ui = guiMessageBoxes ? &Win32MessageBoxes() : &headless;
  p.system = &system;
  p.shell = &shell;
  p.fileVersion = &fileVersion;
  p.files = &files;
  p.registry = &registry;
  InstallWin32DataServices();
  // Console programs answer every dialog as cancelled; the GUI program shows them.
  p.dialogs = guiMessageBoxes ? &Win32CommonDialogs() : nullptr;
  p.pictures = &Win32PictureCodecs();
}

// Installs without a GUI: headless message boxes and no common dialogs.
void InstallDefaultPlatform() { InstallWin32Platform(false); }

}  // namespace kv
