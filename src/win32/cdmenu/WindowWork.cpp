/*
 * Runs one worker thread at a time and brings calls back to the window's thread. Post queues a
 * call and posts kMessage only when the queue was empty. On that message RunPosted takes the whole
 * queue under the lock and runs it outside the lock.
 */
#include "win32/cdmenu/WindowWork.h"

#include "base/Guarded.h"

namespace kv::cdmenu::win {

WindowWork::~WindowWork() {
  // Detaching first drops the worker's later posts, so none reach a destroyed window; then the
  // worker is joined.
  Attach(nullptr);
  if (worker_.joinable()) worker_.join();
}

void WindowWork::Attach(HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  window_ = window;
  if (!window) queue_.clear();
}

bool WindowWork::Start(std::function<void()> work) {
  // The previous work has ended (its end was the last call it posted).
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread([work = std::move(work)]() noexcept { Guarded("disc writer work", work); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WindowWork::Post(std::function<void()> call) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!window_) return;
  queue_.push_back(std::move(call));
  // One message per batch: later calls join the queue the pending message will drain.
  if (queue_.size() == 1) PostMessageW(window_, kMessage, 0, 0);
}

void WindowWork::RunPosted() {
  std::deque<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is swapped out, so a running call may Post again without taking the lock it would
    // otherwise wait on.
    calls.swap(queue_);
  }
  for (auto& call : calls) call();
}

}  // namespace kv::cdmenu::win
