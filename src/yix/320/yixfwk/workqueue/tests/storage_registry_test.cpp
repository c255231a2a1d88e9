/*
 * Checks how TIDs are hashed and how a yixStorageDescriptor assigns them to partitions. A TID is
 * tied to one partition by its first write, each further write adds a reference and each read
 * drops one, until the TID is unknown again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/byte_cursor.h"
#include "yixfw320/yix_storage.h"

namespace {

std::vector<uint8_t> tidOfWords(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> tid;
  for (uint32_t word : words) yixfwk::writeWord(tid, word);
  return tid;
}

TEST(StorageRegistryTest, TidHashAddsTheWordsModuloTheBuckets) {
  EXPECT_EQ(21u, yix_tid_hash(tidOfWords({1, 2, 3, 4, 5, 6}).data()));
  // 1013 + 2026 is 3039, three times 1013, so the remainder is 0.
  EXPECT_EQ(0u, yix_tid_hash(tidOfWords({1013, 2026, 0, 0, 0, 0}).data()));
  EXPECT_EQ(0u, yix_tid_hash(nullptr));
}

TEST(StorageRegistryTest, LeastLoadedPartitionAndReferenceCounts) {
  yixStorageDescriptor descriptor("Q", true, 4, 1000);
  const int loads[] = {3, 1, 1, 4};
  uint32_t next = 1;
  for (int partition = 0; partition < 4; ++partition)
    for (int i = 0; i < loads[partition]; ++i)
      ASSERT_EQ(0, descriptor.write(tidOfWords({next++, 0, 0, 0, 0, 0}).data(), partition));
  // Partitions 1 and 2 both hold one TID; the lower number wins the tie.
  EXPECT_EQ(1, descriptor.findPartition());

  std::vector<uint8_t> tid = tidOfWords({7777, 1, 0, 0, 0, 0});
  EXPECT_EQ(-1, descriptor.write(tid.data(), -1));
  EXPECT_EQ(-1, descriptor.write(tid.data(), 4));
  EXPECT_EQ(-1, descriptor.peek(tid.data()));
  ASSERT_EQ(0, descriptor.write(tid.data(), 2));
  ASSERT_EQ(0, descriptor.write(tid.data(), 2));
  EXPECT_EQ(-1, descriptor.write(tid.data(), 3)) << "one partition per TID";
  // One TID from the loop above plus two references to this one; the refused write added nothing.
  EXPECT_EQ(3, descriptor.load(2));
  EXPECT_EQ(2, descriptor.read(tid.data()));
  EXPECT_EQ(1, descriptor.references(tid.data()));
  EXPECT_EQ(2, descriptor.load(2));
  EXPECT_EQ(2, descriptor.read(tid.data()));
  EXPECT_EQ(0, descriptor.references(tid.data()));
  EXPECT_EQ(-1, descriptor.peek(tid.data()));
  EXPECT_EQ(-1, descriptor.read(tid.data()));
}

TEST(StorageRegistryTest, CountsAreKeptWithinTheirRange) {
  // Counts outside the range are clamped, not refused: 65 becomes 64 and -1 becomes 0.
  EXPECT_EQ(64, yixStorageDescriptor("Q", true, 65, 0).count());
  EXPECT_EQ(0, yixStorageDescriptor("Q", true, -1, 0).count());
  yixStorageDescriptor memory("Q", false, 0, 5000);
  EXPECT_EQ(0u, memory.cache()->capacity());
}

}  // namespace
