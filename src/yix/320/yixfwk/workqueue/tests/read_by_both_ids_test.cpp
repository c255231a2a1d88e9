// A record taken by both its ids over a transport that selects by both at
// once (pylmqs5) and over one that honours a single id (the loopback exit,
// which selects by the correlation id alone when given both).
#include <gtest/gtest.h>

#include <string>

#include "workqueue/storage_element.h"
#include "workqueue/tests/storage_call_counts.h"
#include "workqueue/tests/work_queue_fixture.h"

namespace {

using yix_test::Record;
constexpr int kByBothIds = kYixSelectTid | kYixSelectCid;

struct TransportCase {
  const char* element;
  // Gets of each take once the first has shown how the transport selects;
  // 0: not counted (a browse that depends on the order).
  int getsPerTake;
};

class ReadByBothIdsTest : public yix_test::WorkQueueTest,
                          public ::testing::WithParamInterface<TransportCase> {
 protected:
  const char* element() const override { return GetParam().element; }
};

TEST_P(ReadByBothIdsTest, EachTakeGivesTheRecordWithBothIds) {
  // No cache: every read goes to the storage queue.
  yixStorageDescriptor descriptor("BOTH", true, 1, 0);
  yixStorageElement partition("BOTH_0", true, &descriptor.lock(), descriptor.cache());
  ASSERT_EQ(0, partition.open(hpyl_, false)) << yix_test::lastErrorText();
  // Each record follows one with the same TID and one with the same CID.
  for (const char* tid : {"TIDA", "TIDB"}) {
    for (uint32_t kind : {40u, 41u}) {
      Record record(tid, kind, std::string(tid) + std::to_string(kind));
      ASSERT_EQ(0, partition.write(hpyl_, &record, nullptr)) << yix_test::lastErrorText();
    }
  }
  const struct {
    const char* tid;
    uint32_t kind;
  } takes[] = {{"TIDB", 41}, {"TIDA", 41}, {"TIDB", 40}, {"TIDA", 40}};
  bool first = true;
  for (const auto& take : takes) {
    const std::string wanted = std::string(take.tid) + std::to_string(take.kind);
    Record taken(take.tid, take.kind, "");
    const int before = yix_test::storageCalls().gets;
    ASSERT_EQ(0, partition.read(false, hpyl_, &taken, kByBothIds, nullptr)) << wanted;
    EXPECT_EQ(wanted, taken.text());
    if (!first && GetParam().getsPerTake > 0) {
      EXPECT_EQ(GetParam().getsPerTake, yix_test::storageCalls().gets - before) << wanted;
    }
    first = false;
  }
  Record none("TIDA", 40, "");
  EXPECT_EQ(257, partition.read(false, hpyl_, &none, kByBothIds, nullptr));
  EXPECT_EQ(0u, descriptor.lock().writeActive());
  ASSERT_EQ(0, partition.close(hpyl_, false));
}

INSTANTIATE_TEST_SUITE_P(Transports, ReadByBothIdsTest,
                         ::testing::Values(TransportCase{"YIXWQCLIENT", 1},
                                           TransportCase{"YIXWQLOOPBACK", 0}),
                         [](const auto& info) {
                           return std::string(info.param.getsPerTake == 1 ? "BothAtOnce"
                                                                          : "OneIdOnly");
                         });

}  // namespace
