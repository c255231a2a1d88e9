#include "core/held_storage.h"

#include <deque>
#include <mutex>
#include <new>

namespace zemhf {
namespace {

// Containers are small: this many held cost well under a megabyte.
constexpr std::size_t kHeld = 4096;

struct Held {
  std::mutex mutex;
  std::deque<void*> blocks;  // least recently closed first
};

Held& held() {
  // Never destroyed: handles may still be closed while the process ends.
  static Held* const instance = new Held;
  return *instance;
}

}  // namespace

void* takeHandleStorage(std::size_t size) { return ::operator new(size); }

void holdHandleStorage(void* storage) noexcept {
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

}  // namespace zemhf
