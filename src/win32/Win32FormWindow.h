// The Windows window of a runtime form: a top-level frame with the menu
// bar, the status bar and the page host (the client-area container the
// page panel's view lives in), its opacity, placement and timers.
#pragma once
#include <windows.h>

#include <map>
#include <memory>

#include "player/FormWindow.h"
#include "win32/ui/Control.h"
#include "win32/ui/Menus.h"

namespace kv {

// IFormWindow on Win32. It owns the frame, host and status bar windows of one form, which it
// refers to but does not own; the form must outlive it, since timers and calls point at it.
class Win32FormWindow : public IFormWindow {
 public:
  explicit Win32FormWindow(TZephraForm& form);
  ~Win32FormWindow() override;

  void SetCaption(StringView caption) override;
  void SetBorderIcons(uint8_t icons) override;
  void SetBorderStyle(uint8_t style) override;
  void SetFormStyle(uint8_t style) override;
  void SetTransparentColor(bool on, int32_t color) override;
  void SetIcon(const TPicture& icon) override;
  void SetEnabled(bool enabled) override;
  TFormRect Bounds() const override;
  void SetBounds(const TFormRect& bounds) override;
  uint8_t WindowState() const override;
  void SetWindowState(uint8_t state) override;
  TFormRect ScreenRect() const override;
  TFormRect WorkAreaRect() const override;
  TFormRect DesktopRect() const override;
  void SetAlphaBlend(bool on) override;
  bool AlphaBlend() const override { return layered_; }
  void SetAlphaValue(uint8_t value) override;
  uint8_t AlphaValue() const override { return alpha_; }
  void FadeDelay(uint32_t ms) override;
  void SetMainMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items) override;
  void UpdateMenuItem(const TMenuItemData& item) override;
  void SetStatusBar(int32_t height, const TFont& font, const std::vector<TStatusPanelData>& panels) override;
  void UpdateStatusPanel(int index, const TStatusPanelData& panel) override;
  void Show() override;
  void ShowModal() override;
  void Hide() override;
  bool Visible() const override;
  void Close(bool endApplication) override;
  void BringToFront() override;
  void Refresh() override;
  void ClearActiveControl() override;
  void DestroyLater() override;
  intptr_t PageHost() const override;
  void AlignPageToClient() override;
  void StartTimer(int id, uint32_t intervalMs) override;
  void StopTimer(int id) override;
  bool TimerRunning(int id) const override;
  void CallLater(uint32_t ms, std::function<void()> call) override;
  intptr_t NativeHandle() const override;

  // Native handles of the frame and the status bar, for code that talks to Win32 directly.
  HWND Frame() const;
  HWND StatusBar() const;

 private:
  // The frame's window procedure, which calls back into the private members below.
  class FrameWindow;
  void Layout();
  void ApplyStyles();
  void ApplyLayered();
  void MenuCommand(UINT id);
  bool ShortCut(const MSG& msg);

  TZephraForm& form_;
  std::shared_ptr<FrameWindow> frame_;
  std::shared_ptr<ui::Container> host_;
  std::shared_ptr<ui::Window> status_;
  // Maps menu command ids and shortcuts to their items; SetMainMenu rebuilds it each time.
  ui::MenuCommands menu_;
  // The items last given to SetMainMenu, not owned. UpdateMenuItem rebuilds the bar from them.
  const std::vector<std::unique_ptr<TMenuItemData>>* menuItems_ = nullptr;
  // A copy of the panels, so a single panel update keeps the rest.
  std::vector<TStatusPanelData> panels_;
  // The wanted appearance and state, applied by the setters. state_ also decides how Show first
  // displays a hidden frame.
  uint8_t borderIcons_ = 7, borderStyle_ = 2, formStyle_ = 0, state_ = 0;
  bool transparent_ = false;
  int32_t transparentColor_ = 0;
  bool layered_ = false;
  // Used only while layered_ is on.
  uint8_t alpha_ = 255;
  HICON icon_ = nullptr, smallIcon_ = nullptr;
  // Maps each form timer id to its ui timer id.
  std::map<int, uint32_t> timers_;
  // The ui timer ids of one-shot calls; CallLater prunes the finished ones.
  std::vector<uint32_t> calls_;
  // The running ShowModal's done flag, shared with its loop; null when none is running.
  std::shared_ptr<bool> modalDone_;
};

class Win32FormWindowFactory : public IFormWindowFactory {
 public:
  std::unique_ptr<IFormWindow> CreateFormWindow(TZephraForm& form) override;
};

}  // namespace kv
