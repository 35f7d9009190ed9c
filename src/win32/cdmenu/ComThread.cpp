/*
 * Runs tasks on one worker thread that starts COM in the multithreaded apartment. The constructor
 * blocks until COM has started or failed on that thread. Run pops tasks from a locked queue in
 * order, and an exception in a task is caught by Guarded so the loop goes on.
 */
#include "win32/cdmenu/ComThread.h"

#include <windows.h>
#include <objbase.h>

#include "base/Guarded.h"

namespace kv::cdmenu::win {

ComThread::ComThread() {
  std::promise<bool> started;
  auto ready = started.get_future();
  thread_ = std::thread([this, &started]() noexcept {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    started.set_value(com);
    Guarded("COM thread", [this] { Run(); });
    if (com) CoUninitialize();
  });
  // Waiting here makes Ready valid as soon as the constructor returns.
  ready_ = ready.get();
}

ComThread::~ComThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ComThread::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void ComThread::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // The wait ends with an empty queue only when stopping is set, so every queued task runs
      // before the thread ends.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    Guarded("COM thread task", task);
  }
}

}  // namespace kv::cdmenu::win
