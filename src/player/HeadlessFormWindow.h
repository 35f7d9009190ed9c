// The headless backend of runtime forms: a window that keeps what the form
// set (caption, bounds, opacity, menu, status bar, visibility, timers) and
// an event loop on a virtual clock that runs the windows' timers, deferred
// calls and scripted input (the clicks of the command-line player) in
// order. A modal show runs the loop until its window closes or nothing is
// left to do. Message boxes go through IUi (HeadlessUi: stderr, default
// answer). This is what the command-line player and the native tests run.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <utility>

#include "player/FormWindow.h"

namespace kv {

class HeadlessLoop {
 public:
  // Scripted input is taken when no timer is due within this many ms.
  static constexpr uint64_t kInputGapMs = 50;

  uint64_t Now() const { return now_; }
  uint64_t AddTimer(const void* owner, uint32_t intervalMs, bool repeat, std::function<void()> call);
  void RemoveTimer(uint64_t id);
  void RemoveOwner(const void* owner);
  bool HasTimer(uint64_t id) const { return timers_.count(id) != 0; }
  void PostInput(std::function<void()> input) { inputs_.push_back(std::move(input)); }
  size_t PendingInputs() const { return inputs_.size(); }
  // Runs events until done() answers true, the application ended, or
  // nothing is due within budgetMs of virtual time.
  void RunUntil(const std::function<bool()>& done, uint64_t budgetMs = 600000);
  void RunPending(uint64_t budgetMs = 600000) { RunUntil([] { return false; }, budgetMs); }
  // Advances the virtual clock by ms, running what falls due (no input).
  void Advance(uint64_t ms);
  bool ApplicationEnded = false;
  // Forgets everything (tests, a new run).
  void Reset();

 private:
  struct Timer {
    const void* owner;
    uint64_t due;
    uint32_t interval;
    bool repeat;
    std::function<void()> call;
  };
  bool RunTimerDueBy(uint64_t limit);
  uint64_t now_ = 0;
  uint64_t nextId_ = 1;
  std::map<uint64_t, Timer> timers_;
  std::deque<std::function<void()>> inputs_;
};
HeadlessLoop& HeadlessEvents();

// The rectangles headless windows report (a 1024 x 768 screen with a 30
// pixel task bar at the bottom unless a test sets others).
struct HeadlessScreen {
  TFormRect Screen{0, 0, 1024, 768};
  TFormRect WorkArea{0, 0, 1024, 738};
  TFormRect Desktop{0, 0, 1024, 768};
};
HeadlessScreen& HeadlessScreenRects();

class HeadlessFormWindow : public IFormWindow {
 public:
  explicit HeadlessFormWindow(TZephraForm& form);
  ~HeadlessFormWindow() override;

  void SetCaption(StringView caption) override { Caption = String(caption); }
  void SetBorderIcons(uint8_t icons) override { BorderIcons = icons; }
  void SetBorderStyle(uint8_t style) override { BorderStyle = style; }
  void SetFormStyle(uint8_t style) override { FormStyle = style; }
  void SetTransparentColor(bool on, int32_t color) override;
  void SetIcon(const TPicture& icon) override { Icon = icon; }
  void SetEnabled(bool enabled) override { Enabled = enabled; }
  TFormRect Bounds() const override { return BoundsRect; }
  void SetBounds(const TFormRect& bounds) override { BoundsRect = bounds; }
  uint8_t WindowState() const override { return State; }
  void SetWindowState(uint8_t state) override { State = state; }
  TFormRect ScreenRect() const override;
  TFormRect WorkAreaRect() const override;
  TFormRect DesktopRect() const override;
  void SetAlphaBlend(bool on) override { Layered = on; }
  bool AlphaBlend() const override { return Layered; }
  void SetAlphaValue(uint8_t value) override;
  uint8_t AlphaValue() const override { return Alpha; }
  void FadeDelay(uint32_t ms) override { FadeWaitMs += ms; }
  void SetMainMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items) override;
  void UpdateMenuItem(const TMenuItemData& item) override { ++MenuUpdates; }
  void SetStatusBar(int32_t height, const TFont& font,
                    const std::vector<TStatusPanelData>& panels) override;
  void UpdateStatusPanel(int index, const TStatusPanelData& panel) override;
  void Show() override;
  void ShowModal() override;
  void Hide() override { IsVisible = false; }
  bool Visible() const override { return IsVisible; }
  void Close(bool endApplication) override;
  void BringToFront() override { ++BroughtToFront; }
  void Refresh() override {}
  void ClearActiveControl() override {}
  void DestroyLater() override;
  intptr_t PageHost() const override { return 0; }
  void AlignPageToClient() override {}
  void StartTimer(int id, uint32_t intervalMs) override;
  void StopTimer(int id) override;
  bool TimerRunning(int id) const override;
  void CallLater(uint32_t ms, std::function<void()> call) override;
  intptr_t NativeHandle() const override { return Handle; }

  // What the form set, for the command-line dump and the tests.
  String Caption;
  uint8_t BorderIcons = 0, BorderStyle = 0, FormStyle = 0, State = 0;
  bool TransparentColor = false;
  int32_t TransparentColorValue = 0;
  TPicture Icon;
  bool Enabled = true;
  TFormRect BoundsRect{0, 0, 696, 480};
  bool Layered = false;
  uint8_t Alpha = 255;
  std::vector<uint8_t> AlphaHistory;  // every blend value set, in order
  uint32_t FadeWaitMs = 0;
  size_t MenuItemCount = 0;  // top-level items of the last SetMainMenu
  int MenuUpdates = 0;
  bool StatusBarVisible = false;
  int32_t StatusBarHeight = 0;
  std::vector<TStatusPanelData> StatusPanels;
  bool IsVisible = false;
  bool InModalLoop = false;
  int BroughtToFront = 0;
  int Shows = 0;
  intptr_t Handle = 0;

 private:
  TZephraForm& form_;
  std::map<int, uint64_t> timers_;
};

// The login dialog of the command-line player: answers the queued
// credentials one per try; cancelled when none is left.
class QueuedLoginDialog : public ILoginDialog {
 public:
  bool Ask(const TLoginTexts& texts, String& userName, String& password) override;
  std::deque<std::pair<String, String>> Answers;
  int Asked = 0;
};
QueuedLoginDialog& HeadlessLogin();

}  // namespace kv
