// The common dialogs of the Dialogs family. Nothing here throws: the
// dialogs run their own message loops (each holds a NestedLoopGuard) and
// call back into this file.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "base/Guarded.h"
#include "platform/NestedLoop.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Services.h"

namespace kv {
namespace {

// The calling thread's active window, or null when it has none.
HWND Owner() { return GetActiveWindow(); }

// "Text|*.txt|All|*.*" -> "Text\0*.txt\0All\0*.*\0\0".
std::vector<wchar_t> FilterText(StringView filter) {
  std::vector<wchar_t> out;
  for (char16_t c : filter) out.push_back(c == u'|' ? L'\0' : static_cast<wchar_t>(c));
  out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

// data is the start folder's string pointer from BROWSEINFOW; TRUE tells the dialog it is a path,
// not an item list.
int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM, LPARAM data) noexcept {
  return Guarded("folder dialog", [&] {
    if (message == BFFM_INITIALIZED && data != 0) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
  });
}

class Win32Dialogs : public IDialogs {
 public:
  bool FileDialog(bool save, StringView filter, StringView defaultExt, String& fileName) override {
    // The initial name is copied only when shorter than the buffer, so a terminator remains; a
    // longer one starts the dialog empty.
    std::vector<wchar_t> buffer(32768, L'\0');
    std::wstring initial = W(fileName);
    if (initial.size() < buffer.size()) std::copy(initial.begin(), initial.end(), buffer.begin());
    std::vector<wchar_t> filters = FilterText(filter);
    std::wstring ext = W(defaultExt);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner();
    ofn.lpstrFilter = filter.empty() ? nullptr : filters.data();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    // Saving asks before overwriting; opening accepts only an existing file.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL ok = FALSE;
    {
      NestedLoopGuard loop;
      ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    }
    if (!ok) return false;
    fileName = FromW(buffer.data());
    return true;
  }

  bool ColorDialog(int32_t& color) override {
    // Static, so the custom colours persist across calls for the process's lifetime.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Owner();
    // Only the low 24 bits form the COLORREF colour.
    cc.rgbResult = static_cast<COLORREF>(color) & 0xFFFFFF;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    NestedLoopGuard loop;
    if (!ChooseColorW(&cc)) return false;
    color = static_cast<int32_t>(cc.rgbResult);
    return true;
  }

  bool FontDialog(FontChoice& font) override {
    LOGFONTW lf = {};
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    // Points to a negative character height in pixels: 10 points at 96 dpi gives -MulDiv(10, 96,
    // 72) = -13.
    lf.lfHeight = -MulDiv(font.size, dpi, 72);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strikeout.
    lf.lfWeight = (font.style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.style & 2) ? TRUE : FALSE;
    lf.lfUnderline = (font.style & 4) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.style & 8) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wstring face = W(font.name);
    // Truncates the face name to LF_FACESIZE - 1 characters.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    CHOOSEFONTW cf = {};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = Owner();
    cf.lpLogFont = &lf;
    cf.rgbColors = static_cast<COLORREF>(font.color) & 0xFFFFFF;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    NestedLoopGuard loop;
    if (!ChooseFontW(&cf)) return false;
    font.name = FromW(lf.lfFaceName);
    font.color = static_cast<int32_t>(cf.rgbColors);
    // iPointSize is in tenths of a point: 105 gives 10; 0 keeps the previous size.
    font.size = cf.iPointSize > 0 ? cf.iPointSize / 10 : font.size;
    // Any weight from FW_BOLD up counts as bold.
    font.style = static_cast<uint8_t>((lf.lfWeight >= FW_BOLD ? 1 : 0) | (lf.lfItalic ? 2 : 0) |
                                      (lf.lfUnderline ? 4 : 0) | (lf.lfStrikeOut ? 8 : 0));
    return true;
  }

  bool SelectFolder(String& folder, StringView title) override {
    std::wstring start = W(folder);
    const std::wstring heading = W(title);
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW bi = {};
    bi.hwndOwner = Owner();
    bi.pszDisplayName = display;
    bi.lpszTitle = heading.empty() ? nullptr : heading.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    bi.lpfn = BrowseCallback;
    // start outlives the dialog, so the pointer stays valid for the callback.
    bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    // The new dialog style needs an apartment-threaded COM; only a successful initialization is
    // balanced by CoUninitialize.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST pidl = nullptr;
    {
      NestedLoopGuard loop;
      pidl = SHBrowseForFolderW(&bi);
    }
    bool ok = false;
    if (pidl) {
      wchar_t path[MAX_PATH] = {};
      // An item outside the file system has no path: the result is false and folder is left
      // unchanged.
      if (SHGetPathFromIDListW(pidl, path)) {
        folder = FromW(path);
        ok = true;
      }
      CoTaskMemFree(pidl);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return ok;
  }
};

}  // namespace

IDialogs& Win32CommonDialogs() {
  static Win32Dialogs dialogs;
  return dialogs;
}

}  // namespace kv
