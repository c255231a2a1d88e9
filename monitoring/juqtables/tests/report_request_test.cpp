// Report requests over a real model: which elements a request covers, how
// later elements are attached, set-up refused during termination, the
// request's mode and filters, and the reset when it closes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hozbase/hoz_error.h"
#include "juqtables/allocation.h"
#include "juqtables/model_agent.h"
#include "model_fixture.h"
#include "trace_lines.h"

namespace juqtables_test {
namespace {

// Opens report requests over a model of elements and checks which elements each request refers to.
// A spec goes through the open call, which builds a table object holding a hoz_Sample, and the
// tests read the resulting references with sampleOf and covered. The sample's SubnodeCount doubles
// as its state: -1 is not set up, 0 covers every element, and a positive value counts the named
// subnodes. Set-up is tried at opening and again at each sample while the count is still -1.
// Terminating and the allocation limit are shared switches, so a test that needs set-up to succeed
// later must put them back first.
class JuqReportRequest : public ModelFixture {};

TEST_F(JuqReportRequest, WithoutSubnodesItCoversEveryElementAndLaterOnes) {
  hoz::StatBEItem* billing = addElement("Billing");
  hoz::StatBEItem* shipping = addElement("Shipping");
  auto request = open(requestOn("JUQ.SVRSTATUS"));
  ASSERT_TRUE(request);
  juqtables::hoz_Sample& sample = sampleOf(*request);
  EXPECT_EQ(sample.SubnodeCount(), 0);
  EXPECT_EQ(sample.OnList, 1);
  EXPECT_EQ(sample.SampleType(), juqtables::kSvrStatusSample);
  EXPECT_EQ(covered(*request), (std::vector<hoz::StatBEItem*>{billing, shipping}));

  hoz::StatBEItem* stock = addElement("Stock");
  // An element added while the request is open goes to the front, so Stock leads although it came
  // last. Billing and Shipping, referenced at opening, keep their order of addition.
  EXPECT_EQ(covered(*request), (std::vector<hoz::StatBEItem*>{stock, billing, shipping}));
  EXPECT_EQ(stock->sampleList.Count(), 1);

  request.reset();
  // Closing must also release the reference made after opening, so Stock is checked along with the
  // two that were there from the start.
  for (hoz::StatBEItem* element : {billing, shipping, stock})
    EXPECT_EQ(element->sampleList.Count(), 0) << element->Name;
}

TEST_F(JuqReportRequest, AnOriginNodeFilterOfOperatorOneRestrictsIt) {
  hoz::StatBEItem* billing = addElement("Billing");
  addElement("Shipping");
  agentfw::RequestSpec spec = requestOn("JUQ.SVRSTATUS");
  spec.filters = {textFilter("ORIGINNODE", billing->SubnodeName())};
  auto request = open(spec);
  ASSERT_TRUE(request);
  ASSERT_NE(sampleOf(*request).OriginNode, nullptr);
  EXPECT_STREQ(sampleOf(*request).OriginNode, billing->SubnodeName());
  EXPECT_EQ(covered(*request), std::vector<hoz::StatBEItem*>{billing});

  // A later element of the same subnode is attached, another one is not.
  addElement("Stock");
  EXPECT_EQ(covered(*request), std::vector<hoz::StatBEItem*>{billing});

  // Another operator after it clears the origin node: all elements.
  spec.filters.push_back(textFilter("ORIGINNODE", billing->SubnodeName(), AVO_OPER_NE));
  auto all = open(spec);
  ASSERT_TRUE(all);
  EXPECT_EQ(sampleOf(*all).OriginNode, nullptr);
  // The three are Billing, Shipping and Stock, which was added while the first request was open.
  // The first request keeps its own restriction.
  EXPECT_EQ(covered(*all).size(), 3u);
}

TEST_F(JuqReportRequest, AnUnknownSubnodeIsCountedAndAttachedWhenItAppears) {
  addElement("Billing");
  agentfw::RequestSpec spec = requestOn("JUQ.ALERTS");
  spec.subnodes = {subnodeOf("Shipping")};
  auto request = open(spec);
  ASSERT_TRUE(request);
  // A name without an element still counts, because the request has to remember it for elements
  // that come later.
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), 1);
  EXPECT_TRUE(covered(*request).empty());
  // Having nothing to cover is not a failure: the sample succeeds and gives no rows.
  ASSERT_TRUE(request->sample());
  EXPECT_TRUE(request->rows().empty());

  hoz::StatBEItem* shipping = addElement("Shipping");
  // Attachment goes by subnode name, so this first confirms that the new element carries the very
  // name the request asked for.
  EXPECT_EQ(shipping->SubnodeName(), subnodeOf("Shipping"));
  EXPECT_EQ(covered(*request), std::vector<hoz::StatBEItem*>{shipping});
}

