// Records written by another process into a real data queue, read back
// as the agent's router reads them and handed to the model as its cache
// thread hands them: a response meets its request, an alert is kept, a
// client's send with its workflow becomes a message in flight.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "child_process.h"
#include "hozbase/data_queue.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/shm.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "inflight/inflight_list.h"
#include "inflight/tests/inflight_records.h"
#include "performance/perf_list.h"
#include "performance/tests/perf_records.h"
#include "trace_capture.h"

namespace hoz {
namespace {

constexpr uint32_t kRing = 16384;

template <class T>
auto infoOf(const T& object) {
  decltype(object.info) info;
  object.GetInfo(&info);
  return info;
}

struct Written {
  uint32_t type;
  std::vector<unsigned char> bytes;
};

std::vector<Written> records() {
  testing::PerfSample call;
  call.msgKind = 1;
  call.seconds = 1000;
  testing::PerfSample answer = call;
  answer.msgKind = 2;
  answer.seconds = 1002;
  answer.millis = 500;
  std::vector<unsigned char> alert(AlertLength(0, 5), 0);
  alert[8] = 3;
  std::memcpy(alert.data() + kAlertHeaderBytes, "alarm", 5);
  std::vector<unsigned char> send = testing::EventBytes(testing::Event{});
  const std::vector<unsigned char> flow = testing::WorkflowBytes({"SrvComp", kClientComponent});
  send.insert(send.end(), flow.begin(), flow.end());
  testing::Event reply;
  reply.type = kRcveReply;
  reply.tag = "1.2";
  reply.seconds = 1004;
  return {{kRecordPerformance, testing::PerfBytes(call)},
          {kRecordPerformance, testing::PerfBytes(answer)},
          {kRecordAlert, alert},
          {kRecordWorkflow, send},
          {kRecordInflight, testing::EventBytes(reply)}};
}

class ChannelIntake : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    SetNotifyWaitMillisForTesting(50);
    InstallModelHooks();
  }
  void TearDown() override {
    SetModelHooks(ModelHooks{});
    SetNotifyWaitMillisForTesting(5000);
  }
};

TEST_F(ChannelIntake, AWriterProcesssRecordsReachTheModel) {
  Shm memory(3, kDqHeaderBytes + kRing);
  Notify readerEvent(2, 1);
  Notify writerEvent(2, 1);
  Lock lock(1);
  const ShmInfo memoryName = infoOf(memory);
  const EventInfo readerName = infoOf(readerEvent);
  const EventInfo writerName = infoOf(writerEvent);
  const LockInfo lockName = infoOf(lock);
  DataQueue reader("ring", &memory, kDqHeaderBytes + kRing, &readerEvent, &writerEvent, &lock,
                   kDqLocalQueue | kDqSegments, 1, MakeCacheItem);
  ASSERT_TRUE(reader.valid);

  testing::ChildProcess writer([&](int report) {
    Shm openedMemory(memoryName);
    Notify openedReader(readerName);
    Notify openedWriter(writerName);
    Lock openedLock(lockName);
    DataQueue queue(nullptr, &openedMemory, 0, &openedReader, &openedWriter, &openedLock, 0, 1);
    for (const Written& record : records())
      if (queue.write(nullptr, record.type, record.bytes.data(),
                      static_cast<uint32_t>(record.bytes.size())) != 0)
        testing::ChildProcess::say(report, 'x');
    testing::ChildProcess::say(report, 'w');
    testing::ChildProcess::linger();
  });
  ASSERT_EQ(writer.next(), 'w');

  StatBEItem element("PAYROLL", kKindClient, 1);
  auto* ref = new AnchorRef;
  ref->service = testing::PerfService(900, true, kElementClient);
  ref->alertsmax = 10;
  ref->inflightmessages = 10;
  ref->EndTime = CurrentTime();
  ref->elementItem.AddToList(&element.anchorList, 0, ref);

  size_t taken = 0;
  for (int turn = 0; turn < 100 && taken < records().size(); ++turn) {
    ASSERT_EQ(reader.read_dq(nullptr, 0), 0);
    std::unique_ptr<ItemList> list;
    reader.read_cache(&list);
    while (list && list->Count()) {
      auto* item = static_cast<CacheItem*>(list->PopFront());
      ASSERT_EQ(CheckRecord(item->dataType, item->length, true, false), RecordCheck::Accepted);
      BeginAddUsers(&item);
      switch (item->dataType) {
        case kRecordPerformance:
          EXPECT_EQ(AnchorRefUpdatePerfData(*ref, item), 1);
          break;
        case kRecordAlert:
          EXPECT_EQ(AnchorRefUpdateErrData(*ref, item), 1);
          break;
        case kRecordWorkflow:
          EXPECT_EQ(AnchorRefUpdateWorkflowData(*ref, item), 1);
          break;
        default:
          EXPECT_EQ(AnchorRefUpdateInflightData(*ref, item), 1);
          break;
      }
      EndAddUsers(&item);
      ++taken;
    }
  }
  ASSERT_EQ(taken, records().size());
  ASSERT_NE(ref->performance, nullptr);
  const PerfBSItem* total = ref->performance->First();
  EXPECT_EQ(total->Current.RespCount, 1u);
  EXPECT_EQ(total->LastRespServiceTime.seconds, 2u);
  EXPECT_EQ(total->LastRespServiceTime.millis, 500u);
  EXPECT_EQ(ref->alertList.counts[4], 1u);
  ASSERT_EQ(ref->inflightList.entries.Count(), 1);
  EXPECT_EQ(FirstEntry(ref->inflightList)->Updates, 3u);
}

}  // namespace
}  // namespace hoz
