// The data areas behind the element, reference and request frame: records
// taken in by a reference of an element, read back through a report
// request of the element and its table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "alerts/err_data_item.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "inflight/inflight_list.h"
#include "inflight/inflight_rows.h"
#include "inflight/tests/inflight_records.h"
#include "performance/perf_list.h"
#include "performance/perf_rows.h"
#include "performance/tests/perf_records.h"
#include "rows/tests/model_records.h"
#include "testing/fake_request.h"

namespace hoz {
namespace {

using testing::FakeSample;
using testing::HeldItem;
using testing::PerfBytes;
using testing::PerfSample;

// An element with one attached-looking reference and one report request.
struct Model : ::testing::Test {
  void SetUp() override { InstallModelHooks(); }
  void TearDown() override {
    owner.reset();  // with the hooks still bound, so the lists go too
    SetModelHooks(ModelHooks{});
  }

  // A reference whose service ended just now (kept for its retain
  // interval); the element deletes it at its end.
  AnchorRef& Attach(uint32_t elementType) {
    auto* ref = new AnchorRef;
    ref->service = testing::PerfService(900, true, elementType);
    ref->alertsmax = 10;
    ref->inflightmessages = 10;
    ref->retaininterval = 600;
    ref->EndTime = CurrentTime();
    ref->elementItem.AddToList(&element->anchorList, 0, ref);
    return *ref;
  }
  // The sample's request, bound to the element.
  StatRef& Open(FakeSample& sample) {
    StatRef& request = sample.NewRequest();
    EXPECT_EQ(element->SetSubnode(request), 1);
    return request;
  }