TEST_F(JuqReportRequest, ASubnodeNamedTwiceGetsTwoReferencesButANewElementOne) {
  hoz::StatBEItem* billing = addElement("Billing");
  agentfw::RequestSpec spec = requestOn("JUQ.ALERTS");
  spec.subnodes = {billing->SubnodeName(), billing->SubnodeName(), subnodeOf("Shipping"),
                   subnodeOf("Shipping")};
  auto request = open(spec);
  ASSERT_TRUE(request);
  // Duplicates and unknown names all count: two for Billing and two for Shipping make 4.
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), 4);
  EXPECT_EQ(covered(*request), (std::vector<hoz::StatBEItem*>{billing, billing}));
  hoz::StatBEItem* shipping = addElement("Shipping");
  // Set-up made one reference for each time Billing was named, but an arriving element gets just
  // one, however often its name occurs. Three references result from four names.
  EXPECT_EQ(covered(*request), (std::vector<hoz::StatBEItem*>{shipping, billing, billing}));
}

TEST_F(JuqReportRequest, TwoElementsAddedInTurnNamedInReverseBothGetAReference) {
  agentfw::RequestSpec spec = requestOn("JUQ.ALERTS");
  // The names stand in the opposite order to the arrivals, so attachment must look through all the
  // names and not expect them in turn.
  spec.subnodes = {subnodeOf("Shipping"), subnodeOf("Billing")};
  auto request = open(spec);
  ASSERT_TRUE(request);
  hoz::StatBEItem* billing = addElement("Billing");
  hoz::StatBEItem* shipping = addElement("Shipping");
  // The order comes from the arrivals, newest first. It matches the order of the names only
  // because those were given in reverse.
  EXPECT_EQ(covered(*request), (std::vector<hoz::StatBEItem*>{shipping, billing}));
}

TEST_F(JuqReportRequest, AUadvisorSituationCoversAllDespiteNamedSubnodes) {
  hoz::StatBEItem* billing = addElement("Billing");
  hoz::StatBEItem* shipping = addElement("Shipping");
  agentfw::RequestSpec spec = requestOn("JUQ.ALERTS");
  spec.situation = "UADVISOR_JUQ_ALERTS";
  spec.subnodes = {billing->SubnodeName()};
  auto request = open(spec);
  ASSERT_TRUE(request);
  EXPECT_EQ(sampleOf(*request).IsUAdvisor(), 1);
  // The named subnode is dropped, so the count is 0, meaning every element, and not 1.
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), 0);
  EXPECT_EQ(covered(*request).size(), 2u);
  // Shipping was not named in the spec, so its reference shows that the whole model is covered.
  EXPECT_EQ(shipping->sampleList.Count(), 1);
}

TEST_F(JuqReportRequest, DuringTerminationItStaysNotSetUpAndIsRetried) {
  addElement("Billing");
  agent_.terminating = 1;
  auto request = open(requestOn("JUQ.ALERTS"));
  ASSERT_TRUE(request);
  // The request object exists but its set-up was refused; -1 keeps that apart from 0, which would
  // mean that it covers everything.
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), -1);
  EXPECT_EQ(sampleOf(*request).OnList, 0);
  EXPECT_TRUE(covered(*request).empty());
  // This sample tries the set-up again and is refused again, yet it reports success with no rows.
  ASSERT_TRUE(request->sample());
  EXPECT_TRUE(request->rows().empty());
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), -1);

  agent_.terminating = 0;
  // Clearing the flag is enough: the next sample completes the set-up on the same request, with no
  // need to reopen it.
  ASSERT_TRUE(request->sample());
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), 0);
  EXPECT_EQ(sampleOf(*request).OnList, 1);
  EXPECT_EQ(covered(*request).size(), 1u);
}

TEST_F(JuqReportRequest, WithoutMemoryForAReferenceItStaysNotSetUp) {
  hoz::StatBEItem* billing = addElement("Billing");
  addElement("Shipping");
  juqtables::failAllocationsAfter(3);  // the request object, its list, one reference
  auto request = open(requestOn("JUQ.SVRSTATUS"));
  // The limit is lifted before the assertion, since a failing ASSERT leaves the test at once and
  // would otherwise let the shortage reach later tests.
  juqtables::failAllocationsAfter(-1);
  ASSERT_TRUE(request);
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), -1);
  EXPECT_EQ(sampleOf(*request).OnList, 0);
  // One reference had been made before the second failed. It must be undone, or the element would
  // keep a reference of a request that counts as not set up.
  EXPECT_EQ(billing->sampleList.Count(), 0);
  // The next sample sets it up.
  ASSERT_TRUE(request->sample());
  EXPECT_EQ(covered(*request).size(), 2u);
}

