// Helpers of the tests that answer real dialogs from a helper thread, as a
// user would: find the dialog a thread opened.
#pragma once
#include <windows.h>

namespace kv::test {

struct FoundDialog {
  DWORD thread;
  HWND dialog = nullptr;
};

// EnumThreadWindows callback: the first visible dialog (class #32770).
inline BOOL CALLBACK FindDialog(HWND hwnd, LPARAM data) {
  auto* f = reinterpret_cast<FoundDialog*>(data);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0) {
    f->dialog = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Waits (up to 20 s) for a dialog of the given thread; nullptr when none came.
inline HWND WaitForDialog(DWORD thread) {
  for (int i = 0; i < 400; ++i) {
    FoundDialog f{thread};
    EnumThreadWindows(thread, FindDialog, reinterpret_cast<LPARAM>(&f));
    if (f.dialog) return f.dialog;
    Sleep(50);
  }
  return nullptr;
}

}  // namespace kv::test
