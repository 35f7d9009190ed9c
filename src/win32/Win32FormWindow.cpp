/*
 * Puts a runtime form on screen as a Win32 top-level window. Win32FormWindow owns three windows:
 * the frame, which routes close, size, menu and key messages back to the form; a host container
 * filling the client area above the status bar, into which the page panel's view is reparented;
 * and a status bar that stays hidden until panels are given. Setters store the wanted style,
 * opacity or state and reapply it to the frame. Timers and delayed calls run through ui timers
 * that hold a pointer to the form, and the destructor stops them before the frame goes away.
 */
#include "win32/Win32FormWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "components/FormModel.h"
#include "player/ZephraForm.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/MessageLoop.h"
#include "win32/ui/Picture.h"
#include "win32/ui/Timers.h"
#include "win32/views/ObjectView.h"

namespace kv {
namespace {

TFormRect FromRect(const RECT& r) { return TFormRect{r.left, r.top, r.right, r.bottom}; }

// A control of ours that reports input to a view: its keys reach the form
// through the view.
bool IsViewControl(HWND hwnd) {
  auto* c = dynamic_cast<ui::Control*>(ui::Window::Owning(hwnd));
  return c && c->Input;
}

}  // namespace

// The top-level window: its messages go to the form.
class Win32FormWindow::FrameWindow : public ui::Window {
 public:
  // Holds a reference to its owner. After Forget, Owner returns null and every hook falls back to
  // default handling, so messages that arrive while the owner is being destroyed never reach it.
  explicit FrameWindow(Win32FormWindow& owner) : owner_(owner) {}
  Win32FormWindow* Owner() { return alive_ ? &owner_ : nullptr; }
  void Forget() { alive_ = false; }

  bool PreviewKey(const MSG& msg) override {
    if (!alive_) return false;
    // Key downs are offered to the menu shortcuts, and the return tells whether one took the key.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) return owner_.ShortCut(msg);
    // Key ups from view controls are left to the view; any other key up in the frame is reported
    // to the form here.
    if (msg.message == WM_KEYUP && !IsViewControl(msg.hwnd)) owner_.form_.FormKeyUp(static_cast<uint16_t>(msg.wParam));
    return false;
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (!alive_) return DefProc(message, wParam, lParam);
    switch (message) {
      case WM_CLOSE:
        // The form decides: close query, close actions, then Close().
        owner_.form_.Close();
        // Returning 0 instead of calling DefProc keeps Windows from destroying the frame, so the
        // form decides whether it goes.
        return 0;
      case WM_SIZE:
        owner_.Layout();
        break;
      case WM_COMMAND:
        // Only menu clicks arrive with no control handle and notification code 0. Accelerator
        // commands (code 1) and control notifications fall through to DefProc.
        if (lParam == 0 && HIWORD(wParam) == 0) {
          owner_.MenuCommand(LOWORD(wParam));
          return 0;
        }
        break;
      case WM_KEYUP:
        // Key ups that reach the frame itself, when it has the focus.
        owner_.form_.FormKeyUp(static_cast<uint16_t>(wParam));
        return 0;
      case WM_ERASEBKGND:
        // A nonzero result tells Windows the background is already erased, so the frame paints
        // none behind its children.
        return 1;
      default:
        break;
    }
    return DefProc(message, wParam, lParam);
  }

 private:
  Win32FormWindow& owner_;
  bool alive_ = true;
};

Win32FormWindow::Win32FormWindow(TZephraForm& form) : form_(form) {
  // The frame is 696 by 480 pixels at a position Windows chooses. WS_EX_CONTROLPARENT lets tab
  // navigation reach into its child containers.
  frame_ = std::make_shared<FrameWindow>(*this);
  frame_->Create(WS_EX_CONTROLPARENT, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                 696, 480, nullptr);
  // The client area: no border, no scrolling of its own.
  host_ = std::make_shared<ui::Container>();
  // The host starts with zero size; the Layout call at the end gives it the client area.
  host_->Create(WS_EX_CONTROLPARENT, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                frame_->Handle());
  status_ = std::make_shared<ui::Control>();
  // Created without WS_VISIBLE; SetStatusBar shows it once there are panels.
  static_cast<ui::Control&>(*status_).CreateControl(STATUSCLASSNAMEW, 0, L"", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0,
                                                    0, frame_->Handle());
  // The executable's MAINICON resource, if present, becomes the default for both icon sizes, and
  // SetIcon falls back to it too.
  if (HICON app = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")) {
    SendMessageW(frame_->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(app));
    SendMessageW(frame_->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app));
  }
  Layout();
}

