// Ended references and their ageing, with real attached services.
#include <gtest/gtest.h>

#include <memory>

#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "references/reference_age.h"
#include "requests/status_rows.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::ServiceSetup;

class References : public ::testing::Test {
 protected:
  StatBEItem& element() { return *list.FindSubnode("PAYROLL"); }
  AnchorRef* endedWith(int32_t retain) {
    ServiceSetup setup;
    setup.retaininterval = retain;
    AvoAnchor* anchor = bench.Attach(setup);
    if (!anchor) return nullptr;
    AnchorRef* ref = anchor->pRef;
    bench.End(anchor);
    return ref;
  }
  // Moves the reference's end back by the seconds.
  static void endedAgo(AnchorRef& ref, uint32_t seconds) {
    ref.EndTime = SubtractTime(CurrentTime(), TimeValue{seconds, 0});
  }

  testing::TraceCapture trace;
  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
};

TEST_F(References, RetainIntervalZeroDeletesTheReferenceAsTheServiceEnds) {
  endedWith(0);
  EXPECT_EQ(element().anchorList.Count(), 0);
  EXPECT_EQ(element().ActiveServices, 0u);
}

TEST_F(References, AnEndedReferenceStaysForItsRetainInterval) {
  AnchorRef* ref = endedWith(600);
  ASSERT_NE(ref, nullptr);
  ASSERT_EQ(element().anchorList.Count(), 1);
  EXPECT_EQ(ref->Anchor(), nullptr);
  EXPECT_NE(ref->EndTime.seconds, 0u);
  endedAgo(*ref, 600);
  list.AgeAnchorRef();
  EXPECT_EQ(element().anchorList.Count(), 1) << "600 s are not past 600";
  endedAgo(*ref, 602);
  list.AgeAnchorRef();
  EXPECT_EQ(element().anchorList.Count(), 0);
  EXPECT_TRUE(trace.saw("Application ended, retain interval expired"));
}

TEST_F(References, AReferenceThatEndedAfterTheAgeingTookItsTimeIsKept) {
  AnchorRef* ref = endedWith(600);
  const TimeValue before = SubtractTime(ref->EndTime, TimeValue{5, 0});
  EXPECT_EQ(EndedSeconds(*ref, before), 0u);
  EXPECT_EQ(EndedSeconds(*ref, AddTime(ref->EndTime, TimeValue{7, 0})), 7u);
}

TEST_F(References, AReferenceAnOpenRequestReadsStaysADay) {
  testing::FakeSample sample(kSampleAlerts, kInteractive, 396);
  StatRef& request = sample.NewRequest();
  list.AddSubnode("PAYROLL", kKindBusiness);
  ASSERT_EQ(element().SetSubnode(request), 1);
  AnchorRef* ref = endedWith(0);
  ASSERT_EQ(element().anchorList.Count(), 1) << "its data item keeps it";
  ASSERT_EQ(ref->dataItems.Count(), 1);
  endedAgo(*ref, 86400);
  list.AgeAnchorRef();
  EXPECT_EQ(element().anchorList.Count(), 1);
  EXPECT_TRUE(trace.saw("Application still has samples"));
  endedAgo(*ref, 86402);
  list.AgeAnchorRef();
  EXPECT_EQ(element().anchorList.Count(), 0);
  EXPECT_EQ(request.dataItems.Count(), 0) << "its data items went with it";
  EXPECT_TRUE(trace.saw("Application ended over 24 hours ago"));
}

TEST_F(References, ARequestsReadAgesItsItemsPastTheRetainInterval) {
  testing::FakeSample sample(kSampleAlerts, kInteractive, 396);
  StatRef& request = sample.NewRequest();
  list.AddSubnode("PAYROLL", kKindBusiness);
  element().SetSubnode(request);
  AnchorRef* ref = endedWith(600);
  request.GetData();
  EXPECT_EQ(element().anchorList.Count(), 1);
  endedAgo(*ref, 601);
  request.GetData();
  EXPECT_EQ(request.dataItems.Count(), 0);
  EXPECT_EQ(element().anchorList.Count(), 0) << "the reference went with its last item";
}

TEST_F(References, AttachedServicesGiveOpenRequestsTheirDataItems) {
  testing::FakeSample alerts(kSampleAlerts, kInteractive, 396);
  testing::FakeSample status(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  list.AddSubnode("PAYROLL", kKindBusiness);
  element().SetSubnode(alerts.NewRequest());
  element().SetSubnode(status.NewRequest());
  AvoAnchor* anchor = bench.Attach(ServiceSetup{});
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->pRef->dataItems.Count(), 1) << "none for the element's own kinds";
  auto* item = static_cast<DataItem*>(anchor->pRef->dataItems.FirstObject());
  EXPECT_EQ(item->pData, &anchor->pRef->alertList);
  EXPECT_EQ(item->Request()->SampleType, kSampleAlerts);
}

}  // namespace
}  // namespace hoz
