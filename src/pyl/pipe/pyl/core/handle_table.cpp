#include "core/handle_table.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace pyl {
namespace {

constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kMaxSlots = (1u << kSlotBits) - 1;  // slot numbers 1 .. kMaxSlots
constexpr uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;

struct Entry {
  void* block = nullptr;
  uint32_t signature = 0;
  uint32_t generation = 1;
};

class HandleTable {
 public:
  uint32_t create(void* block, uint32_t signature) {
    std::lock_guard lock(mutex_);
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (entries_.size() >= kMaxSlots) return 0;
      entries_.emplace_back();
      slot = static_cast<uint32_t>(entries_.size());
    }
    Entry& e = entries_[slot - 1];
    e.block = block;
    e.signature = signature;
    // The encoded value 0 means "no handle" and is never handed out.
    if (encode(slot, e.generation) == 0) e.generation = nextGeneration(e.generation);
    byBlock_[block] = slot;
    return encode(slot, e.generation);
  }

  void* lookup(uint32_t handle, uint32_t signature) {
    std::lock_guard lock(mutex_);
    const Entry* e = find(handle);
    if (!e || e->signature != signature) return nullptr;
    uint32_t first;
    std::memcpy(&first, e->block, sizeof first);
    return first == signature ? e->block : nullptr;
  }

  uint32_t kind(uint32_t handle) {
    std::lock_guard lock(mutex_);
    const Entry* e = find(handle);
    return e ? e->signature : 0;
  }

  uint32_t handleOf(const void* block) {
    std::lock_guard lock(mutex_);
    auto it = byBlock_.find(block);
    return it == byBlock_.end() ? 0 : encode(it->second, entries_[it->second - 1].generation);
  }

  void retire(const void* block) {
    std::lock_guard lock(mutex_);
    auto it = byBlock_.find(block);
    if (it == byBlock_.end()) return;
    Entry& e = entries_[it->second - 1];
    e.block = nullptr;
    e.signature = 0;
    e.generation = nextGeneration(e.generation);
    free_.push_back(it->second);
    byBlock_.erase(it);
  }

 private:
  static uint32_t encode(uint32_t slot, uint32_t generation) {
    return ((generation << kSlotBits) | slot) ^ PYL_HANDLE_MASK;
  }
  static uint32_t nextGeneration(uint32_t generation) {
    uint32_t next = (generation + 1) & kGenerationMask;
    return next == 0 ? 1 : next;
  }

  const Entry* find(uint32_t handle) const {
    if (handle == 0) return nullptr;
    uint32_t raw = handle ^ PYL_HANDLE_MASK;
    uint32_t slot = raw & kMaxSlots;
    uint32_t generation = raw >> kSlotBits;
    if (slot == 0 || slot > entries_.size()) return nullptr;
    const Entry& e = entries_[slot - 1];
    return (e.block && e.generation == generation) ? &e : nullptr;
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::unordered_map<const void*, uint32_t> byBlock_;
};

// Lives as long as the process: handles may be checked while it ends.
HandleTable& table() {
  static HandleTable* created = new HandleTable;
  return *created;
}

}  // namespace

uint32_t handleCreate(void* block, uint32_t signature) { return table().create(block, signature); }
void* handleLookup(uint32_t handle, uint32_t signature) {
  return table().lookup(handle, signature);
}
uint32_t handleKind(uint32_t handle) { return table().kind(handle); }
uint32_t handleOf(const void* block) { return table().handleOf(block); }
void handleRetireBlock(const void* block) { table().retire(block); }

}  // namespace pyl
