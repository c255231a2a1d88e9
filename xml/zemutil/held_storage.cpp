#include "zemutil/held_storage.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <new>

namespace {

// Handle objects are small: this many held cost about a megabyte at most.
constexpr std::size_t kHeld = 4096;

struct Held {
  std::mutex mutex;
  std::deque<void*> blocks;  // least recently destroyed first
};

Held& held() {
  // Never destroyed: handles may still be closed while the process ends.
  static Held* const instance = new Held;
  return *instance;
}

}  // namespace

void zemHoldFreedStorage(void* storage) noexcept {
  if (!storage) return;
  void* freed = storage;
  try {
    Held& h = held();
    std::lock_guard lock(h.mutex);
    h.blocks.push_back(storage);
    if (h.blocks.size() <= kHeld) return;
    freed = h.blocks.front();
    h.blocks.pop_front();
  } catch (...) {
    // No room to hold it: the heap gets it at once.
  }
  ::operator delete(freed);
}