TEST_F(JuqReportRequest, WithoutMemoryForItsListItIsReportedAndNotSetUp) {
  addElement("Billing");
  // Older lines are dropped so that the search below can only find a message from this opening.
  hoz::ClearRecordedLog();
  juqtables::failAllocationsAfter(1);  // the request object only
  auto request = open(requestOn("JUQ.ALERTS"));
  juqtables::failAllocationsAfter(-1);
  ASSERT_TRUE(request);
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), -1);
  EXPECT_EQ(sampleOf(*request).SubnodeList, nullptr);
  bool logged = false;
  // The return code and its name must stand in the same line; finding them in two separate lines
  // does not count.
  for (const hoz::LoggedLine& line : hoz::RecordedLog())
    logged = logged || (line.message.find("RetCode(10080)") != std::string::npos &&
                        line.message.find("HOZRC_FAILED_ALLOCATION") != std::string::npos);
  EXPECT_TRUE(logged);
  ASSERT_TRUE(request->sample());
  // The retry covers the list as well as the references: the sample allocates it anew and ends
  // with a full set-up.
  EXPECT_EQ(sampleOf(*request).SubnodeCount(), 0);
}

TEST_F(JuqReportRequest, AClientGetsAnEndToEndWatchReferenceWhenTheAddOnIsUp) {
  hoz::StatBEItem* server = addElement("Billing");
  // Billing is added before the add-on is up and Shipping after it, so the single watch found
  // below belongs to the client alone.
  agent_.lumetra = 1;
  hoz::StatBEItem* client = addElement("Teller", hoz::kKindClient);
  addElement("Shipping");
  hoz::LockedList& watches = agent_.LumetraList();
  ASSERT_EQ(watches.Count(), 1);
  auto* watch = static_cast<hoz::StatRef*>(watches.FirstObject());
  EXPECT_EQ(watch->SampleType, hoz::kSampleEteWatch);
  EXPECT_EQ(watch->DataType, 2);
  EXPECT_EQ(watch->Element(), client);
  EXPECT_EQ(server->sampleList.Count(), 0);
  // The watch owns its references.
  delete watch;
  // Deleting the watch also takes it off the add-on's list and its reference off the client, so no
  // separate removal is needed.
  EXPECT_EQ(watches.Count(), 0);
  EXPECT_EQ(client->sampleList.Count(), 0);
}

struct ModeCase {
  const char* table;
  const char* situation;
  uint32_t interval;
  int dataType;
};

TEST_F(JuqReportRequest, TheModeFollowsTheIntervalOrTheSituation) {
  // JUQ.SVRSTATUS goes by the interval: 60 gives 1, while situation S1 with interval 0 gives 0.
  // JUQ.ALERTS goes by the situation: S1 gives 1 and an interval of 60 gives 0.
  const ModeCase cases[] = {
      {"JUQ.SVRSTATUS", "", 0, 0}, {"JUQ.SVRSTATUS", "", 60, 1}, {"JUQ.SVRSTATUS", "S1", 0, 0},
      {"JUQ.ALERTS", "", 60, 0},   {"JUQ.ALERTS", "S1", 0, 1},   {"JUQ.ETECOMPD", "S1", 0, 1},
      {"JUQ.MSGRATE", "S1", 0, 0}, {"JUQ.INSTANCES", "", 30, 1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " '" + c.situation + "' " + std::to_string(c.interval));
    agentfw::RequestSpec spec = requestOn(c.table);
    spec.situation = c.situation;
    spec.interval = c.interval;
    auto request = open(spec);
    ASSERT_TRUE(request);
    EXPECT_EQ(sampleOf(*request).DataType(), c.dataType);
  }
}

TEST_F(JuqReportRequest, TheBusinessFlowFilterIsCopiedUnpadded) {
  agentfw::RequestSpec spec = requestOn("JUQ.MSGRATE");
  spec.filters = {textFilter("BUSFLOW", "Orders")};
  auto request = open(spec);
  ASSERT_TRUE(request);
  ASSERT_NE(sampleOf(*request).BusinessFlow(), nullptr);
  // The comparison covers the whole string, so blanks left over from a padded filter value would
  // make it fail.
  EXPECT_STREQ(sampleOf(*request).BusinessFlow(), "Orders");

  spec.filters.push_back(textFilter("BUSFLOW", "Orders", AVO_OPER_GT));
  auto cleared = open(spec);
  ASSERT_TRUE(cleared);
  // As with the origin node, a later filter with an operator other than equality clears the value
  // that an earlier one set.
  EXPECT_EQ(sampleOf(*cleared).BusinessFlow(), nullptr);
}

