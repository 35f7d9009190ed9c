// Helpers of the tests that answer real dialogs from a helper thread, as a
// user would: find the dialog a thread opened.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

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

// Keeps a picture of window as the screen shows it (Xvfb under Wine) in
// the build folder as NAME.bmp, for people to look at; a capture that
// fails keeps nothing.
inline void KeepScreenshot(HWND window, const char* name) {
  Sleep(300);  // let it finish painting
  RECT r{};
  if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up, as a .bmp file stores it
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    copied = BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != FALSE;
    GdiFlush();
    SelectObject(mem, old);
  }
  if (copied) {
    const DWORD size = static_cast<DWORD>(w) * static_cast<DWORD>(h) * 4;
    // The screen leaves the fourth byte 0, which viewers read as clear.
    for (DWORD i = 3; i < size; i += 4) static_cast<unsigned char*>(bits)[i] = 0xFF;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof bi.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    bi.bmiHeader.biSizeImage = size;
    const std::string path = std::string(KV_BINARY_DIR) + "/" + name + ".bmp";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(&file, sizeof file, 1, f);
      std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
      std::fwrite(bits, size, 1, f);
      std::fclose(f);
    }
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

}  // namespace kv::test
