#include "pylx/handle_table.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace pylx {
namespace {

constexpr uint32_t kMask = 0x3C5A9E17;
constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kSlots = uint32_t{1} << kSlotBits;
constexpr uint32_t kGenerationMask = (uint32_t{1} << (32 - kSlotBits)) - 1;

struct Slot {
  const void* node = nullptr;
  uint32_t generation = 1;
};

// Nodes are made and freed on any thread that holds a theme value.
struct Table {
  std::mutex lock;
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  std::unordered_map<const void*, uint32_t> byNode;
};

Table& table() {
  static Table* instance = new Table;  // process-wide; never destroyed
  return *instance;
}

uint32_t idOf(uint32_t slot, uint32_t generation) {
  return ((generation << kSlotBits) | slot) ^ kMask;
}

}  // namespace

uint32_t handleOf(const void* node) {
  if (!node) return 0;
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.byNode.find(node);
  if (found != t.byNode.end()) return idOf(found->second, t.slots[found->second].generation);
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    if (t.slots.size() >= kSlots) return 0;
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot].node = node;
  t.byNode.emplace(node, slot);
  return idOf(slot, t.slots[slot].generation);
}

bool handleNames(uint32_t id, const void* node) {
  if (id == 0 || !node) return false;
  uint32_t raw = id ^ kMask;
  uint32_t slot = raw & (kSlots - 1);
  uint32_t generation = raw >> kSlotBits;
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return slot < t.slots.size() && t.slots[slot].generation == generation &&
         t.slots[slot].node == node;
}

void handleRetire(const void* node) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.byNode.find(node);
  if (found == t.byNode.end()) return;
  Slot& slot = t.slots[found->second];
  slot.node = nullptr;
  slot.generation = (slot.generation + 1) & kGenerationMask;
  if (slot.generation == 0) slot.generation = 1;
  t.free.push_back(found->second);
  t.byNode.erase(found);
}

}  // namespace pylx
