/*
 * Runs forms without a screen on one simulated clock. HeadlessLoop keeps timers keyed by id plus a
 * queue of inputs, and moves its virtual now_ straight to the next due timer instead of waiting.
 * Each HeadlessFormWindow records what the form sets and schedules its timers, deferred calls and
 * release on that shared loop with itself as owner. ShowModal nests a RunUntil on the same loop,
 * and QueuedLoginDialog answers from a preset queue.
 */
#include "player/HeadlessFormWindow.h"

#include <cstdio>

#include "player/ZephraForm.h"

namespace kv {

// ---- the loop ----

uint64_t HeadlessLoop::AddTimer(const void* owner, uint32_t intervalMs, bool repeat,
                                std::function<void()> call) {
  uint64_t id = nextId_++;
  // A zero-interval timer is due at once but repeats every 1 ms, so it cannot keep firing at the
  // same instant.
  timers_[id] = Timer{owner, now_ + intervalMs, intervalMs == 0 ? 1u : intervalMs, repeat, std::move(call)};
  return id;
}

void HeadlessLoop::RemoveTimer(uint64_t id) { timers_.erase(id); }

void HeadlessLoop::RemoveOwner(const void* owner) {
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->second.owner == owner ? timers_.erase(it) : std::next(it);
}

// Runs the earliest due timer if it falls by limit and answers false when none does. The clock
// moves forward to the timer's due time, never back.
bool HeadlessLoop::RunTimerDueBy(uint64_t limit) {
  auto next = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (next == timers_.end() || it->second.due < next->second.due) next = it;
  if (next == timers_.end() || next->second.due > limit) return false;
  if (next->second.due > now_) now_ = next->second.due;
  std::function<void()> call = next->second.call;  // the entry may go while it runs
  // The entry is rescheduled or erased before the call, so the callback may stop or restart its
  // own timer.
  if (next->second.repeat)
    next->second.due = now_ + next->second.interval;
  else
    timers_.erase(next);
  call();
  return true;
}

// Each round first runs a timer due within kInputGapMs, then one queued input, then jumps to the
// next timer up to the deadline. It returns when nothing is due by the deadline, done answers
// true, or the application ends.
void HeadlessLoop::RunUntil(const std::function<bool()>& done, uint64_t budgetMs) {
  const uint64_t deadline = now_ + budgetMs;
  while (!ApplicationEnded && !done()) {
    if (RunTimerDueBy(now_ + kInputGapMs)) continue;
    if (!inputs_.empty()) {
      std::function<void()> input = std::move(inputs_.front());
      inputs_.pop_front();
      input();
      continue;
    }
    if (!RunTimerDueBy(deadline)) return;
  }
}

// From 0, Advance(100) with a 30 ms repeating timer fires at 30, 60 and 90, then leaves the clock
// at 100.
void HeadlessLoop::Advance(uint64_t ms) {
  const uint64_t until = now_ + ms;
  while (!ApplicationEnded && RunTimerDueBy(until)) {
  }
  if (now_ < until) now_ = until;
}

// now_ and nextId_ are kept, so timer ids stay unique across resets.
void HeadlessLoop::Reset() {
  timers_.clear();
  inputs_.clear();
  ApplicationEnded = false;
}

HeadlessLoop& HeadlessEvents() {
  static HeadlessLoop loop;
  return loop;
}

HeadlessScreen& HeadlessScreenRects() {
  static HeadlessScreen screen;
  return screen;
}

// ---- the window ----

HeadlessFormWindow::HeadlessFormWindow(TZephraForm& form) : form_(form) {
  // The counter is shared by all windows; the first handle is 0x1004, and each next one is 4
  // higher.
  static intptr_t next = 0x1000;
  Handle = next += 4;
}

HeadlessFormWindow::~HeadlessFormWindow() { HeadlessEvents().RemoveOwner(this); }

void HeadlessFormWindow::SetTransparentColor(bool on, int32_t color) {
  TransparentColor = on;
  TransparentColorValue = color;
}

TFormRect HeadlessFormWindow::ScreenRect() const { return HeadlessScreenRects().Screen; }
TFormRect HeadlessFormWindow::WorkAreaRect() const { return HeadlessScreenRects().WorkArea; }
TFormRect HeadlessFormWindow::DesktopRect() const { return HeadlessScreenRects().Desktop; }

void HeadlessFormWindow::SetAlphaValue(uint8_t value) {
  Alpha = value;
  AlphaHistory.push_back(value);
}

void HeadlessFormWindow::SetMainMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items) {
  MenuItemCount = items.size();
}

