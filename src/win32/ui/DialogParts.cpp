/*
 * Builds and runs the frame of our dialogs. CreateFrame sizes and centres the top-level window.
 * Add and On create child controls and bind their notifications to Notify handlers that the frame
 * owns. HandleMessage routes the close box and the colour requests of static and button controls.
 * Close undoes On: it detaches every handler before the window is destroyed.
 */
#include "win32/ui/DialogParts.h"

namespace kv::ui {

bool DialogFrame::CreateFrame(const std::wstring& caption, int clientWidth, int clientHeight, DWORD extraStyle) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | extraStyle;
  constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT r{0, 0, clientWidth, clientHeight};
  // Grows the client rectangle by the caption and borders of this style, so the client area comes
  // out exactly the size asked for.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centres on the primary screen: a 400-pixel-wide window on a 1920-pixel screen gets x = (1920 -
  // 400) / 2 = 760.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  return Create(exStyle, caption.c_str(), style, x, y, w, h, nullptr);
}

std::shared_ptr<Control> DialogFrame::Add(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y,
                                          int w, int h, DWORD exStyle) {
  auto c = std::make_shared<Control>();
  c->CreateControl(cls, exStyle, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, Handle());
  c->ClickOnRelease = false;
  SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  controls_.push_back(c);
  return c;
}

void DialogFrame::On(Control& control, WORD code, std::function<void()> call, Notify::Role role) {
  handlers_.push_back(std::make_unique<Notify>(code, std::move(call), role));
  control.Input = handlers_.back().get();
}

void DialogFrame::Show(HWND focus) {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  if (focus) SetFocus(focus);
}

void DialogFrame::Close() {
  OnClose = nullptr;
  OnMessage = nullptr;
  // The handlers are cut off before the alive check, so a second Close, or one after the window is
  // already gone, still leaves no handler in place.
  for (auto& c : controls_) c->Input = nullptr;
  if (!IsAlive()) return;
  ShowWindow(Handle(), SW_HIDE);
  Destroy();
}

LRESULT DialogFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnMessage && OnMessage(message, wParam, lParam, result)) return result;
  if (message == WM_CLOSE) {
    if (OnClose) OnClose();
    // The close box never destroys the window by itself; the window stays unless OnClose closes
    // it.
    return 0;
  }
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // A system colour brush, so nothing here owns or deletes it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return Container::HandleMessage(message, wParam, lParam);
}

}  // namespace kv::ui