  std::unique_ptr<StatBEItem> owner = std::make_unique<StatBEItem>("PAYROLL", kKindBusiness, 1);
  StatBEItem* element = owner.get();
};

TEST_F(Model, AResponseMatchesItsRequestAndReachesAnIntervalizedRequestsTotals) {
  AnchorRef& ref = Attach(kElementBusiness);
  FakeSample sample(kSampleTfcCounts, 1, kTfcCountsRowBytes);
  StatRef& request = Open(sample);
  element->OnlineFlag = 1;  // as its first attached service made it
  PerfSample call;
  call.msgKind = 1;
  call.seconds = 1000;
  PerfSample answer = call;
  answer.msgKind = 2;
  answer.seconds = 1003;
  for (const PerfSample& s : {call, answer}) {
    HeldItem item(PerfBytes(s), kRecordPerformance);
    EXPECT_EQ(AnchorRefUpdatePerfData(ref, item.get()), 1);
  }
  ASSERT_NE(ref.performance, nullptr);
  EXPECT_EQ(ref.performance->First()->Current.RespCount, 1u);
  EXPECT_EQ(ref.performance->First()->Current.RespTimeSum.seconds, 3u);
  EXPECT_EQ(element->LongestServiceSeconds, 4u);
  EXPECT_EQ(element->performanceList.Count(), 1);
  EXPECT_EQ(request.GetData(), 1);
  ASSERT_FALSE(sample.table.added.empty());
  EXPECT_EQ(RowWord(reinterpret_cast<const unsigned char*>(sample.table.added[0].data()), 836),
            1u);  // the request
  ResetPerfCurrent(*element);
  EXPECT_EQ(ref.performance->First()->History.RespCount, 1u);
  EXPECT_EQ(ref.performance->First()->Current.RespCount, 0u);
}

// A server restarted: the ended process's reference stays for its retain
// interval beside the new one. A request opened then shows the newest
// process's latest sizes and service time, not those the ended one saw last.
TEST_F(Model, ARequestOpenedBesideAnEndedProcessShowsTheNewestLatestFigures) {
  struct Figures {
    uint32_t requestSize, responseSeconds;
  };
  const Figures ended{1712, 4}, running{700, 1};
  for (int dataType : {kInteractive, 1}) {
    SCOPED_TRACE(dataType);
    owner = std::make_unique<StatBEItem>("PAYROLL", kKindBusiness, 1);
    element = owner.get();
    element->OnlineFlag = 1;
    unsigned char theme = 1;
    for (const Figures& f : {ended, running}) {
      AnchorRef& ref = Attach(kElementBusiness);
      PerfSample call;
      call.theme = theme++;
      call.msgKind = 1;
      call.msgSize = f.requestSize;
      PerfSample answer = call;
      answer.msgKind = 2;
      answer.seconds += f.responseSeconds;
      for (const PerfSample& s : {call, answer}) {
        HeldItem item(PerfBytes(s), kRecordPerformance);
        ASSERT_EQ(AnchorRefUpdatePerfData(ref, item.get()), 1);
      }
    }
    FakeSample sizes(kSampleMsgSize, dataType, kMsgSizeRowBytes);
    ASSERT_EQ(Open(sizes).GetData(), 1);
    ASSERT_FALSE(sizes.table.added.empty());
    const auto* row = reinterpret_cast<const unsigned char*>(sizes.table.added[0].data());
    EXPECT_EQ(RowWord(row, 804), running.requestSize);  // the latest request
    FakeSample times(kSampleSvcTime, dataType, kSvcTimeRowBytes);
    ASSERT_EQ(Open(times).GetData(), 1);
    ASSERT_FALSE(times.table.added.empty());
    row = reinterpret_cast<const unsigned char*>(times.table.added[0].data());
    EXPECT_EQ(RowWord(row, 804), running.responseSeconds * 100);  // its service time
    // Both were counted: the longest, in the interval the request reads.
    EXPECT_EQ(RowWord(row, dataType == kInteractive ? 852 : 908), ended.responseSeconds * 100);
  }
}

// A client's processes each have their rows, the newest process's first.
TEST_F(Model, AClientsRowsComeNewestProcessFirst) {
  owner = std::make_unique<StatBEItem>("TELLER", kKindClient, 1);
  element = owner.get();
  element->OnlineFlag = 1;
  for (uint32_t requests : {3u, 5u}) {
    AnchorRef& ref = Attach(kElementClient);
    for (uint32_t i = 0; i < requests; ++i) {
      PerfSample call;
      call.theme = static_cast<unsigned char>(i + 1);
      call.msgKind = 1;
      HeldItem item(PerfBytes(call), kRecordPerformance);
      ASSERT_EQ(AnchorRefUpdatePerfData(ref, item.get()), 1);
    }
  }
  FakeSample counts(kSampleTfcCounts, kInteractive, kTfcCountsRowBytes);
  ASSERT_EQ(Open(counts).GetData(), 1);
  ASSERT_EQ(counts.table.added.size(), 4u);  // the grand and the service total of each
  const auto requestsOf = [&](size_t row) {
    return RowWord(reinterpret_cast<const unsigned char*>(counts.table.added[row].data()), 836);
  };
  EXPECT_EQ(requestsOf(0), 5u);
  EXPECT_EQ(requestsOf(2), 3u);
}

TEST_F(Model, ARecordWithoutEntriesOrWithoutElementIsNotCounted) {
  AnchorRef loose;
  std::vector<unsigned char> bytes = PerfBytes(PerfSample{});
  HeldItem item(bytes, kRecordPerformance);
  EXPECT_EQ(AnchorRefUpdatePerfData(loose, item.get()), 0);
  EXPECT_EQ(AnchorRefUpdateErrData(loose, item.get()), 0);
  EXPECT_EQ(AnchorRefUpdateInflightData(loose, item.get()), 0);
  AnchorRef& ref = Attach(kElementBusiness);
  bytes[28] = 0;
  HeldItem empty(bytes, kRecordPerformance);
  EXPECT_EQ(AnchorRefUpdatePerfData(ref, empty.get()), 0);
  EXPECT_EQ(ref.performance, nullptr);
}

TEST_F(Model, AlertsReachTheReferenceAndAnIntervalizedRequestOnce) {
  AnchorRef& ref = Attach(kElementBusiness);
  FakeSample sample(kSampleAlerts, 1, kAlertRowBytes);
  StatRef& request = Open(sample);
  std::vector<unsigned char> bytes(AlertLength(0, 3), 0);
  bytes[8] = 2;  // severity 2
  std::memcpy(bytes.data() + kAlertHeaderBytes, "abc", 3);
  HeldItem item(bytes, kRecordAlert);
  EXPECT_EQ(AnchorRefUpdateErrData(ref, item.get()), 1);
  item.Close();
  EXPECT_EQ(ref.alertList.counts[3], 1u);
  EXPECT_EQ(request.GetData(), 1);
  EXPECT_EQ(request.GetData(), 0);
  ASSERT_EQ(sample.table.added.size(), 1u);
  EXPECT_EQ(sample.table.added[0].substr(268, 3), "abc");
}

TEST_F(Model, AClientsWorkflowRecordMakesAnEntryAndOthersGoToTheCatcher) {
  AnchorRef& client = Attach(kElementClient);
  testing::Event send;
  std::vector<unsigned char> bytes = testing::EventBytes(send);
  const std::vector<unsigned char> flow = testing::WorkflowBytes({"SrvComp"});
  bytes.insert(bytes.end(), flow.begin(), flow.end());
  HeldItem workflow(bytes, kRecordWorkflow);
  EXPECT_EQ(AnchorRefUpdateWorkflowData(client, workflow.get()), 1);
  ASSERT_EQ(client.inflightList.entries.Count(), 1);
  testing::Event reply;
  reply.type = kRcveReply;
  reply.tag = "1.2";
  HeldItem event(testing::EventBytes(reply), kRecordInflight);
  EXPECT_EQ(AnchorRefUpdateInflightData(client, event.get()), 1);
  EXPECT_EQ(FirstEntry(client.inflightList)->Updates, 3u);

  AnchorRef& server = Attach(kElementBusiness);
  int sent = 0;
  SetInflightSender([&sent](AnchorRef&, CacheItem* wf, CacheItem* ev, ExtraInflight* extra) {
    sent += (wf == nullptr && ev != nullptr && extra != nullptr) ? 1 : 0;
  });
  HeldItem other(testing::EventBytes(reply), kRecordInflight);
  EXPECT_EQ(AnchorRefUpdateInflightData(server, other.get()), 1);
  SetInflightSender({});
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(server.inflightList.entries.Count() + server.inflightList.early.Count(), 0);
}

TEST_F(Model, TheCacheThreadAndTheSampleThreadShareTheElementByItsLock) {
  AnchorRef& ref = Attach(kElementBusiness);
  FakeSample perfSample(kSampleTfcCounts, 1, kTfcCountsRowBytes);
  StatRef& perf = Open(perfSample);
  FakeSample alertSample(kSampleAlerts, 1, kAlertRowBytes);
  StatRef& alerts = Open(alertSample);
  element->OnlineFlag = 1;
  constexpr int kRecords = 300;
  std::thread cache([&] {
    for (int i = 0; i < kRecords; ++i) {
      PerfSample s;
      s.theme = static_cast<unsigned char>(i % 50);
      s.msgKind = i % 2 ? 2 : 1;
      s.seconds = 1000 + static_cast<uint32_t>(i);
      HeldItem item(PerfBytes(s), kRecordPerformance);
      AnchorRefUpdatePerfData(ref, item.get());
      std::vector<unsigned char> alert(AlertLength(0, 0), 0);
      HeldItem raised(alert, kRecordAlert);
      AnchorRefUpdateErrData(ref, raised.get());
    }
  });
  std::thread sample([&] {
    for (int i = 0; i < kRecords; ++i) {
      perf.GetData();
      alerts.GetData();
      ResetPerfCurrent(*element);
    }
  });
  cache.join();
  sample.join();
  element->Lock();
  uint32_t counted = 0;
  for (const PerfMsgGroup& group : ref.performance->First()->History.groups) counted += group.Count;
  for (const PerfMsgGroup& group : ref.performance->First()->Current.groups) counted += group.Count;
  element->Unlock();
  EXPECT_EQ(counted, static_cast<uint32_t>(kRecords));
  EXPECT_EQ(ref.alertList.alerts.Count(), 10);
}

TEST_F(Model, MessagesInFlightAreRenderedWhileTheCacheThreadAddsEvents) {
  AnchorRef& ref = Attach(kElementClient);
  FakeSample rows(kSampleInflightRows, 1, kInflightRowBytes);
  StatRef& intervalized = Open(rows);
  FakeSample shown(kSampleInflightRows, 0, kInflightRowBytes);
  StatRef& interactive = Open(shown);
  constexpr int kMessages = 100;
  std::thread cache([&] {
    const std::vector<unsigned char> flow = testing::WorkflowBytes({"SrvComp", kClientComponent});
    for (int i = 0; i < kMessages; ++i) {
      testing::Event send;
      send.theme = static_cast<unsigned char>(i);
      std::vector<unsigned char> bytes = testing::EventBytes(send);
      bytes.insert(bytes.end(), flow.begin(), flow.end());
      HeldItem workflow(bytes, kRecordWorkflow);
      AnchorRefUpdateWorkflowData(ref, workflow.get());
      testing::Event reply = send;
      reply.type = kRcveReply;
      reply.tag = "1.2";
      HeldItem event(testing::EventBytes(reply), kRecordInflight);
      AnchorRefUpdateInflightData(ref, event.get());
    }
  });
  std::thread sample([&] {
    for (int i = 0; i < kMessages; ++i) {
      intervalized.GetData();
      interactive.GetData();
    }
  });
  cache.join();
  sample.join();
  element->Lock();
  EXPECT_EQ(ref.inflightList.entries.Count(), 10);  // inflightmessages
  element->Unlock();
  interactive.GetData();
  EXPECT_FALSE(shown.table.added.empty());
}

}  // namespace
}  // namespace hoz
