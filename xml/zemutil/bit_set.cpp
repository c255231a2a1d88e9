// Fixed-size bit sets.
#include "zemutil/bit_set.h"

#include <algorithm>

#include "vobutil/fast_heap.h"
#include "zemutil/error_raise.h"

namespace {
constexpr const char* kUnit = "zemutil/zembitset";
}

// The set works on the given units in place and keeps just their bounds. The bit count n isn't
// stored here, so fill() and setAll() must be given it again.
void ZemBitSet::init(uint32_t n, uint32_t* units, bool value) {
  ZEM_CHECK(n >= 1 && units != nullptr, kUnit);
  begin_ = units;
  end_ = units + bufferLen(n);
  fill(n, value);
}

void ZemBitSet::init(uint32_t n, VobMemStack& arena, bool value) {
  ZEM_CHECK(n >= 1, kUnit);
  // Widened to size_t first, so the product isn't cut to 32 bits.
  const size_t bytes = size_t{bufferLen(n)} * sizeof(uint32_t);
  init(n, static_cast<uint32_t*>(arena.allocate(bytes, bytes)), value);
}

void ZemBitSet::fill(uint32_t n, bool value) {
  if (value)
    setAll(n);
  else
    reset();
}

void ZemBitSet::reset() { std::fill(begin_, end_, 0u); }

void ZemBitSet::setAll(uint32_t n) {
  std::fill(begin_, end_, 0xFFFFFFFFu);
  // Comparison works on whole units, so the last one gets a mask made for n instead of all ones.
  // The test keeps end_[-1] from being touched in an empty range.
  if (begin_ != end_) end_[-1] = getLastMask(n);
}

bool ZemBitSet::testAndSet(uint32_t i) {
  const bool was = test(i);
  set(i);
  return was;
}

// The length comes from this set alone, so other must have at least as many units; the other
// operations on two sets rely on this too.
ZemBitSet& ZemBitSet::operator|=(const ZemBitSet& other) {
  std::transform(begin_, end_, other.begin_, begin_, [](uint32_t a, uint32_t b) { return a | b; });
  return *this;
}

ZemBitSet& ZemBitSet::operator&=(const ZemBitSet& other) {
  std::transform(begin_, end_, other.begin_, begin_, [](uint32_t a, uint32_t b) { return a & b; });
  return *this;
}

ZemBitSet& ZemBitSet::operator^=(const ZemBitSet& other) {
  std::transform(begin_, end_, other.begin_, begin_, [](uint32_t a, uint32_t b) { return a ^ b; });
  return *this;
}

// Returns true if a unit gained a bit: 0101 merged with 0100 stays 0101, with 0010 it grows to
// 0111.
bool ZemBitSet::add(const ZemBitSet& other) {
  bool grew = false;
  for (uint32_t *unit = begin_, *from = other.begin_; unit != end_; ++unit, ++from) {
    const uint32_t merged = *unit | *from;
    grew = grew || merged != *unit;
    *unit = merged;
  }
  return grew;
}

bool ZemBitSet::isInclude(const ZemBitSet& other) const {
  return std::equal(begin_, end_, other.begin_,
                    [](uint32_t mine, uint32_t theirs) { return (mine & theirs) == theirs; });
}

bool ZemBitSet::operator==(const ZemBitSet& other) const {
  return std::equal(begin_, end_, other.begin_);
}

ZemBitSet& ZemBitSet::operator=(const ZemBitSet& other) {
  // Copies into this set's own units, leaving its bounds as they are.
  if (this != &other) std::copy(other.begin_, other.begin_ + (end_ - begin_), begin_);
  return *this;
}
