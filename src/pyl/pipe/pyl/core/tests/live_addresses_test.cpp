#include "core/live_addresses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pyl {
namespace {

const void* addressOf(uintptr_t n) { return reinterpret_cast<const void*>(0x10000 + 16 * n); }

TEST(LiveAddresses, AddedUntilRemovedThroughGrowthAndChurn) {
  LiveAddresses set;
  EXPECT_FALSE(set.contains(nullptr));
  // Far past the first table, then many rounds of release and reuse so
  // that removed marks fill tables and force rebuilds.
  constexpr uintptr_t kMany = 5000;
  std::vector<uintptr_t> current(kMany);
  for (uintptr_t n = 0; n < kMany; ++n) set.add(addressOf(current[n] = n));
  for (uintptr_t n = 0; n < kMany; ++n) ASSERT_TRUE(set.contains(addressOf(n))) << n;
  EXPECT_FALSE(set.contains(addressOf(kMany)));
  uintptr_t next = kMany;
  for (int round = 0; round < 20; ++round)
    for (size_t i = round % 2; i < kMany; i += 2) {
      set.remove(addressOf(current[i]));
      set.add(addressOf(current[i] = next++));
    }
  for (uintptr_t id : current) ASSERT_TRUE(set.contains(addressOf(id))) << id;
  size_t live = 0;
  for (uintptr_t n = 0; n < next; ++n) live += set.contains(addressOf(n)) ? 1 : 0;
  EXPECT_EQ(live, kMany);
  set.add(addressOf(1));
  set.add(addressOf(1));
  set.remove(addressOf(1));
  EXPECT_FALSE(set.contains(addressOf(1)));
  set.remove(addressOf(1));  // absent: no effect
  EXPECT_FALSE(set.contains(addressOf(1)));
}

// Readers never lose an address that stays while writers churn others (and
// rebuild tables) around it.
TEST(LiveAddresses, ReadersSeeStableAddressesDuringChurn) {
  LiveAddresses set;
  constexpr uintptr_t kStable = 300;
  for (uintptr_t n = 0; n < kStable; ++n) set.add(addressOf(n));
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> misses{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop.load())
        for (uintptr_t n = 0; n < kStable; ++n)
          if (!set.contains(addressOf(n))) misses.fetch_add(1);
    });
  for (uintptr_t n = kStable; n < 200000; ++n) {
    set.add(addressOf(n));
    if (n >= kStable + 500) set.remove(addressOf(n - 500));
  }
  stop.store(true);
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(misses.load(), 0u);
}

}  // namespace
}  // namespace pyl
