// The handle-table slot of each live block, by the block's address: an
// open-addressed table, so that entering and retiring a handle allocates
// nothing (a theme gets a handle and loses it on every request). Not
// synchronised: the handle table changes and reads it under its writers'
// mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pyl {

class BlockSlots {
 public:
  BlockSlots();
  // The slot of a block, 0 when it has none.
  uint32_t find(const void* block) const;
  // Enters or replaces the slot of a block (slot not 0).
  void set(const void* block, uint32_t slot);
  void erase(const void* block);
  size_t size() const { return count_; }

 private:
  struct Entry {
    uintptr_t block;  // kEmptyEntry, kRemovedEntry or a block's address
    uint32_t slot;
  };

  size_t position(uintptr_t block) const;
  void rebuild(size_t capacity);

  std::vector<Entry> entries_;  // a power of two long
  size_t used_ = 0;             // live entries plus removed marks
  size_t count_ = 0;
};

}  // namespace pyl
