// Records the agent released are made again with their buffers, also when
// another thread released them; a buffer grows keeping what it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "hozbase/cache_item.h"

namespace hoz {
namespace {

CacheItem* made() { return static_cast<CacheItem*>(MakeCacheItem()); }

// Opening and closing a user window without adding a user lets the item go. Only this function's
// copy of the pointer becomes null; the caller's keeps the old address, which the tests compare
// with later items.
void release(CacheItem* item) {
  BeginAddUsers(&item);
  EndAddUsers(&item);
  ASSERT_EQ(item, nullptr);
}

TEST(KeptItems, AReleasedRecordIsMadeAgainEmptyWithItsBufferUnlessTheBufferIsLarge) {
  struct Case {
    uint32_t bytes;
    bool bufferKept;
  } cases[] = {{100, true}, {8192, true}, {8193, false}, {1u << 20, false}};
  // The sizes meet the limit from both sides: a buffer of 8192 bytes stays with its record, one of
  // 8193 is given up while the record itself is still reused.
  for (const Case& c : cases) {
    CacheItem* item = made();
    ASSERT_TRUE(item->Reserve(c.bytes));
    std::memset(item->data, 7, c.bytes);
    item->length = c.bytes;
    item->dataType = 4;
    const unsigned char* buffer = item->data;
    const uint32_t capacity = item->capacity;
    release(item);
    CacheItem* again = made();
    EXPECT_EQ(again, item) << c.bytes;
    // The length and type set above must be back at 0, or the next user would take old bytes for
    // its own.
    EXPECT_EQ(again->length, 0u);
    EXPECT_EQ(again->dataType, 0u);
    EXPECT_EQ(again->users, 0);
    EXPECT_EQ(again->item.List(), nullptr);
    if (c.bufferKept) {
      EXPECT_EQ(again->data, buffer) << c.bytes;
      EXPECT_EQ(again->capacity, capacity);
    } else {
      EXPECT_EQ(again->data, nullptr) << c.bytes;
      EXPECT_EQ(again->capacity, 0u);
    }
    release(again);
  }
}

TEST(KeptItems, RecordsReleasedOnAnotherThreadAreMadeAgainHere) {
  constexpr size_t kRecords = 200;
  std::vector<CacheItem*> items;
  for (size_t i = 0; i < kRecords; ++i) {
    items.push_back(made());
    ASSERT_TRUE(items.back()->Reserve(64));
  }
  // The addresses are noted before the other thread releases them, as they are the only way to
  // recognise the records afterwards.
  const std::set<CacheItem*> released(items.begin(), items.end());
  std::thread other([&] {
    for (CacheItem* item : items) release(item);
  });
  other.join();
  size_t again = 0;
  for (size_t i = 0; i < kRecords; ++i) {
    CacheItem* item = made();
    // A record counts only if its address is known and its buffer came along; the order in which
    // the records return is left open.
    again += released.count(item) && item->capacity >= 64;
    items[i] = item;
  }
  EXPECT_EQ(again, kRecords);
  for (CacheItem* item : items) release(item);
}

// The model's derived events lock under the element lock, the reader's
// records before it: a released item goes back to its own maker only.
TEST(KeptItems, TheModelsItemsAndTheReadersAreKeptApart) {
  CacheItem* model = MakeModelItem();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->Reserve(1500));
  const unsigned char* buffer = model->data;
  release(model);
  // Made while the released model item is waiting for reuse, so getting that address here would
  // mean the two makers share their items.
  CacheItem* read = made();
  EXPECT_NE(read, model) << "a model item made again as a read record";
  CacheItem* again = MakeModelItem();
  EXPECT_EQ(again, model);
  EXPECT_EQ(again->keeper, ItemKeeper::Model);
  EXPECT_EQ(again->data, buffer);
  EXPECT_EQ(again->length, 0u);
  release(read);
  // The model item is still held at this point and the read record has just been released, which
  // makes it the one a shared store would hand out.
  CacheItem* next = MakeModelItem();
  EXPECT_NE(next, read) << "a read record made again as a model item";
  release(next);
  release(again);
}

TEST(KeptItems, AGrownBufferKeepsWhatItHeld) {
  CacheItem* item = made();
  ASSERT_TRUE(item->Reserve(10));
  std::memcpy(item->data, "abcdefghij", 10);
  const unsigned char* small = item->data;
  // The second argument is the number of bytes to carry over. Asking for less than the capacity
  // neither shrinks nor moves the buffer.
  ASSERT_TRUE(item->Reserve(6, 6));
  EXPECT_EQ(item->data, small);  // room enough: the same buffer
  // Built on the actual capacity and not on the 10 asked for, since Reserve may have given more;
  // only going past it is sure to need a new buffer.
  const uint32_t grown = item->capacity + 20;
  ASSERT_TRUE(item->Reserve(grown, 10));
  EXPECT_NE(item->data, small);
  EXPECT_EQ(item->capacity, grown);
  EXPECT_EQ(std::memcmp(item->data, "abcdefghij", 10), 0);
  release(item);
}

}  // namespace
}  // namespace hoz