Win32FormWindow::~Win32FormWindow() {
  // Timers and pending calls are stopped first, so none can call into the form after this point.
  for (auto& [id, timer] : timers_) ui::StopTimer(timer);
  for (uint32_t call : calls_) ui::StopTimer(call);
  // Ends a running ShowModal loop, whose shared flag outlives this object.
  if (modalDone_) *modalDone_ = true;
  frame_->Forget();
  if (frame_->Handle()) {
    // Detaching the bar keeps DestroyWindow from destroying the menu along with the window.
    SetMenu(frame_->Handle(), nullptr);
    frame_->Destroy();
  }
  // Only icons made by SetIcon are stored here, so the MAINICON resource is never destroyed.
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

HWND Win32FormWindow::Frame() const { return frame_->Handle(); }
HWND Win32FormWindow::StatusBar() const { return status_->Handle(); }

// ---- appearance ----

void Win32FormWindow::SetCaption(StringView caption) { SetWindowTextW(Frame(), W(caption).c_str()); }

void Win32FormWindow::SetBorderIcons(uint8_t icons) {
  borderIcons_ = icons;
  ApplyStyles();
}

void Win32FormWindow::SetBorderStyle(uint8_t style) {
  borderStyle_ = style;
  ApplyStyles();
}

void Win32FormWindow::SetFormStyle(uint8_t style) {
  formStyle_ = style;
  // Only topmost is applied here; any style other than fsStayOnTop makes the frame non-topmost.
  SetWindowPos(Frame(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32FormWindow::ApplyStyles() {
  HWND h = Frame();
  // With no frame handle, the values are only stored.
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  // All frame bits are cleared and rebuilt from borderStyle_ and borderIcons_, so the result does
  // not depend on earlier calls.
  style &= ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_POPUP | WS_DLGFRAME | WS_BORDER);
  ex &= ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP);
  bool sizeable = borderStyle_ == fbsSizeable || borderStyle_ == fbsSizeToolWin;
  if (borderStyle_ == fbsNone) {
    style |= WS_POPUP;
  } else {
    style |= WS_CAPTION | (sizeable ? WS_THICKFRAME : 0);
    if (borderStyle_ == fbsDialog) ex |= WS_EX_DLGMODALFRAME;
    if (borderStyle_ == fbsToolWindow || borderStyle_ == fbsSizeToolWin) ex |= WS_EX_TOOLWINDOW;
    if (borderIcons_ & biSystemMenu) {
      style |= WS_SYSMENU;
      // Dialogs and tool windows carry no minimize or maximize box.
      if (borderStyle_ != fbsDialog && borderStyle_ != fbsToolWindow && borderStyle_ != fbsSizeToolWin) {
        if (borderIcons_ & biMinimize) style |= WS_MINIMIZEBOX;
        if (borderIcons_ & biMaximize) style |= WS_MAXIMIZEBOX;
      }
      // Help shows only without minimize and maximize boxes. A dialog with system menu and help
      // gets a context-help button, but a sizeable form with minimize set gets none.
      if ((borderIcons_ & biHelp) && !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) ex |= WS_EX_CONTEXTHELP;
    }
  }
  SetWindowLongPtrW(h, GWL_STYLE, style);
  SetWindowLongPtrW(h, GWL_EXSTYLE, ex);
  // SWP_FRAMECHANGED makes Windows recompute the non-client area so that the new styles take
  // effect.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32FormWindow::SetTransparentColor(bool on, int32_t color) {
  transparent_ = on;
  transparentColor_ = color;
  ApplyLayered();
}

void Win32FormWindow::SetIcon(const TPicture& icon) {
  HWND h = Frame();
  HICON big = ui::PictureIcon(icon, GetSystemMetrics(SM_CXICON));
  HICON small = ui::PictureIcon(icon, GetSystemMetrics(SM_CXSMICON));
  // Both sizes are needed. If either conversion fails, both are dropped and the app icon is used
  // instead.
  if (!big || !small) {
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
    big = small = nullptr;
  }
  HICON app = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big ? big : app));
  SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : app));
  // The old icons are destroyed only after WM_SETICON has replaced them on the window.
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  icon_ = big;
  smallIcon_ = small;
}

