// kvprobe: a console tool for the black-box tests. It finds the top-level
// windows of programs running on the same desktop, reads them and answers
// them, the way a user would:
//   kvprobe next [--press TEXT] [--timeout MS]
//       waits for a dialog or message box, prints "caption|text", presses the
//       button TEXT (default: the first button) and waits until it is gone
//   kvprobe window CAPTION [--timeout MS] [--poll MS]
//       waits for a visible top-level window with that caption
//   kvprobe close CAPTION [--timeout MS]
//       asks the window with that caption to close and waits until it is gone
//   kvprobe quiet MS
//       fails when a dialog or message box appears within MS milliseconds
//   kvprobe version FILE
//       prints the FileVersion and OriginalFilename of FILE ("040904E4")
//   kvprobe login CAPTION USER PASSWORD [--timeout MS]
//       fills the two edits of the login window CAPTION and presses its
//       first button (OK)
//   kvprobe controls CAPTION
//       prints each descendant window of CAPTION, depth first, as
//       "class|text|left,top,width,height|extra" (bounds in the parent's
//       client area; extra: check state of buttons, "count/selection" of
//       list and combo boxes)
//   kvprobe click CAPTION TEXT
//       clicks the button whose text (without "&") is TEXT in CAPTION
//   kvprobe menu CAPTION PATH
//       chooses the menu item PATH ("File/Say", captions without "&")
//   kvprobe keys CAPTION KEY...
//       brings CAPTION to the front and types the keys as a user would
//       ("alt+f", "s", "enter", "tab", "shift+tab", "esc"): a menu is
//       opened by its hot key (menus cannot be read from another process
//       under Wine)
//   kvprobe screen
//       prints the work area as "left,top,right,bottom"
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

DWORD g_pollMs = 50;  // --poll: how often a wait looks again

HWND WaitFor(const wchar_t* caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Search s{caption, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(g_pollMs);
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

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  for (HWND c : Children(root)) {
    out.push_back(c);
    for (HWND d : Descendants(c)) out.push_back(d);
  }
  return out;
}

// Presses a button the way the dialog manager does: its parent hears
// BN_CLICKED.
void PressButton(HWND button) {
  PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

HWND FindButton(HWND root, const std::wstring& text) {
  for (HWND c : Descendants(root))
    if (_wcsicmp(ClassOf(c).c_str(), L"Button") == 0 && WithoutAmpersand(Text(c)) == text && IsWindowVisible(c))
      return c;
  return nullptr;
}

int Login(HWND w, const std::wstring& user, const std::wstring& password) {
  Sleep(100);
  std::vector<HWND> edits;
  HWND ok = nullptr;
  for (HWND c : Descendants(w)) {
    std::wstring cls = ClassOf(c);
    if (_wcsicmp(cls.c_str(), L"Edit") == 0) edits.push_back(c);
    if (!ok && _wcsicmp(cls.c_str(), L"Button") == 0) ok = c;
  }
  if (edits.size() < 2 || !ok) {
    Print(L"kvprobe: no login edits or button");
    return 1;
  }
  SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(user.c_str()));
  SendMessageW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
  PressButton(ok);
  return 0;
}

int Controls(HWND w) {
  for (HWND c : Descendants(w)) {
    RECT r{};
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, GetParent(c), reinterpret_cast<POINT*>(&r), 2);
    std::wstring cls = ClassOf(c), extra;
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
      extra = std::to_wstring(SendMessageW(c, BM_GETCHECK, 0, 0));
    } else if (_wcsicmp(cls.c_str(), L"ListBox") == 0) {
      extra = std::to_wstring(SendMessageW(c, LB_GETCOUNT, 0, 0)) + L"/" +
              std::to_wstring(SendMessageW(c, LB_GETCURSEL, 0, 0));
    } else if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) {
      extra = std::to_wstring(SendMessageW(c, CB_GETCOUNT, 0, 0)) + L"/" +
              std::to_wstring(SendMessageW(c, CB_GETCURSEL, 0, 0));
    }
    if (!IsWindowVisible(c)) extra += L" hidden";
    Print(cls + L"|" + Text(c) + L"|" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
          std::to_wstring(r.right - r.left) + L"," + std::to_wstring(r.bottom - r.top) + L"|" + extra);
  }
  return 0;
}

