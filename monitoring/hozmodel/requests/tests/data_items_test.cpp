// Data items: which list each request reads, what it owns and how it
// counts itself in the attached service's entry.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"

namespace hoz {
namespace {

using testing::FakeSample;
using testing::ServiceSetup;

// Performance lists stand in as tokens; the calls on them are recorded.
struct PerfCalls {
  std::vector<std::unique_ptr<int>> made;
  std::vector<PerfBSList*> deleted;
  std::vector<std::pair<PerfBSList*, PerfBSList*>> merged;
  std::vector<PerfBSList*> rolled;
  int reads = 0;
  // Calls still to fail with an exception.
  int failingMakes = 0;
  int failingReads = 0;
};
PerfCalls* calls = nullptr;

ModelHooks recordingHooks() {
  ModelHooks hooks;
  hooks.NewPerfList = [] {
    if (calls->failingMakes > 0 && calls->failingMakes--) throw std::runtime_error("no list");
    calls->made.push_back(std::make_unique<int>(0));
    return reinterpret_cast<PerfBSList*>(calls->made.back().get());
  };
  hooks.DeletePerfList = [](PerfBSList* list) { calls->deleted.push_back(list); };
  hooks.MergePerfList = [](PerfBSList* into, PerfBSList* from) {
    calls->merged.emplace_back(into, from);
  };
  hooks.ResetDetailCurrent = [](PerfBSList* list, TimeValue) { calls->rolled.push_back(list); };
  hooks.GetPerfDetail = [](PerfBSList*, StatRef&, AnchorRef*, TimeValue) {
    if (calls->failingReads > 0 && calls->failingReads--) throw std::runtime_error("no row");
    ++calls->reads;
    return 1;
  };
  return hooks;
}

class DataItems : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = &recorded;
    SetModelHooks(recordingHooks());
  }
  void TearDown() override {
    SetModelHooks(ModelHooks{});
    calls = nullptr;
  }
  StatRef& bound(FakeSample& sample, const char* name, int kind) {
    StatRef& request = sample.NewRequest();
    list.AddSubnode(name, kind)->SetSubnode(request);
    return request;
  }
  // The result of a call made on another thread, which sees a lock the
  // element kept as taken; none when it did not finish in time.
  template <typename Call>
  static std::optional<int> fromAnotherThread(Call call) {
    std::packaged_task<int()> task(call);
    std::future<int> result = task.get_future();
    std::thread worker(std::move(task));
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      worker.detach();
      return std::nullopt;
    }
    worker.join();
    return result.get();
  }
  static DataItem& onlyItem(StatRef& request) {
    return *static_cast<DataItem*>(request.dataItems.FirstObject());
  }
  AvoAnchor* client() {
    ServiceSetup setup;
    setup.name = "TELLER";
    setup.kind = kKindClient;
    setup.perfType = 0x40;
    return bench.Attach(setup);
  }

  PerfCalls recorded;
  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
};

TEST_F(DataItems, AnInteractiveInflightRequestReadsTheReferencesOwnList) {
  FakeSample sample(kSampleInflightRows, kInteractive, 2936);
  StatRef& request = bound(sample, "TELLER", kKindClient);
  AvoAnchor* anchor = client();
  EXPECT_EQ(onlyItem(request).pData, &anchor->pRef->inflightList);
  EXPECT_EQ(bench.Entry(anchor).InflightRequests, 0);
}

TEST_F(DataItems, AnIntervalizedInflightRequestCountsItselfInAndOut) {
  FakeSample sample(kSampleInflightRows, 1, 2936);
  StatRef& request = bound(sample, "TELLER", kKindClient);
  AvoAnchor* anchor = client();
  DataItem& item = onlyItem(request);
  EXPECT_NE(item.pData, &anchor->pRef->inflightList);
  EXPECT_EQ(static_cast<InflightDataList*>(item.pData)->SampleType, kSampleInflightRows);
  EXPECT_EQ(bench.Entry(anchor).InflightRequests, 1);
  EXPECT_EQ(list.ClearSubnode(request), 1);
  EXPECT_EQ(bench.Entry(anchor).InflightRequests, 0);
  EXPECT_EQ(anchor->pRef->dataItems.Count(), 0);
  EXPECT_EQ(list.ClearSubnode(request), 0) << "no longer bound";
}

