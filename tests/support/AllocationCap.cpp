#include "support/AllocationCap.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ALLOCATION_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KV_ALLOCATION_HOOKS 1
#endif

#ifdef KV_ALLOCATION_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace kv::test {
namespace {
thread_local size_t t_cap = 0;  // 0: no cap
thread_local size_t t_refused = 0;
thread_local size_t t_largest = 0;

// Answers whether an allocation of size is within the cap (and counts it).
bool Within(size_t size) {
  if (t_cap == 0) return true;
  if (size > t_largest) t_largest = size;
  if (size <= t_cap) return true;
  ++t_refused;
  return false;
}

#ifdef KV_ALLOCATION_HOOKS
// Under AddressSanitizer the sanitizer owns operator new: its allocation
// hook counts what passes the cap (the test then fails on the count).
void OnMalloc(const volatile void*, size_t size) { Within(size); }
void OnFree(const volatile void*) {}
[[maybe_unused]] const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
#endif
}  // namespace

#ifndef KV_ALLOCATION_HOOKS
void* Allocate(size_t size) {
  if (!Within(size)) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
#endif

ScopedAllocationCap::ScopedAllocationCap(size_t capBytes) : previousCap_(t_cap), refusedAtStart_(t_refused) {
  t_cap = capBytes;
  t_largest = 0;
}
ScopedAllocationCap::~ScopedAllocationCap() { t_cap = previousCap_; }
size_t ScopedAllocationCap::refused() const { return t_refused - refusedAtStart_; }
size_t ScopedAllocationCap::largest() const { return t_largest; }

}  // namespace kv::test

#ifndef KV_ALLOCATION_HOOKS
// The program's allocation functions, scalar and array forms (the nothrow
// forms of the library call these; over-aligned ones keep the library's).
void* operator new(size_t size) { return kv::test::Allocate(size); }
void* operator new[](size_t size) { return kv::test::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif
