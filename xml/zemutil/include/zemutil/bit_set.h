// ZemBitSet: a fixed-size set of n bits (n >= 1) over storage it does not
// own: an array the caller lends, or memory from a VobMemStack arena. Bit i
// lives in unit i / 32 at bit i % 32. The set does not remember n; both
// sets of a combining operation are made for the same n, and bit indexes
// are below n.
#pragma once

#include <cstdint>

#include "zem_export.h"

class VobMemStack;

class ZEM_EXPORT ZemBitSet {
 public:
  // Units for n bits: (n - 1) / 32 + 1.
  static uint32_t bufferLen(uint32_t n) { return (n - 1) / 32 + 1; }
  // The valid bits of the last unit.
  static uint32_t getLastMask(uint32_t n) {
    return n % 32 == 0 ? 0xFFFFFFFFu : (1u << (n % 32)) - 1;
  }

  // Binds nothing; init before any other use.
  ZemBitSet() = default;
  // Over the caller's array of at least bufferLen(n) units.
  ZemBitSet(uint32_t n, uint32_t* units, bool value) { init(n, units, value); }
  // Over bufferLen(n) units taken from the arena.
  ZemBitSet(uint32_t n, VobMemStack& arena, bool value) { init(n, arena, value); }
  void init(uint32_t n, uint32_t* units, bool value);
  void init(uint32_t n, VobMemStack& arena, bool value);

  void reset();
  void setAll(uint32_t n);
  void set(uint32_t i) { unit(i) |= mask(i); }
  void reset(uint32_t i) { unit(i) &= ~mask(i); }
  void set(uint32_t i, bool value) { value ? set(i) : reset(i); }
  bool test(uint32_t i) const { return (unit(i) & mask(i)) != 0; }
  // Sets the bit; true when it was set before.
  bool testAndSet(uint32_t i);

  ZemBitSet& operator|=(const ZemBitSet& other);
  ZemBitSet& operator&=(const ZemBitSet& other);
  ZemBitSet& operator^=(const ZemBitSet& other);
  // this |= other; true when the set grew.
  bool add(const ZemBitSet& other);
  // Every bit of other is in this set.
  bool isInclude(const ZemBitSet& other) const;
  bool operator==(const ZemBitSet& other) const;
  // Copies other's units into this set's storage.
  ZemBitSet& operator=(const ZemBitSet& other);
  ZemBitSet(const ZemBitSet&) = delete;

  const uint32_t* begin() const { return begin_; }
  const uint32_t* end() const { return end_; }

 private:
  uint32_t& unit(uint32_t i) const { return begin_[i / 32]; }
  static uint32_t mask(uint32_t i) { return 1u << (i % 32); }
  void fill(uint32_t n, bool value);

  uint32_t* begin_ = nullptr;
  uint32_t* end_ = nullptr;
};
