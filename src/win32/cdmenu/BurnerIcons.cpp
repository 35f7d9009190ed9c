#include "win32/cdmenu/BurnerIcons.h"

#include <shellapi.h>

namespace kv::cdmenu::win {
namespace {

// The shell's small icon of a folder or of a file without a type; the
// caller destroys it.
HICON ShellIcon(DWORD attributes) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(L"item", attributes, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
    return nullptr;
  return info.hIcon;
}

// A system icon (information, error) at 16 x 16; a copy the caller destroys.
HICON SystemIcon(LPCWSTR id) {
  HICON shared = static_cast<HICON>(LoadImageW(nullptr, id, IMAGE_ICON, 16, 16, LR_SHARED));
  return shared ? CopyIcon(shared) : nullptr;
}

// A transparent 16 x 16 cell, with a green check mark when mark is set.
void AddDrawnCell(HIMAGELIST list, bool mark) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF key = RGB(255, 0, 255);
  HBRUSH back = CreateSolidBrush(key);
  RECT all{0, 0, 16, 16};
  FillRect(dc, &all, back);
  DeleteObject(back);
  if (mark) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 150, 40));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    POINT check[] = {{3, 8}, {6, 11}, {13, 4}};
    Polyline(dc, check, 3);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  ImageList_AddMasked(list, bitmap, key);
  DeleteObject(bitmap);
}

}  // namespace

HIMAGELIST LogImageList() {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 0);
  if (!list) return nullptr;
  HICON icons[] = {ShellIcon(FILE_ATTRIBUTE_DIRECTORY), ShellIcon(FILE_ATTRIBUTE_NORMAL), SystemIcon(IDI_INFORMATION),
                   SystemIcon(IDI_ERROR)};
  for (HICON icon : icons) {
    // A missing system icon keeps its place as an empty cell.
    if (!icon || ImageList_AddIcon(list, icon) < 0) AddDrawnCell(list, false);
    if (icon) DestroyIcon(icon);
  }
  AddDrawnCell(list, true);
  return list;
}

HICON SmallDriveIcon() {
  SHSTOCKICONINFO info{};
  info.cbSize = sizeof info;
  if (SUCCEEDED(SHGetStockIconInfo(SIID_DRIVECD, SHGSI_ICON | SHGSI_SMALLICON, &info)) && info.hIcon) return info.hIcon;
  // Where the stock icon is missing: the optical drive of the shell's icons.
  HICON small = nullptr;
  ExtractIconExW(L"shell32.dll", 11, nullptr, &small, 1);
  return small;
}

}  // namespace kv::cdmenu::win
