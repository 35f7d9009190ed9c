// Background work of a dialog: one worker thread at a time, and calls
// brought back to the dialog's thread through a message posted to its
// window. Once the window is detached, posted calls are dropped; the
// destructor waits for the worker.
#pragma once
#include <windows.h>

#include <deque>
#include <mutex>
#include <thread>

#include "cdmenu/DiscBurner.h"

namespace kv::cdmenu::win {

class WindowWork : public IBackgroundWork {
 public:
  // The message the window hands to RunPosted.
  static constexpr UINT kMessage = WM_APP + 0x41;

  ~WindowWork() override;
  // Posted calls go to window from now on; nullptr drops them.
  void Attach(HWND window);
  bool Start(std::function<void()> work) override;
  void Post(std::function<void()> call) override;
  // Runs the calls posted so far (the window's thread, on kMessage).
  void RunPosted();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  HWND window_ = nullptr;
  std::thread worker_;
};

}  // namespace kv::cdmenu::win