TEST_F(JuqReportRequest, TheLevelFilterOfTheDetailTablesTakesTheLaterOne) {
  auto plain = open(requestOn("JUQ.ETECOMPD"));
  ASSERT_TRUE(plain);
  auto& detail = dynamic_cast<juq_etecompd_agent&>(plain->table());
  // Without a LEVEL filter both the value and the operator stay at 1.
  EXPECT_EQ(detail.LevelValue, 1);
  EXPECT_EQ(detail.LevelOperator, 1);

  agentfw::RequestSpec spec = requestOn("JUQ.ETECOMPD");
  spec.filters = {numberFilter("LEVEL", 3, AVO_OPER_EQ), numberFilter("LEVEL", 2, 5)};
  auto twice = open(spec);
  ASSERT_TRUE(twice);
  auto& later = dynamic_cast<juq_etecompd_agent&>(twice->table());
  // The second filter replaces value and operator together: 3 with equality becomes 2 with
  // operator 5, never a mix of the two.
  EXPECT_EQ(later.LevelValue, 2);
  EXPECT_EQ(later.LevelOperator, 5);
  EXPECT_EQ(later.Level(), 2);
  EXPECT_EQ(later.ZoomDirection(), hoz::kZoomOut);
  // The filters are read again from the first by whoever comes next.
  FLT1_FILTERINFO* first = nullptr;
  // Reading the LEVEL filters must leave the position at the start, so the first one returned here
  // is the equality filter and not the end of the list.
  ASSERT_EQ(later.GetFilterInfo(&first), 0);
  EXPECT_EQ(first->oper, AVO_OPER_EQ);
}

TEST_F(JuqReportRequest, ResettingTwiceOrNeverSetUpTouchesNothing) {
  hoz::StatBEItem* billing = addElement("Billing");
  auto request = open(requestOn("JUQ.ALERTS"));
  ASSERT_TRUE(request);
  auto& alerts = dynamic_cast<juq_alerts_agent&>(request->table());
  alerts.TakeSampleDestructor();
  // The second call finds the list gone and the count at -1, and must not release or unlink
  // anything again.
  alerts.TakeSampleDestructor();
  EXPECT_EQ(alerts.sample.SubnodeCount(), -1);
  EXPECT_EQ(alerts.sample.OnList, 0);
  EXPECT_EQ(alerts.sample.SubnodeList, nullptr);
  EXPECT_EQ(billing->sampleList.Count(), 0);
  EXPECT_EQ(agent_.RequestList().Count(), 0);

  juqtables::hoz_Sample fresh;
  // This sample was never put on the agent's list, so the reset must leave that list alone and
  // keep the count at -1.
  fresh.resetSubnodes();
  EXPECT_EQ(fresh.SubnodeCount(), -1);
  EXPECT_EQ(agent_.RequestList().Count(), 0);
}

TEST_F(JuqReportRequest, PrintTracesTheRequestAndItsReferences) {
  addElement("Billing");
  addElement("Shipping");
  auto request = open(requestOn("JUQ.ALERTS"));
  ASSERT_TRUE(request);
  // Tracing starts once the request is open, so the lines counted below come from Print.
  TraceLines trace("juqtables=0x10");
  sampleOf(*request).Print();
  EXPECT_EQ(trace.containing("this = 0x").size(), 1u);
  EXPECT_EQ(trace.containing("OnList = 1").size(), 1u);
  EXPECT_EQ(trace.containing("DataType = 0").size(), 1u);
  EXPECT_EQ(trace.containing("SampleType = 9").size(), 1u);
  // One line for each reference, here for Billing and Shipping.
  EXPECT_EQ(trace.containing("StatRef = 0x").size(), 2u);
}

// Elements come in on their threads while requests open, sample and close
// on others; every request that opens after the last element covers all.
TEST_F(JuqReportRequest, ElementsAddedWhileRequestsRunReachThem) {
  constexpr int kElements = 40;
  // Atomic because one thread clears it while the other reads it as its loop condition.
  std::atomic<bool> adding{true};
  std::thread adder([&] {
    for (int i = 0; i < kElements; ++i) addElement("Element" + std::to_string(i));
    adding = false;
  });
  std::thread requester([&] {
    while (adding) {
      // Each pass opens, samples and destroys a request while elements arrive. How many it covers
      // depends on timing, so nothing is checked here.
      auto request = agentfw::TestRequest::open(requestOn("JUQ.SVRSTATUS"));
      if (request) request->sample();
    }
  });
  adder.join();
  requester.join();
  // Both threads have ended, so this request must find all 40 elements.
  auto request = open(requestOn("JUQ.SVRSTATUS"));
  ASSERT_TRUE(request);
  EXPECT_EQ(covered(*request).size(), static_cast<size_t>(kElements));
  request.reset();
  EXPECT_EQ(agent_.RequestList().Count(), 0);
}

}  // namespace
}  // namespace juqtables_test
