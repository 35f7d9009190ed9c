#include "support/AllocationCap.h"

#include <cstdlib>
#include <new>

namespace kv::test {
namespace {
thread_local size_t t_cap = 0;  // 0: no cap
thread_local size_t t_refused = 0;
thread_local size_t t_largest = 0;

void* Allocate(size_t size) {
  if (t_cap != 0) {
    if (size > t_largest) t_largest = size;
    if (size > t_cap) {
      ++t_refused;
      throw std::bad_alloc();
    }
  }
  if (size == 0) size = 1;
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

ScopedAllocationCap::ScopedAllocationCap(size_t capBytes) : previousCap_(t_cap), refusedAtStart_(t_refused) {
  t_cap = capBytes;
  t_largest = 0;
}
ScopedAllocationCap::~ScopedAllocationCap() { t_cap = previousCap_; }
size_t ScopedAllocationCap::refused() const { return t_refused - refusedAtStart_; }
size_t ScopedAllocationCap::largest() const { return t_largest; }

}  // namespace kv::test

// The program's allocation functions, scalar and array forms (the nothrow
// forms of the library call these; over-aligned ones keep the library's).
void* operator new(size_t size) { return kv::test::Allocate(size); }
void* operator new[](size_t size) { return kv::test::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
