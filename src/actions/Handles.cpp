#include "actions/Handles.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {
namespace {

// The table's lock: held for a few loads and stores, so a spin on one
// atomic flag (yielding while another thread holds it) costs far less than
// a mutex on the paths every reference and array element takes.
class SpinLock {
 public:
  void lock() {
    while (busy_.exchange(true, std::memory_order_acquire))
      while (busy_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { busy_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> busy_{false};
};

struct Slot {
  void* target = nullptr;
  uint32_t generation = 1;
  uint8_t kind = hkNil;
};

struct HandleTable {
  SpinLock lock;
  std::vector<Slot> slots;        // id = index + 1
  std::vector<uint32_t> free;     // retired ids ready for reuse
  size_t live = 0;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // outlives every anchor destroyed at exit
  return *table;
}

void Retire(uint32_t id) {
  HandleTable& t = Table();
  std::lock_guard<SpinLock> guard(t.lock);
  if (id == 0 || id > t.slots.size()) return;
  Slot& slot = t.slots[id - 1];
  if (slot.target == nullptr) return;
  slot.target = nullptr;
  slot.kind = hkNil;
  ++slot.generation;  // every handle made so far goes stale
  if (slot.generation == 0) slot.generation = 1;
  t.free.push_back(id);
  --t.live;
}

}  // namespace

ObjectRef MakeHandle(uint8_t kind, void* target, HandleAnchor& anchor) {
  if (target == nullptr || kind == hkNil) return {};
  static const bool hooked = (HandleAnchor::RetireHook = &Retire, true);  // once, thread-safe
  (void)hooked;
  HandleTable& t = Table();
  std::lock_guard<SpinLock> guard(t.lock);
  if (anchor.id != 0 && anchor.id <= t.slots.size()) {
    Slot& slot = t.slots[anchor.id - 1];
    if (slot.target == target && slot.kind == kind) return {kind, anchor.id, slot.generation};
    // The anchor moved with a record that was copied bytewise: treat as new.
  }
  uint32_t id;
  if (!t.free.empty()) {
    id = t.free.back();
    t.free.pop_back();
  } else {
    t.slots.emplace_back();
    id = static_cast<uint32_t>(t.slots.size());
  }
  Slot& slot = t.slots[id - 1];
  slot.target = target;
  slot.kind = kind;
  anchor.id = id;
  ++t.live;
  return {kind, id, slot.generation};
}

void* ResolveHandle(const ObjectRef& ref, uint8_t kind) {
  if (ref.kind == hkNil || ref.kind != kind || ref.id == 0) return nullptr;
  HandleTable& t = Table();
  std::lock_guard<SpinLock> guard(t.lock);
  if (ref.id > t.slots.size()) return nullptr;
  const Slot& slot = t.slots[ref.id - 1];
  if (slot.generation != ref.generation || slot.kind != kind) return nullptr;
  return slot.target;
}

bool IsLiveHandle(const ObjectRef& ref) {
  if (ref.kind == hkNil || ref.id == 0) return false;
  HandleTable& t = Table();
  std::lock_guard<SpinLock> guard(t.lock);
  if (ref.id > t.slots.size()) return false;
  const Slot& slot = t.slots[ref.id - 1];
  return slot.target != nullptr && slot.generation == ref.generation && slot.kind == ref.kind;
}

void RetireAnchor(HandleAnchor& anchor) {
  if (anchor.id == 0) return;
  Retire(anchor.id);
  anchor.id = 0;
}

size_t LiveHandleCount() {
  HandleTable& t = Table();
  std::lock_guard<SpinLock> guard(t.lock);
  return t.live;
}

}  // namespace kv
