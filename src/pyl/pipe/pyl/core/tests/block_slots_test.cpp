#include "core/block_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pyl {
namespace {

const void* blockAt(uintptr_t n) { return reinterpret_cast<const void*>(0x20000 + 32 * n); }

TEST(BlockSlots, EachBlockKeepsItsSlotThroughGrowthAndChurn) {
  BlockSlots slots;
  EXPECT_EQ(slots.find(nullptr), 0u);
  constexpr uintptr_t kMany = 3000;
  std::vector<uintptr_t> current(kMany);
  for (uintptr_t n = 0; n < kMany; ++n)
    slots.set(blockAt(current[n] = n), static_cast<uint32_t>(n + 1));
  for (uintptr_t n = 0; n < kMany; ++n) ASSERT_EQ(slots.find(blockAt(n)), n + 1) << n;
  EXPECT_EQ(slots.find(blockAt(kMany)), 0u);
  // Rounds of retiring and entering fill the table with removed marks.
  uintptr_t next = kMany;
  for (int round = 0; round < 20; ++round)
    for (size_t i = round % 2; i < kMany; i += 2) {
      slots.erase(blockAt(current[i]));
      slots.set(blockAt(current[i] = next++), static_cast<uint32_t>(i + 1));
    }
  EXPECT_EQ(slots.size(), kMany);
  for (size_t i = 0; i < kMany; ++i) ASSERT_EQ(slots.find(blockAt(current[i])), i + 1) << i;
  size_t found = 0;
  for (uintptr_t n = 0; n < next; ++n) found += slots.find(blockAt(n)) != 0 ? 1 : 0;
  EXPECT_EQ(found, kMany);
}

TEST(BlockSlots, SettingAgainReplacesAndErasingTwiceIsHarmless) {
  BlockSlots slots;
  slots.set(blockAt(7), 3);
  slots.set(blockAt(7), 9);
  EXPECT_EQ(slots.find(blockAt(7)), 9u);
  EXPECT_EQ(slots.size(), 1u);
  slots.erase(blockAt(7));
  EXPECT_EQ(slots.find(blockAt(7)), 0u);
  slots.erase(blockAt(7));
  EXPECT_EQ(slots.size(), 0u);
  slots.set(nullptr, 4);  // no block at address 0
  EXPECT_EQ(slots.size(), 0u);
}

}  // namespace
}  // namespace pyl
