#include "platform/NestedLoop.h"

#include <vector>

namespace kv {
namespace {

struct OpenLoop {
  intptr_t exempt;
  uint64_t mark;  // loops opened on this thread so far, this one included
  std::vector<std::function<void()>> waiting;  // resumed when this loop ends
};

thread_local std::vector<OpenLoop> t_loops;
thread_local uint64_t t_opened = 0;

}  // namespace

NestedLoopGuard::NestedLoopGuard(intptr_t exempt) { t_loops.push_back(OpenLoop{exempt, ++t_opened, {}}); }

NestedLoopGuard::~NestedLoopGuard() {
  std::vector<std::function<void()>> waiting = std::move(t_loops.back().waiting);
  t_loops.pop_back();
  // Whoever waits checks again: an outer loop may still hold it (and then
  // waits for that one).
  for (auto& resume : waiting) {
    try {
      resume();
    } catch (...) {
      // A resume only schedules; a failure to schedule is not the closing loop's.
    }
  }
}

int NestedLoopDepth() { return static_cast<int>(t_loops.size()); }

uint64_t NestedLoopMark() { return t_opened; }

bool NestedLoopHolds(intptr_t window, uint64_t born) {
  for (const OpenLoop& loop : t_loops)
    if (loop.mark > born && (loop.exempt == 0 || loop.exempt != window)) return true;
  return false;
}

void AfterNestedLoop(std::function<void()> resume) {
  if (t_loops.empty()) {
    resume();
    return;
  }
  t_loops.back().waiting.push_back(std::move(resume));
}

}  // namespace kv