TEST_F(DataItems, SituationsOfTheAdvisorDoNotCountThemselves) {
  FakeSample sample(kSampleEteDetail, 2, 2404);
  sample.uadvisor = 1;
  bound(sample, "TELLER", kKindClient);
  AvoAnchor* anchor = client();
  EXPECT_EQ(bench.Entry(anchor).EteComponentRequests, 0);
  FakeSample counted(kSampleEteDetail, 2, 2404);
  StatRef& request = counted.NewRequest();
  list.FindSubnode("TELLER")->SetSubnode(request);
  EXPECT_EQ(bench.Entry(anchor).EteComponentRequests, 1) << "bound after the attach";
}

TEST_F(DataItems, AServersPerformanceRequestsReadOneTotalWithTheRetainedFigures) {
  FakeSample sample(kSampleMsgSize, kInteractive, 1140);
  StatRef& request = bound(sample, "PAYROLL", kKindBusiness);
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  StatBEItem& e = *list.FindSubnode("PAYROLL");
  ASSERT_NE(e.RetainedPerfList, nullptr);
  ASSERT_NE(request.totalPerformance, nullptr);
  EXPECT_EQ(request.dataItems.Count(), 2);
  for (GenericItem* i = request.dataItems.Head(); i; i = i->Next())
    EXPECT_EQ(static_cast<DataItem*>(i->Object())->pData, request.totalPerformance);
  ASSERT_GE(recorded.merged.size(), 3u);
  EXPECT_EQ(recorded.merged[0].first, request.totalPerformance);
  EXPECT_EQ(recorded.merged[0].second, e.RetainedPerfList);
  EXPECT_TRUE(recorded.rolled.empty()) << "an interactive request rolls nothing over";
  EXPECT_EQ(request.GetData(), 1);
  EXPECT_EQ(recorded.reads, 1) << "one grand total, not one per service";
}

TEST_F(DataItems, AClientsIntervalizedPerformanceRequestOwnsItsList) {
  FakeSample sample(kSampleMsgRate, 1, 1048);
  StatRef& request = bound(sample, "TELLER", kKindClient);
  AvoAnchor* anchor = client();
  DataItem& item = onlyItem(request);
  ASSERT_NE(anchor->pRef->performance, nullptr);
  EXPECT_NE(item.pData, anchor->pRef->performance);
  EXPECT_EQ(recorded.rolled.back(), item.pData);
  auto* own = static_cast<PerfBSList*>(item.pData);
  EXPECT_EQ(request.GetData(), 1);
  list.ClearSubnode(request);
  ASSERT_FALSE(recorded.deleted.empty());
  EXPECT_EQ(recorded.deleted.back(), own);
}

TEST_F(DataItems, AnElementKindRequestHasNoDataItems) {
  FakeSample sample(kSampleInstances, kInteractive, 920);
  StatRef& request = bound(sample, "PAYROLL", kKindBusiness);
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  EXPECT_EQ(request.dataItems.Count(), 0);
}

TEST_F(DataItems, ARowBuilderThatThrowsLeavesTheElementFreeForTheNextSample) {
  FakeSample sample(kSampleMsgSize, kInteractive, 1140);
  StatRef& request = bound(sample, "PAYROLL", kKindBusiness);
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  recorded.failingReads = 1;
  EXPECT_THROW(request.GetData(), std::runtime_error);
  EXPECT_EQ(fromAnotherThread([&] { return request.GetData(); }), std::optional<int>(1));
  EXPECT_EQ(recorded.reads, 1);
}

TEST_F(DataItems, ABindingThatThrowsLeavesTheRequestUnboundAndTheElementFree) {
  AvoAnchor* anchor = client();
  ASSERT_NE(anchor, nullptr);
  FakeSample sample(kSampleMsgRate, 1, 1048);
  StatRef& request = sample.NewRequest();
  StatBEItem& element = *list.FindSubnode("TELLER");
  recorded.failingMakes = 1;
  EXPECT_THROW(element.SetSubnode(request), std::runtime_error);
  EXPECT_EQ(request.Element(), nullptr);
  EXPECT_EQ(request.dataItems.Count(), 0);
  EXPECT_EQ(anchor->pRef->dataItems.Count(), 0);
  EXPECT_EQ(fromAnotherThread([&] { return element.SetSubnode(request); }), std::optional<int>(1));
  EXPECT_EQ(request.dataItems.Count(), 1);
  EXPECT_EQ(request.GetData(), 1);
}

}  // namespace
}  // namespace hoz
