// An allocation cap for the tests of the readers of outside bytes: while a
// ScopedAllocationCap lives, an allocation on this thread larger than the
// cap is counted, and refused (std::bad_alloc) where the test program owns
// operator new, so a reader that sizes a buffer by an unchecked count fails
// its test instead of passing as a clean read error. Under AddressSanitizer,
// which owns operator new, the sanitizer's allocation hook does the counting
// and the allocation itself goes ahead (or the sanitizer stops the program).
#pragma once
#include <cstddef>

namespace kv::test {

class ScopedAllocationCap {
 public:
  explicit ScopedAllocationCap(size_t capBytes);
  ~ScopedAllocationCap();
  ScopedAllocationCap(const ScopedAllocationCap&) = delete;
  ScopedAllocationCap& operator=(const ScopedAllocationCap&) = delete;
  // Allocations above the cap since the scope began, and the largest one.
  size_t refused() const;
  size_t largest() const;

 private:
  size_t previousCap_;
  size_t refusedAtStart_;
};

}  // namespace kv::test
