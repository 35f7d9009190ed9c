// An allocation cap for the tests of the readers of outside bytes: while a
// ScopedAllocationCap lives, an allocation on this thread larger than the
// cap is refused (std::bad_alloc) and counted, so a reader that sizes a
// buffer by an unchecked count fails its test instead of passing as a clean
// read error. The test program's operator new is replaced for this (test
// builds only).
#pragma once
#include <cstddef>

namespace kv::test {

class ScopedAllocationCap {
 public:
  explicit ScopedAllocationCap(size_t capBytes);
  ~ScopedAllocationCap();
  ScopedAllocationCap(const ScopedAllocationCap&) = delete;
  ScopedAllocationCap& operator=(const ScopedAllocationCap&) = delete;
  // Allocations refused since the scope began, and the largest one asked for.
  size_t refused() const;
  size_t largest() const;

 private:
  size_t previousCap_;
  size_t refusedAtStart_;
};

}  // namespace kv::test
