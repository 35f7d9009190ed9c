// Timers of the runtime on one hidden window of the thread: the callbacks
// run from the message loop through our window procedure (so they are
// guarded like any message) and may stop their own timer.
#pragma once
#include <cstdint>
#include <functional>

namespace kv::ui {

// Starts a repeating timer; answers its id (never 0).
uint32_t StartTimer(uint32_t intervalMs, std::function<void()> callback);
// Runs callback once, about ms later.
uint32_t CallOnce(uint32_t ms, std::function<void()> callback);
void StopTimer(uint32_t id);
bool TimerRunning(uint32_t id);

}  // namespace kv::ui
