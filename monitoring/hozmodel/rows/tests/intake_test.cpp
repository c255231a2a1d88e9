// The data areas behind the element, reference and request frame: records
// taken in by a reference of an element, read back through a report
// request of the element and its table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alerts/err_data_item.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "inflight/inflight_list.h"
#include "inflight/tests/inflight_records.h"
#include "performance/perf_list.h"
#include "performance/perf_rows.h"
#include "performance/tests/perf_records.h"
#include "rows/tests/model_records.h"

namespace hoz {
namespace {

using testing::HeldItem;
using testing::PerfBytes;
using testing::PerfSample;

class CapturingTable : public ReportTable {
 public:
  unsigned FilterRow(const void*) override { return 1; }
  unsigned AddRows(const void* rows, int count) override {
    for (int i = 0; i < count; ++i) this->rows.emplace_back(static_cast<const char*>(rows), size);
    return 0;
  }
  int Level() const override { return 1; }
  int ZoomDirection() const override { return 0; }
  uint32_t Interval() const override { return 60; }
  size_t size = 0;
  std::vector<std::string> rows;
};

class Sample : public hoz_Sample {
 public:
  Sample(int dataType, int sampleType) : dataType_(dataType), sampleType_(sampleType) {}
  ReportTable* Table() override { return &table; }
  int DataType() const override { return dataType_; }
  int SampleType() const override { return sampleType_; }
  int SubnodeCount() const override { return 0; }
  const char* BusinessFlow() const override { return nullptr; }
  int IsUAdvisor() const override { return 0; }
  CapturingTable table;

 private:
  int dataType_, sampleType_;
};

// An element with one attached-looking reference and one report request.
struct Model : ::testing::Test {
  void SetUp() override { InstallModelHooks(); }
  void TearDown() override {
    ClearPendingRequests(*element);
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
  void Open(StatRef& request, Sample& sample, size_t rowBytes) {
    request.DataType = sample.DataType();
    request.SampleType = sample.SampleType();
    sample.table.size = rowBytes;
    request.requestItem.AddToList(&sample.requests, 1, &request);
    ASSERT_EQ(element->SetSubnode(request), 1);
  }

  std::unique_ptr<StatBEItem> owner = std::make_unique<StatBEItem>("PAYROLL", kKindBusiness, 1);
  StatBEItem* element = owner.get();
};

TEST_F(Model, AResponseMatchesItsRequestAndReachesAnIntervalizedRequestsTotals) {
  AnchorRef& ref = Attach(kElementBusiness);
  StatRef request;
  Sample sample(1, kSampleTfcCounts);
  Open(request, sample, kTfcCountsRowBytes);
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
  EXPECT_EQ(ref.performance->First()->Current.Resp.Count, 1u);
  EXPECT_EQ(ref.performance->First()->Current.Resp.Sum.seconds, 3u);
  EXPECT_EQ(element->LongestServiceSeconds, 4u);
  EXPECT_EQ(element->performanceList.Count(), 1);
  EXPECT_EQ(request.GetData(), 1);
  ASSERT_FALSE(sample.table.rows.empty());
  EXPECT_EQ(RowWord(reinterpret_cast<const unsigned char*>(sample.table.rows[0].data()), 836),
            1u);  // the request
  ResetPerfCurrent(*element);
  EXPECT_EQ(ref.performance->First()->History.Resp.Count, 1u);
  EXPECT_EQ(ref.performance->First()->Current.Resp.Count, 0u);
  request.Unbind();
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
  StatRef request;
  Sample sample(1, kSampleAlerts);
  Open(request, sample, kAlertRowBytes);
  std::vector<unsigned char> bytes(AlertLength(0, 3), 0);
  bytes[8] = 2;  // severity 2
  std::memcpy(bytes.data() + kAlertHeaderBytes, "abc", 3);
  HeldItem item(bytes, kRecordAlert);
  EXPECT_EQ(AnchorRefUpdateErrData(ref, item.get()), 1);
  item.Close();
  EXPECT_EQ(ref.alertList.counts[3], 1u);
  EXPECT_EQ(request.GetData(), 1);
  EXPECT_EQ(request.GetData(), 0);
  ASSERT_EQ(sample.table.rows.size(), 1u);
  EXPECT_EQ(sample.table.rows[0].substr(268, 3), "abc");
  request.Unbind();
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

}  // namespace
}  // namespace hoz