int Menu(HWND w, const std::wstring& path) {
  HMENU menu = GetMenu(w);
  size_t start = 0;
  while (menu) {
    size_t slash = path.find(L'/', start);
    std::wstring part = path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
    int n = GetMenuItemCount(menu), found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
      wchar_t buf[256] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), buf, 256, MF_BYPOSITION);
      std::wstring caption = WithoutAmpersand(buf);
      if (size_t tab = caption.find(L'\t'); tab != std::wstring::npos) caption.resize(tab);
      if (caption == part) found = i;
    }
    if (found < 0) break;
    if (slash == std::wstring::npos) {
      PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, found), 0), 0);
      return 0;
    }
    menu = GetSubMenu(menu, found);
    start = slash + 1;
  }
  Print(L"kvprobe: no menu item " + path);
  return 1;
}

void KeyEvent(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
  Sleep(30);
}

int Keys(HWND w, const std::vector<std::wstring>& keys) {
  SetForegroundWindow(w);
  Sleep(200);
  for (const std::wstring& k : keys) {
    std::wstring key = k;
    WORD modifier = 0;
    for (auto [prefix, vk] : {std::pair<const wchar_t*, WORD>{L"alt+", VK_MENU}, {L"shift+", VK_SHIFT},
                              {L"ctrl+", VK_CONTROL}}) {
      size_t n = wcslen(prefix);
      if (key.size() > n && _wcsnicmp(key.c_str(), prefix, n) == 0) {
        modifier = vk;
        key = key.substr(n);
      }
    }
    WORD vk = 0;
    if (_wcsicmp(key.c_str(), L"enter") == 0) vk = VK_RETURN;
    else if (_wcsicmp(key.c_str(), L"tab") == 0) vk = VK_TAB;
    else if (_wcsicmp(key.c_str(), L"esc") == 0) vk = VK_ESCAPE;
    else if (key.size() == 1) vk = static_cast<WORD>(towupper(key[0]));
    if (vk == 0) {
      Print(L"kvprobe: unknown key " + k);
      return 1;
    }
    if (modifier) KeyEvent(modifier, false);
    KeyEvent(vk, false);
    KeyEvent(vk, true);
    if (modifier) KeyEvent(modifier, true);
    Sleep(150);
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
  std::vector<std::wstring> operands;
  DWORD timeout = 10000;
  for (int i = 2; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--press" && i + 1 < argc) {
      press = argv[++i];
    } else if (a == L"--poll" && i + 1 < argc) {
      g_pollMs = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (a == L"--timeout" && i + 1 < argc) {
      timeout = static_cast<DWORD>(_wtoi(argv[++i]));
    } else {
      operand = a;
      operands.push_back(a);
    }
  }
  if (command == L"next") return Next(press, timeout);
  if (command == L"quiet") return Quiet(static_cast<DWORD>(_wtoi(operand.c_str())));
  if (command == L"version") return Version(operand);
  if (command == L"screen") {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    Print(std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
          std::to_wstring(r.bottom));
    return 0;
  }
  if (command == L"login" || command == L"controls" || command == L"click" || command == L"menu" ||
      command == L"keys") {
    size_t needed = command == L"login" ? 3 : command == L"controls" ? 1 : 2;
    if (operands.size() < needed) {
      Print(L"kvprobe: " + command + L" needs " + std::to_wstring(needed) + L" operands");
      return 1;
    }
    HWND w = WaitFor(operands[0].c_str(), timeout);
    if (!w) {
      Print(L"kvprobe: no window " + operands[0]);
      return 2;
    }
    if (command == L"login") return Login(w, operands[1], operands[2]);
    if (command == L"controls") return Controls(w);
    if (command == L"menu") return Menu(w, operands[1]);
    if (command == L"keys") return Keys(w, std::vector<std::wstring>(operands.begin() + 1, operands.end()));
    HWND b = FindButton(w, operands[1]);
    if (!b) {
      Print(L"kvprobe: no button " + operands[1]);
      return 1;
    }
    PressButton(b);
    return 0;
  }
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
