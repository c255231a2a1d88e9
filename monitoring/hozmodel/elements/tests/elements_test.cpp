#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/stat_be_list.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::FakeAgent;
using testing::ServiceBench;
using testing::ServiceSetup;

struct SubnodeCase {
  const char* host;
  const char* name;
  const char* subnode;
};

// Each sequence adds its elements to one list, in order.
const std::vector<std::vector<SubnodeCase>> kSubnodeSequences = {
    {{"hostA", "PAYROLL", "PAYROLL0001:hostA:UQ"},
     {"hostA", "PAYROLL2", "PAYROLL20001:hostA:UQ"},
     {"hostA", "PAYROLL", "PAYROLL0001:hostA:UQ"}},
    // The prefix ends at the name's first blank.
    {{"hostA", "PAY ROLL", "PAY0001:hostA:UQ"}, {"hostA", "PAY SLIP", "PAY0002:hostA:UQ"}},
    // 24 characters of host leave no prefix: numbers tell them apart.
    {{"h23456789012345678901234", "ALPHA", "0001:h23456789012345678901234:UQ"},
     {"h23456789012345678901234", "BETA", "0002:h23456789012345678901234:UQ"},
     {"h23456789012345678901234", "ALPHA", "0001:h23456789012345678901234:UQ"}},
    // The prefix is cut where no character is left in halves: 19 bytes
    // would split the i with diaeresis.
    {{"hostA", "KL\u00cfENT-\u6f22\u5b57-\u00dcn\u00efc\u00f8d\u00e9",
      "KL\u00cfENT-\u6f22\u5b57-\u00dcn0001:hostA:UQ"},
     {"hostA", "KL\u00cfENT-\u6f22\u5b57-\u00dcn\u00ef2",
      "KL\u00cfENT-\u6f22\u5b57-\u00dcn0002:hostA:UQ"},
     {"hostA", "KL\u00cfENT-\u6f22\u5b57-\u00dcn\u00efc\u00f8d\u00e9",
      "KL\u00cfENT-\u6f22\u5b57-\u00dcn0001:hostA:UQ"}},
    // A longer host counts as its first 24 characters.
    {{"h2345678901234567890123456789", "GAMMA", "0001:h23456789012345678901234:UQ"}}};

TEST(Elements, SubnodeNamesFollowThePrefixAndItsNumber) {
  for (const auto& sequence : kSubnodeSequences) {
    FakeAgent agent;
    StatBEList list("");
    for (const SubnodeCase& c : sequence) {
      SCOPED_TRACE(c.name);
      agent.host = c.host;
      StatBEItem* element = list.AddSubnode(c.name, kKindBusiness);
      ASSERT_NE(element, nullptr);
      EXPECT_STREQ(element->SubnodeName(), c.subnode);
      EXPECT_EQ(list.AddSubnode(c.name, kKindBusiness), element) << "one element a name";
    }
  }
}

TEST(Elements, NamesDifferingInTrailingBlanksAreOneElement) {
  FakeAgent agent;
  StatBEList list("");
  StatBEItem* plain = list.AddSubnode("PAYROLL", kKindBusiness);
  EXPECT_EQ(list.AddSubnode("PAYROLL     ", kKindBridge), plain);
  EXPECT_EQ(plain->ObjElementType, kKindBusiness) << "the kind plays no part in the search";
  EXPECT_EQ(list.FindSubnode("PAYROLL   "), plain);
  EXPECT_EQ(list.FindSubnode("PAYROLL0001:hostA:UQ"), plain);
  EXPECT_EQ(list.FindSubnode("PAYROLL2"), nullptr);
  ASSERT_EQ(agent.bound.size(), 1u) << "open requests bind each new element once";
  EXPECT_EQ(agent.bound[0], plain);
}

TEST(Elements, PotentialCountsPendingAndActiveLessTheTerminations) {
  FakeAgent agent;
  StatBEList list("");
  StatBEItem& e = *list.AddSubnode("PAYROLL", kKindBusiness);
  e.RestartPending = 1;
  e.PendingProcesses = 2;
  e.ActiveServices = 3;
  e.TerminatePending = 1;
  e.Terminating = 2;
  EXPECT_EQ(e.Potential(), 3u);
}

class ElementServices : public ::testing::Test {
 protected:
  FakeAgent agent;
  StatBEList list{""};
  ServiceBench bench;
};