void Win32FormWindow::SetEnabled(bool enabled) { EnableWindow(Frame(), enabled ? TRUE : FALSE); }

// ---- placement ----

TFormRect Win32FormWindow::Bounds() const {
  RECT r{};
  GetWindowRect(Frame(), &r);
  return FromRect(r);
}

void Win32FormWindow::SetBounds(const TFormRect& b) {
  HWND h = Frame();
  // A maximized or minimized window keeps its state. Only its restored rectangle moves, and it is
  // used once the window is restored.
  if (IsZoomed(h) || IsIconic(h)) {
    // Placing applies to the restored window.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(h, &wp);
    wp.rcNormalPosition = RECT{b.Left, b.Top, b.Right, b.Bottom};
    SetWindowPlacement(h, &wp);
    return;
  }
  SetWindowPos(h, nullptr, b.Left, b.Top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

uint8_t Win32FormWindow::WindowState() const {
  HWND h = Frame();
  // While the frame is hidden, the stored state_ is answered, which is the one Show will apply.
  if (!IsWindowVisible(h)) return state_;
  return IsIconic(h) ? wsMinimized : IsZoomed(h) ? wsMaximized : wsNormal;
}

void Win32FormWindow::SetWindowState(uint8_t state) {
  state_ = state;
  HWND h = Frame();
  // A hidden window only records the state; Show applies it later.
  if (!IsWindowVisible(h)) return;
  ShowWindow(h, state == wsMaximized ? SW_MAXIMIZE : state == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

TFormRect Win32FormWindow::ScreenRect() const {
  // The primary monitor only, starting at the origin.
  return TFormRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TFormRect Win32FormWindow::WorkAreaRect() const {
  RECT r{};
  // The primary monitor's area without taskbars, or the full screen if the query fails.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return ScreenRect();
  return FromRect(r);
}

TFormRect Win32FormWindow::DesktopRect() const {
  // The virtual screen spanning all monitors. Its origin can be negative: a 1920-wide monitor left
  // of the primary gives Left -1920.
  int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return TFormRect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// ---- opacity ----

void Win32FormWindow::ApplyLayered() {
  HWND h = Frame();
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  bool want = layered_ || transparent_;
  // With neither alpha blending nor a colour key, the layered style is removed and no attributes
  // are set.
  if (!want) {
    if (ex & WS_EX_LAYERED) SetWindowLongPtrW(h, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    return;
  }
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  DWORD flags = (layered_ ? LWA_ALPHA : 0) | (transparent_ ? LWA_COLORKEY : 0);
  // With only the colour key, alpha stays 255, so the window is opaque outside the key colour; the
  // two flags may also combine.
  SetLayeredWindowAttributes(h, ui::ToColorRef(transparentColor_, 0), layered_ ? alpha_ : 255, flags);
}

void Win32FormWindow::SetAlphaBlend(bool on) {
  layered_ = on;
  ApplyLayered();
}

void Win32FormWindow::SetAlphaValue(uint8_t value) {
  alpha_ = value;
  ApplyLayered();
}

void Win32FormWindow::FadeDelay(uint32_t ms) {
  // Pending paints are finished before the thread sleeps, because no messages are handled during
  // Sleep.
  RedrawWindow(Frame(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(ms);
}

// ---- menu and status bar ----

void Win32FormWindow::SetMainMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items) {
  // Only a pointer is kept, so items must stay alive while this window may rebuild the menu from
  // them.
  menuItems_ = &items;
  HMENU old = GetMenu(Frame());
  HMENU bar = menu_.Build(items, false);
  SetMenu(Frame(), bar);
  // The previous bar is destroyed only after the new one is attached.
  if (old) DestroyMenu(old);
  DrawMenuBar(Frame());
}

void Win32FormWindow::UpdateMenuItem(const TMenuItemData&) {
  // Any change rebuilds the whole bar from the items given to SetMainMenu; before that call,
  // nothing happens.
  if (menuItems_) SetMainMenu(*menuItems_);
}

void Win32FormWindow::MenuCommand(UINT id) {
  if (TMenuItemData* item = menu_.ItemOf(id)) form_.MenuItemClick(*item);
}

bool Win32FormWindow::ShortCut(const MSG& msg) {
  WORD vk = static_cast<WORD>(msg.wParam);
  // A bare modifier press can't be a shortcut. GetKeyState below zero means the key is down.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
  TMenuItemData* item = menu_.ItemOfShortCut(vk, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                                             GetKeyState(VK_MENU) < 0);
  if (!item) return false;
  form_.MenuItemClick(*item);
  return true;
}

void Win32FormWindow::SetStatusBar(int32_t height, const TFont& font, const std::vector<TStatusPanelData>& panels) {
  HWND sb = StatusBar();
  panels_ = panels;
  SendMessageW(sb, WM_SETFONT, reinterpret_cast<WPARAM>(ui::FontOf(font)), FALSE);
  SendMessageW(sb, SB_SETMINHEIGHT, static_cast<WPARAM>(std::max(height, 0)), 0);
  std::vector<int> edges;
  int x = 0;
  for (size_t i = 0; i < panels_.size() && i < 255; ++i) {
    x += std::max(panels_[i].Width, 0);
    // SB_SETPARTS takes right edges, and the last is -1 to reach the bar's end; widths 100, 50 and
    // 80 give 100, 150 and -1. Negative widths count as 0, and at most 255 parts are made.
    edges.push_back(i + 1 == panels_.size() ? -1 : x);
  }
  SendMessageW(sb, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (size_t i = 0; i < edges.size(); ++i) UpdateStatusPanel(static_cast<int>(i), panels_[i]);
  // With no panels the bar is hidden, and Layout gives its height back to the host.
  ShowWindow(sb, panels_.empty() ? SW_HIDE : SW_SHOWNA);
  Layout();
}

void Win32FormWindow::UpdateStatusPanel(int index, const TStatusPanelData& panel) {
  // Indices outside the parts SetStatusBar can make are ignored. The cache updates only for known
  // panels, so a later SetStatusBar keeps the text.
  if (index < 0 || index >= 255) return;
  if (static_cast<size_t>(index) < panels_.size()) panels_[static_cast<size_t>(index)] = panel;
  // A tab in front centres the text, two right-align it.
  std::wstring text = panel.Alignment == spaCenter ? L"\t" : panel.Alignment == spaRight ? L"\t\t" : L"";
  text += W(panel.Text);
  SendMessageW(StatusBar(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

// ---- layout ----

void Win32FormWindow::Layout() {
  HWND h = Frame();
  if (!h || !host_->Handle()) return;
  RECT client;
  GetClientRect(h, &client);
  int bottom = client.bottom;
  HWND sb = StatusBar();
  if (sb && IsWindowVisible(sb)) {
    // WM_SIZE makes the status bar re-dock along the bottom before its height is read. A 480-high
    // client with a 22-high bar leaves 458 for the host.
    SendMessageW(sb, WM_SIZE, 0, 0);
    RECT r;
    GetWindowRect(sb, &r);
    bottom -= r.bottom - r.top;
  }
  SetWindowPos(host_->Handle(), nullptr, 0, 0, client.right, std::max(bottom, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  AlignPageToClient();
}

intptr_t Win32FormWindow::PageHost() const { return reinterpret_cast<intptr_t>(host_->Handle()); }

// Moves the page panel's view window into the host if it sits elsewhere, then sizes it to the
// host's client area. With no view or no host, nothing happens.
void Win32FormWindow::AlignPageToClient() {
  HWND host = host_->Handle();
  views::ObjectView* page = views::ObjectView::Of(form_.PagePanel());
  HWND panel = page ? page->Handle() : nullptr;
  if (!host || !panel) return;
  if (GetParent(panel) != host) SetParent(panel, host);
  RECT client;
  GetClientRect(host, &client);
  page->Place(client);
}

// ---- life ----

void Win32FormWindow::Show() {
  HWND h = Frame();
  // The stored state picks how a hidden frame first appears. An already visible frame is only
  // brought forward, and FormShow still runs.
  int cmd = state_ == wsMaximized ? SW_SHOWMAXIMIZED : state_ == wsMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  if (!IsWindowVisible(h)) ShowWindow(h, cmd);
  SetForegroundWindow(h);
  UpdateWindow(h);
  form_.FormShow();
}

void Win32FormWindow::ShowModal() {
  // A fresh flag is made for each call and captured by value, so the loop can read it even after
  // this object is destroyed. Close and the destructor set it.
  auto done = std::make_shared<bool>(false);
  modalDone_ = done;
  Show();
  HWND h = Frame();
  // The loop also ends when the frame is hidden by other means.
  ui::RunModalLoop(h, [done, h] { return *done || !IsWindowVisible(h); });
  // Cleared only if no nested ShowModal has replaced the flag meanwhile.
  if (modalDone_ == done) modalDone_.reset();
}

void Win32FormWindow::Hide() { ShowWindow(Frame(), SW_HIDE); }

bool Win32FormWindow::Visible() const { return IsWindowVisible(Frame()) != FALSE; }

// Hides the frame rather than destroying it. With endApplication, WM_QUIT is posted to the
// thread's message loop.
void Win32FormWindow::Close(bool endApplication) {
  if (modalDone_) *modalDone_ = true;
  ShowWindow(Frame(), SW_HIDE);
  if (endApplication) PostQuitMessage(0);
}

void Win32FormWindow::BringToFront() {
  HWND h = Frame();
  if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(h);
}

void Win32FormWindow::Refresh() { RedrawWindow(Frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

void Win32FormWindow::ClearActiveControl() {
  HWND focus = GetFocus();
  // Focus moves to the frame only if a control inside it holds the focus.
  if (focus && IsChild(Frame(), focus)) SetFocus(Frame());
}

void Win32FormWindow::DestroyLater() {
  TZephraForm* form = &form_;
  // The form is told later, through a zero-delay call rather than during this one. The id is kept
  // so the destructor can cancel it.
  calls_.push_back(ui::CallOnce(0, [form] { form->FormDestroyed(); }));
}

// ---- timers ----

void Win32FormWindow::StartTimer(int id, uint32_t intervalMs) {
  // Starting an id that is already running restarts it with the new interval.
  StopTimer(id);
  TZephraForm* form = &form_;
  timers_[id] = ui::StartTimer(intervalMs, [form, id] { form->OnTimer(id); });
}

void Win32FormWindow::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  ui::StopTimer(it->second);
  timers_.erase(it);
}

bool Win32FormWindow::TimerRunning(int id) const { return timers_.count(id) != 0; }

void Win32FormWindow::CallLater(uint32_t ms, std::function<void()> call) {
  // Finished one-shot calls are pruned first, so calls_ holds only pending ones.
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](uint32_t c) { return !ui::TimerRunning(c); }),
               calls_.end());
  calls_.push_back(ui::CallOnce(ms, std::move(call)));
}

intptr_t Win32FormWindow::NativeHandle() const { return reinterpret_cast<intptr_t>(Frame()); }

std::unique_ptr<IFormWindow> Win32FormWindowFactory::CreateFormWindow(TZephraForm& form) {
  return std::make_unique<Win32FormWindow>(form);
}

}  // namespace kv
