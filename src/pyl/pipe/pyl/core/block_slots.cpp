#include "core/block_slots.h"

#include "core/address_tables.h"

namespace pyl {
namespace {

constexpr size_t kFirstEntries = 64;

}  // namespace

BlockSlots::BlockSlots() : entries_(kFirstEntries, Entry{kEmptyEntry, 0}) {}

// The entry holding the block, else the empty entry that ends its probe.
size_t BlockSlots::position(uintptr_t block) const {
  const size_t mask = entries_.size() - 1;
  for (size_t i = addressProbeStart(block, mask);; i = (i + 1) & mask)
    if (entries_[i].block == block || entries_[i].block == kEmptyEntry) return i;
}

uint32_t BlockSlots::find(const void* block) const {
  const auto key = reinterpret_cast<uintptr_t>(block);
  if (key <= kRemovedEntry) return 0;
  const Entry& entry = entries_[position(key)];
  return entry.block == key ? entry.slot : 0;
}

void BlockSlots::set(const void* block, uint32_t slot) {
  const auto key = reinterpret_cast<uintptr_t>(block);
  if (key <= kRemovedEntry) return;
  if (Entry& held = entries_[position(key)]; held.block == key) {
    held.slot = slot;
    return;
  }
  // At most half full, removed marks counted: every probe ends.
  if (2 * (used_ + 1) > entries_.size())
    rebuild(4 * (count_ + 1) > entries_.size() ? 2 * entries_.size() : entries_.size());
  const size_t mask = entries_.size() - 1;
  size_t i = addressProbeStart(key, mask);
  while (entries_[i].block != kEmptyEntry && entries_[i].block != kRemovedEntry) i = (i + 1) & mask;
  if (entries_[i].block == kEmptyEntry) ++used_;
  entries_[i] = Entry{key, slot};
  ++count_;
}

void BlockSlots::erase(const void* block) {
  const auto key = reinterpret_cast<uintptr_t>(block);
  if (key <= kRemovedEntry) return;
  Entry& entry = entries_[position(key)];
  if (entry.block != key) return;
  entry = Entry{kRemovedEntry, 0};
  --count_;
}

// The live entries in a table of the given size, without removed marks.
void BlockSlots::rebuild(size_t capacity) {
  std::vector<Entry> old(capacity, Entry{kEmptyEntry, 0});
  old.swap(entries_);
  const size_t mask = entries_.size() - 1;
  for (const Entry& entry : old) {
    if (entry.block == kEmptyEntry || entry.block == kRemovedEntry) continue;
    size_t i = addressProbeStart(entry.block, mask);
    while (entries_[i].block != kEmptyEntry) i = (i + 1) & mask;
    entries_[i] = entry;
  }
  used_ = count_;
}

}  // namespace pyl