TEST_F(ElementServices, TheFirstServiceRegistersTheSubnodeAndTheIntervalDrivesTheTimer) {
  ServiceSetup setup;
  setup.perfInterval = 60;
  AvoAnchor* first = bench.Attach(setup);
  ASSERT_NE(first, nullptr);
  StatBEItem* element = list.FindSubnode("PAYROLL");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->IsOnline(), 1);
  ASSERT_EQ(agent.registered.size(), 1u);
  EXPECT_EQ(agent.registered[0],
            "PAYROLL0001:hostA:UQ|0000000000000000000000000G00000000000000000|UQ|03.02.00");
  ASSERT_EQ(agent.timers.size(), 1u);
  EXPECT_EQ(agent.timers.begin()->second.name, "Performance");
  EXPECT_EQ(agent.timers.begin()->second.seconds, 60u);
  EXPECT_EQ(agent.timers.begin()->second.argument, element);

  setup.perfInterval = 30;  // a second service with another interval
  ASSERT_NE(bench.Attach(setup), nullptr);
  EXPECT_EQ(agent.registered.size(), 1u) << "registered once";
  ASSERT_EQ(agent.timers.size(), 1u);
  EXPECT_EQ(agent.timers.begin()->second.seconds, 30u);
  EXPECT_EQ(agent.timersCreated, 2);

  setup.perfInterval = 0;
  ASSERT_NE(bench.Attach(setup), nullptr);
  EXPECT_EQ(element->CurrentInterval, 0u);
  EXPECT_EQ(agent.timersCreated, 2) << "an interval of 0 starts no timer";
  EXPECT_EQ(element->ActiveServices, 3u);
}

TEST_F(ElementServices, AClientRegistersWithItsAffinityAndGoesOfflineWithItsLastReference) {
  ServiceSetup setup;
  setup.name = "TELLER";
  setup.kind = kKindClient;
  AvoAnchor* anchor = bench.Attach(setup);
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(agent.registered.size(), 1u);
  EXPECT_NE(agent.registered[0].find("|0000000000000000000000000800000000000000000|"),
            std::string::npos);
  StatBEItem* element = list.FindSubnode("TELLER");
  bench.End(anchor);  // retain interval 0, no request: the reference goes at once
  EXPECT_EQ(element->anchorList.Count(), 0);
  EXPECT_EQ(element->IsOnline(), 0);
  ASSERT_EQ(agent.deregistered.size(), 1u);
  EXPECT_EQ(agent.deregistered[0], "TELLER0001:hostA:UQ");
  EXPECT_EQ(agent.sendRequests, 2);
}

TEST_F(ElementServices, QueueNamesMatchWholeOrByTheirFirstPart) {
  StatBEItem* idle = list.AddSubnode("IDLE", kKindBusiness);
  EXPECT_EQ(idle->MatchQueue("Q1"), 0) << "no attached service, no queue";
  ServiceSetup setup;
  ASSERT_NE(bench.Attach(setup), nullptr);
  StatBEItem* element = list.FindSubnode("PAYROLL");
  EXPECT_EQ(element->MatchQueue("Q1@QM1@NET1@MSMQ"), 1);
  EXPECT_EQ(element->MatchQueue("Q1"), 1);
  EXPECT_EQ(element->MatchQueue("QM1"), 0);
  EXPECT_EQ(list.FindSubnodebyQueue("Q1"), element);
  EXPECT_EQ(list.FindSubnodebyQueue("Q9"), nullptr);
}

TEST_F(ElementServices, TerminateTellsEveryAttachedServiceOnce) {
  AvoAnchor* first = bench.Attach(ServiceSetup{});
  AvoAnchor* second = bench.Attach(ServiceSetup{});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  bench.End(second);  // ended references are passed over
  list.Terminate();
  EXPECT_EQ(first->TerminateFlag.load(), 1);
  EXPECT_EQ(first->read_wait(), 3) << "its router ends the service";
}

TEST_F(ElementServices, PrintWritesEachListUnderItsName) {
  testing::TraceCapture trace;
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  list.Print();
  EXPECT_TRUE(trace.saw("Name = PAYROLL"));
  EXPECT_TRUE(trace.saw("List = StatBEItem Process List"));
  EXPECT_TRUE(trace.saw("List = StatBEItem Sample List"));
  EXPECT_TRUE(trace.saw("List = StatBEItem Anchor List"));
  EXPECT_TRUE(trace.saw("NumItems = 1"));
}

}  // namespace
}  // namespace hoz
