// A record far larger than the usual ones (a whole file list) read from and
// written to a storage queue: what the work queue keeps of it afterwards.
#include <gtest/gtest.h>

#include <string>

#include "workqueue/storage_element.h"
#include "workqueue/tests/work_queue_fixture.h"

namespace {

constexpr int kTakeByBothIds = kYixSelectTid | kYixSelectCid;
constexpr size_t kLargeRecordBytes = 2 * 1024 * 1024;
constexpr uint32_t kLimitedCacheBytes = 512000;

std::string largeRecordText() {
  std::string text(kLargeRecordBytes, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
  return text;
}

class LargeRecordTest : public yix_test::WorkQueueTest {};

// The receive area grows to take the record and is given back once the
// record is read, by a peek as by a take.
TEST_F(LargeRecordTest, TheReceiveAreaShrinksBackAfterALargeRecord) {
  yixStorageDescriptor descriptor("LARGE", true, 1, 0);
  yixStorageElement partition("LARGE_0", true, &descriptor.lock(), descriptor.cache());
  ASSERT_EQ(0, partition.open(hpyl_, false)) << yix_test::lastErrorText();
  const std::string text = largeRecordText();
  yix_test::Record record("TIDL", 40, text);
  ASSERT_EQ(0, partition.write(hpyl_, &record, nullptr)) << yix_test::lastErrorText();

  yix_test::Record peeked("TIDL", 40, "");
  ASSERT_EQ(0, partition.peek_first(hpyl_, &peeked, kTakeByBothIds));
  EXPECT_TRUE(peeked.text() == text);
  EXPECT_LE(partition.receiveSize(), yixStorageElement::kReceiveKept);

  yix_test::Record taken("TIDL", 40, "");
  ASSERT_EQ(0, partition.read(false, hpyl_, &taken, kTakeByBothIds, nullptr));
  EXPECT_TRUE(taken.text() == text);
  EXPECT_LE(partition.receiveSize(), yixStorageElement::kReceiveKept);
  ASSERT_EQ(0, partition.close(hpyl_, false));
}

// A limited cache keeps the small records and not one larger than itself,
// which is read whole from the storage queue.
TEST_F(LargeRecordTest, ALimitedCacheDoesNotKeepARecordLargerThanItself) {
  yixStorageDescriptor descriptor("CACHED", true, 1, kLimitedCacheBytes);
  yixStorageElement partition("CACHED_0", true, &descriptor.lock(), descriptor.cache());
  ASSERT_EQ(0, partition.open(hpyl_, false)) << yix_test::lastErrorText();
  yix_test::CachedRecord small("TIDS", 40, "small");
  ASSERT_EQ(0, partition.write(hpyl_, &small, nullptr)) << yix_test::lastErrorText();
  const uint32_t smallBytes = descriptor.cache()->byteTotal();
  EXPECT_GT(smallBytes, 0u);
  const std::string text = largeRecordText();
  yix_test::CachedRecord large("TIDL", 41, text);
  ASSERT_EQ(0, partition.write(hpyl_, &large, nullptr)) << yix_test::lastErrorText();
  EXPECT_EQ(smallBytes, descriptor.cache()->byteTotal());
  EXPECT_EQ(1u, descriptor.cache()->itemCount());

  yix_test::Record peeked("TIDL", 41, "");
  ASSERT_EQ(0, partition.peek_first(hpyl_, &peeked, kTakeByBothIds));
  EXPECT_TRUE(peeked.text() == text);
  EXPECT_EQ(smallBytes, descriptor.cache()->byteTotal());
  yix_test::Record taken("TIDL", 41, "");
  ASSERT_EQ(0, partition.read(false, hpyl_, &taken, kTakeByBothIds, nullptr));
  EXPECT_TRUE(taken.text() == text);
  yix_test::Record stillThere("TIDS", 40, "");
  ASSERT_EQ(0, partition.read(false, hpyl_, &stillThere, kTakeByBothIds, nullptr));
  EXPECT_EQ("small", stillThere.text());
  ASSERT_EQ(0, partition.close(hpyl_, false));
}

}  // namespace
