// kvprobe: a console tool for the black-box tests. It finds the top-level
// windows of programs running on the same desktop, reads them and answers
// them, the way a user would:
//   kvprobe next [--press TEXT] [--timeout MS]
//       waits for a dialog or message box, prints "caption|text", presses the
//       button TEXT (default: the first button) and waits until it is gone
//   kvprobe window CAPTION [--timeout MS]
//       waits for a visible top-level window with that caption
//   kvprobe close CAPTION [--timeout MS]
//       asks the window with that caption to close and waits until it is gone
//   kvprobe quiet MS
//       fails when a dialog or message box appears within MS milliseconds
//   kvprobe version FILE
//       prints the FileVersion and OriginalFilename of FILE ("040904E4")
// Exit codes: 0 done, 2 timed out, 1 anything else.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void Print(const std::wstring& line) {
  std::string s = Utf8(line) + "\n";
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

std::wstring Text(HWND hwnd) {
  // WM_GETTEXT works across processes; GetWindowText does not for controls.
  LRESULT n = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  n = SendMessageW(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

std::wstring WithoutAmpersand(std::wstring s) {
  std::wstring out;
  for (wchar_t c : s)
    if (c != L'&') out += c;
  return out;
}

struct Search {
  const wchar_t* caption;  // nullptr: any dialog box
  HWND found;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(hwnd)) return TRUE;
  if (s->caption ? Text(hwnd) == s->caption : ClassOf(hwnd) == L"#32770") {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND WaitFor(const wchar_t* caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Search s{caption, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

bool WaitGone(HWND hwnd, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(25);
  }
  return true;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

int Next(const std::wstring& press, DWORD timeout) {
  HWND box = WaitFor(nullptr, timeout);
  if (!box) {
    Print(L"kvprobe: no dialog appeared");
    return 2;
  }
  Sleep(100);  // let the box finish building its controls
  std::wstring texts;
  HWND button = nullptr;
  for (HWND c : Children(box)) {
    std::wstring cls = ClassOf(c);
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
      if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
      std::wstring t = Text(c);
      if (t.empty()) continue;
      if (!texts.empty()) texts += L"|";
      texts += t;
    } else if (_wcsicmp(cls.c_str(), L"Button") == 0) {
      if (!button && (press.empty() || WithoutAmpersand(Text(c)) == press)) button = c;
    }
  }
  Print(Text(box) + L"|" + texts);
  if (!button) {
    Print(L"kvprobe: no button " + press);
    return 1;
  }
  int id = GetDlgCtrlID(button);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  if (!WaitGone(box, timeout)) {
    Print(L"kvprobe: the dialog stayed");
    return 1;
  }
  return 0;
}

int Quiet(DWORD ms) {
  HWND box = WaitFor(nullptr, ms);
  if (!box) return 0;
  Print(L"kvprobe: unexpected dialog " + Text(box));
  return 1;
}

int Version(const std::wstring& file) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0) {
    Print(L"kvprobe: no version information");
    return 1;
  }
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return 1;
  for (const wchar_t* key : {L"FileVersion", L"OriginalFilename"}) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
    LPVOID value = nullptr;
    UINT len = 0;
    std::wstring v;
    if (VerQueryValueW(data.data(), path.c_str(), &value, &len) && value && len)
      v = static_cast<const wchar_t*>(value);
    Print(std::wstring(key) + L"=" + v);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    Print(L"usage: kvprobe next|window|close|quiet|version ...");
    return 1;
  }
  std::wstring command = argv[1];
  std::wstring press, operand;
  DWORD timeout = 10000;
  for (int i = 2; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--press" && i + 1 < argc) {
      press = argv[++i];
    } else if (a == L"--timeout" && i + 1 < argc) {
      timeout = static_cast<DWORD>(_wtoi(argv[++i]));
    } else {
      operand = a;
    }
  }
  if (command == L"next") return Next(press, timeout);
  if (command == L"quiet") return Quiet(static_cast<DWORD>(_wtoi(operand.c_str())));
  if (command == L"version") return Version(operand);
  if (command == L"window" || command == L"close") {
    HWND w = WaitFor(operand.c_str(), timeout);
    if (!w) {
      Print(L"kvprobe: no window " + operand);
      return 2;
    }
    Print(ClassOf(w) + L"|" + Text(w));
    if (command == L"window") return 0;
    PostMessageW(w, WM_CLOSE, 0, 0);
    return WaitGone(w, timeout) ? 0 : 1;
  }
  Print(L"kvprobe: unknown command " + command);
  return 1;
}
