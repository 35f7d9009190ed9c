// Nested message loops: a message box, a common dialog, a popup menu or a
// modal window runs the thread's messages (timers among them) while the
// code that opened it is still on the stack, holding the window and the
// object tree it was called for. Every such loop holds a NestedLoopGuard.
// While one is held, nothing releases a window or an object tree: the
// release waits and is taken up again when the guard goes (AfterNestedLoop).
//
// A loop holds only the windows that existed when it opened: the frames
// below it were suspended before a newer window existed and hold nothing of
// it (a modal page opened from another modal page is free inside its own
// loop). A modal window's own loop also names that window as exempt:
// nothing below the loop holds its tree (the code that showed it holds
// only the window, which it releases itself after the loop), so the modal
// window may change pages and close inside it; every older window waits.
//
// Per thread: windows belong to the thread that made them.
#pragma once
#include <cstdint>
#include <functional>

namespace kv {

class NestedLoopGuard {
 public:
  // exempt: the platform handle of the window the loop belongs to (0: none).
  explicit NestedLoopGuard(intptr_t exempt = 0);
  ~NestedLoopGuard();
  NestedLoopGuard(const NestedLoopGuard&) = delete;
  NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;
};

// Nested loops of this thread open now.
int NestedLoopDepth();
// The mark a window takes when it is made: which loops came before it.
uint64_t NestedLoopMark();
// True while an open loop holds the releases of the window whose platform
// handle is window and whose mark is born: a loop opened after the window
// was made that does not exempt it.
bool NestedLoopHolds(intptr_t window, uint64_t born);
// Calls resume once, when the innermost loop open now ends (at once when
// none is open). It runs inside that guard's destructor, with the opener's
// frames still on the stack: it may only schedule work, never release.
void AfterNestedLoop(std::function<void()> resume);

}  // namespace kv
