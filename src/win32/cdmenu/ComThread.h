// A thread of its own for COM objects (multithreaded apartment): tasks run
// there one after another, in the order they were given. Call waits for
// its task's answer (an exception in it comes back to the caller); Post
// returns at once.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace kv::cdmenu::win {

class ComThread {
 public:
  ComThread();
  // Runs the tasks given so far, then ends the thread.
  ~ComThread();
  bool Ready() const { return ready_; }  // COM started on the thread

  void Post(std::function<void()> task);
  template <class F>
  auto Call(F f) -> decltype(f()) {
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto answer = task.get_future();
    Post([&task] { task(); });
    return answer.get();
  }

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  bool ready_ = false;
  std::thread thread_;
};

}  // namespace kv::cdmenu::win
