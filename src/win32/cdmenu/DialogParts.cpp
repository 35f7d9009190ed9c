/*
 * Provides the window pieces of the CD menu dialogs. CreateFrame sizes and centres a fixed
 * top-level window, HandleMessage routes its messages, AddChild makes visible child controls in
 * the default GUI font, and WindowText reads a control's text.
 */
#include "win32/cdmenu/DialogParts.h"

namespace kv::cdmenu::win {

bool DialogFrame::CreateFrame(const std::wstring& caption, int clientWidth, int clientHeight) {
  // Not clipping its children: the group box leaves its inside to the dialog.
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT r{0, 0, clientWidth, clientHeight};
  // Widens the client rectangle by the caption and border, so clientWidth and clientHeight are the
  // usable inside.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  return Create(exStyle, caption.c_str(), style, x, y, w, h, nullptr);
}

LRESULT DialogFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // OnMessage sees every message first; when it answers true its result is returned and nothing
  // else runs.
  if (OnMessage && OnMessage(message, wParam, lParam, result)) return result;
  if (message == WM_CLOSE) {
    if (OnClose) OnClose();
    // WM_CLOSE is answered here and never passed to the base class. The close box only calls
    // OnClose, and the window stays until its owner closes it.
    return 0;
  }
  // Labels, check boxes, group boxes and read-only edits on the dialog's face.
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return ui::Container::HandleMessage(message, wParam, lParam);
}

std::shared_ptr<ui::Control> AddChild(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style,
                                      DWORD exStyle, int x, int y, int w, int h) {
  auto c = std::make_shared<ui::Control>();
  c->CreateControl(cls, exStyle, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent);
  // Buttons report their click through their own notification.
  c->ClickOnRelease = false;
  SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return c;
}

std::wstring WindowText(HWND hwnd) {
  // The buffer has room for the terminator; it is cut to the count actually copied, so an empty
  // control gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace kv::cdmenu::win
