/*
 * Runs timer callbacks on one hidden message-only window per thread. Start files each callback in
 * the window's map under a fresh id and sets a Win32 timer with that id; WM_TIMER looks the id up
 * and calls the callback. One-shot entries leave the map before their callback runs, and StopTimer
 * kills the timer and forgets its entry.
 */
#include "win32/ui/Timers.h"

#include <map>
#include <memory>

#include "win32/ui/Window.h"

namespace kv::ui {
namespace {

struct Entry {
  std::function<void()> callback;
  bool once;
};

class TimerWindow : public Window {
 public:
  std::map<UINT_PTR, std::shared_ptr<Entry>> Timers;
  UINT_PTR Next = 1;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return DefProc(message, wParam, lParam);
    auto it = Timers.find(wParam);
    // A WM_TIMER whose id is no longer in the map belongs to a stopped timer, so that stray timer
    // is killed.
    if (it == Timers.end()) {
      KillTimer(Handle(), wParam);
      return 0;
    }
    // The copy keeps the callback alive while it runs, even if erase or StopTimer drops the map's
    // entry.
    std::shared_ptr<Entry> entry = it->second;  // the callback may stop it
    if (entry->once) {
      KillTimer(Handle(), wParam);
      Timers.erase(it);
    }
    entry->callback();
    return 0;
  }
};

TimerWindow& Host() {
  thread_local std::shared_ptr<TimerWindow> host;
  // A host whose window is gone is made again, as a message-only window under HWND_MESSAGE.
  if (!host || !host->Handle()) {
    host = std::make_shared<TimerWindow>();
    host->Create(0, L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE);
  }
  return *host;
}

uint32_t Start(uint32_t ms, std::function<void()> callback, bool once) {
  TimerWindow& host = Host();
  UINT_PTR id = host.Next++;
  // Ids wrap back to 1 past 0x7FFFFFFF, so 0 is never handed out and each id fits the uint32_t
  // returned.
  if (host.Next > 0x7FFFFFFF) host.Next = 1;
  host.Timers[id] = std::make_shared<Entry>(Entry{std::move(callback), once});
  // An interval of 0 becomes USER_TIMER_MINIMUM.
  SetTimer(host.Handle(), id, ms == 0 ? USER_TIMER_MINIMUM : ms, nullptr);
  return static_cast<uint32_t>(id);
}

}  // namespace

uint32_t StartTimer(uint32_t intervalMs, std::function<void()> callback) {
  return Start(intervalMs, std::move(callback), false);
}

uint32_t CallOnce(uint32_t ms, std::function<void()> callback) { return Start(ms, std::move(callback), true); }

void StopTimer(uint32_t id) {
  if (id == 0) return;
  TimerWindow& host = Host();
  KillTimer(host.Handle(), id);
  host.Timers.erase(id);
}

bool TimerRunning(uint32_t id) { return id != 0 && Host().Timers.count(id) != 0; }

}  // namespace kv::ui
