#include "zemutil/held_storage.h"

#include <deque>
#include <mutex>
#include <new>

namespace {

// At most this many blocks and bytes are held: a freed address comes back
// only after thousands of later frees, at the cost of a few megabytes.
constexpr std::size_t kHeldBlocks = 4096;
constexpr std::size_t kHeldBytes = std::size_t{4} << 20;
constexpr std::size_t kLargestHeld = std::size_t{64} << 10;

struct Block {
  void* storage;
  std::size_t size;
  ZemStorageRelease release;
};

struct Held {
  std::mutex mutex;
  std::deque<Block> blocks;  // least recently freed first
  std::size_t bytes = 0;
};

Held& held() {
  // Never destroyed: handles may still be closed while the process ends.
  static Held* const instance = new Held;
  return *instance;
}

void releaseBlock(const Block& block) {
  if (block.release)
    block.release(block.storage);
  else
    ::operator delete(block.storage);
}

}  // namespace

void zemHoldFreedStorage(void* storage, std::size_t size, ZemStorageRelease release) noexcept {
  if (!storage) return;
  const Block freed{storage, size, release};
  if (size > kLargestHeld) return releaseBlock(freed);
  Held& h = held();
  std::lock_guard lock(h.mutex);
  try {
    h.blocks.push_back(freed);
  } catch (...) {
    // No room to hold it: the heap gets it at once.
    return releaseBlock(freed);
  }
  h.bytes += size;
  while (h.blocks.size() > kHeldBlocks || h.bytes > kHeldBytes) {
    releaseBlock(h.blocks.front());
    h.bytes -= h.blocks.front().size;
    h.blocks.pop_front();
  }
}