void HeadlessFormWindow::SetStatusBar(int32_t height, const TFont&,
                                      const std::vector<TStatusPanelData>& panels) {
  StatusBarHeight = height;
  StatusPanels = panels;
  StatusBarVisible = !panels.empty();
}

void HeadlessFormWindow::UpdateStatusPanel(int index, const TStatusPanelData& panel) {
  if (index >= 0 && index < static_cast<int>(StatusPanels.size()))
    StatusPanels[static_cast<size_t>(index)] = panel;
}

// FormShow runs only on a hidden-to-visible change. A repeated Show just increments Shows.
void HeadlessFormWindow::Show() {
  const bool wasVisible = IsVisible;
  IsVisible = true;
  ++Shows;
  if (!wasVisible) form_.FormShow();
}

void HeadlessFormWindow::ShowModal() {
  IsVisible = true;
  ++Shows;
  InModalLoop = true;
  form_.FormShow();
  // The nested loop: runs until the page's actions close it, or nothing is
  // left that could (a modal page nobody closes ends the headless run's wait).
  HeadlessEvents().RunUntil([this] { return !InModalLoop; });
  InModalLoop = false;
}

void HeadlessFormWindow::Close(bool endApplication) {
  IsVisible = false;
  InModalLoop = false;
  if (endApplication) HeadlessEvents().ApplicationEnded = true;
}

void HeadlessFormWindow::DestroyLater() {
  TZephraForm* form = &form_;
  // A one-shot zero-delay timer, so FormDestroyed runs from the loop after the current handler. It
  // is owned by this window, so destroying the window first drops it.
  HeadlessEvents().AddTimer(this, 0, false, [form] { form->FormDestroyed(); });
}

void HeadlessFormWindow::StartTimer(int id, uint32_t intervalMs) {
  // Removes the earlier loop timer for id, so a restart replaces it instead of adding a second
  // one.
  StopTimer(id);
  timers_[id] = HeadlessEvents().AddTimer(this, intervalMs, true, [this, id] { form_.OnTimer(id); });
}

void HeadlessFormWindow::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  HeadlessEvents().RemoveTimer(it->second);
  timers_.erase(it);
}

bool HeadlessFormWindow::TimerRunning(int id) const {
  auto it = timers_.find(id);
  // The loop is checked too, because its entry can be gone (after Reset, for instance) while the
  // id stays in timers_.
  return it != timers_.end() && HeadlessEvents().HasTimer(it->second);
}

void HeadlessFormWindow::CallLater(uint32_t ms, std::function<void()> call) {
  HeadlessEvents().AddTimer(this, ms, false, std::move(call));
}

// ---- the login dialog ----

bool QueuedLoginDialog::Ask(const TLoginTexts& texts, String& userName, String& password) {
  ++Asked;
  // An empty queue counts as a cancel; each queued pair is used once, in order.
  if (Answers.empty()) {
    std::fprintf(stderr, "[%s] login cancelled\n", ToUtf8(texts.Caption).c_str());
    return false;
  }
  userName = Answers.front().first;
  password = Answers.front().second;
  Answers.pop_front();
  std::fprintf(stderr, "[%s] login as \"%s\"\n", ToUtf8(texts.Caption).c_str(), ToUtf8(userName).c_str());
  return true;
}

QueuedLoginDialog& HeadlessLogin() {
  static QueuedLoginDialog dialog;
  return dialog;
}

}  // namespace kv
