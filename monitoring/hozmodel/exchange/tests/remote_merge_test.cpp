// Records gathered at the catcher: read from their XML form and placed
// with the client process named by Client and InitTime, or without one
// with the first client reference that takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/inflight_xml.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "inflight/tests/inflight_records.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::Event;
using testing::ServiceSetup;

const std::vector<std::string> kMergeRoutes = {"SrvComp", kClientComponent};

class RemoteMerge : public ::testing::Test {
 protected:
  AvoAnchor* client(const char* name, const ProcInfo& identity, int32_t retain = 0) {
    ServiceSetup setup;
    setup.name = name;
    setup.kind = kKindClient;
    setup.identity = &identity;
    setup.retaininterval = retain;
    AvoAnchor* anchor = bench.Attach(setup);
    EXPECT_NE(anchor, nullptr);
    if (anchor) attached.push_back(anchor);
    return anchor;
  }
  // The lists keep what they took until the model's hooks free them.
  void TearDown() override {
    for (AvoAnchor* anchor : attached) RemoveList(anchor->pRef->inflightList);
    for (AnchorRef* ref : ended) RemoveList(ref->inflightList);
  }
  // The service ends; a reference with a retain interval stays for it.
  void end(AvoAnchor* anchor) {
    if (anchor->pRef->retaininterval > 0) ended.push_back(anchor->pRef);
    attached.erase(std::find(attached.begin(), attached.end(), anchor));
    bench.End(anchor);
  }
  // A server's receipt of the client's request, as another agent sends it.
  static std::string received(const char* clientName, TimeValue initTime) {
    Event e;
    e.type = kRcveRequest;
    e.tag = "1.2";
    e.component = "SrvComp";
    std::vector<unsigned char> record = testing::EventBytes(e);
    std::snprintf(reinterpret_cast<char*>(record.data() + 860), 133, "%s", clientName);
    for (int i = 0; i < 4; ++i) {
      record[852 + i] = static_cast<unsigned char>(initTime.seconds >> (8 * i));
      record[856 + i] = static_cast<unsigned char>(initTime.millis >> (8 * i));
    }
    ExtraInflight extra;
    std::strcpy(extra.Node, "hostB");
    std::string xml;
    EXPECT_EQ(Inflight2XML(record, extra, {}, xml), 1);
    return xml;
  }
  static size_t parked(AvoAnchor* anchor) { return anchor->pRef->inflightList.early.Count(); }
  static size_t entries(AvoAnchor* anchor) { return anchor->pRef->inflightList.entries.Count(); }
  void receive(const std::string& xml) { XMLInflightReceive(xml.data(), xml.size()); }

  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  ProcInfo first;
  ProcInfo second{&first};
  testing::ClientRef sender;
  std::vector<AvoAnchor*> attached;
  std::vector<AnchorRef*> ended;
};

TEST_F(RemoteMerge, ARecordNamingAClientProcessReachesExactlyThatProcess) {
  second.InitTime.seconds += 5;
  AvoAnchor* one = client("TELLER", first);
  AvoAnchor* two = client("TELLER", second);
  receive(received("TELLER", second.InitTime));
  EXPECT_EQ(parked(two), 1u);
  EXPECT_EQ(parked(one), 0u);
  receive(received("TELLER", first.InitTime));
  EXPECT_EQ(parked(one), 1u);
  EXPECT_EQ(parked(two), 1u);
}

TEST_F(RemoteMerge, ARecordWithoutClientGoesToTheFirstClientThatTakesIt) {
  AvoAnchor* teller = client("TELLER", first);
  second.InitTime.seconds += 5;
  AvoAnchor* atm = client("ATM", second);
  // Both clients sent the message, so both lists would take it.
  for (AvoAnchor* anchor : {teller, atm})
    ASSERT_EQ(sender.Place(anchor->pRef->inflightList, Event{}, &kMergeRoutes), 1);
  receive(received("", TimeValue{}));
  const AnchorRef& newest = *atm->pRef;  // the list walks the newest element first
  EXPECT_EQ(newest.inflightList.entries.Count(), 1u);
  const auto* entry =
      static_cast<const InflightDataItem*>(newest.inflightList.entries.FirstObject());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Updates, 3u) << "workflow, send and the remote receipt";
  const auto* other =
      static_cast<const InflightDataItem*>(teller->pRef->inflightList.entries.FirstObject());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Updates, 2u) << "the second client is not tried";
  EXPECT_EQ(entries(teller), 1u);
}

TEST_F(RemoteMerge, AnUnknownClientOrABadTextChangesNothing) {
  testing::TraceCapture trace;
  AvoAnchor* teller = client("TELLER", first);
  receive(received("NOBODY", first.InitTime));
  EXPECT_TRUE(trace.saw("Client subnode not found"));
  receive("<IF><V>4</V>");
  EXPECT_TRUE(trace.saw("Failed to parse XML data"));
  receive(received("TELLER", TimeValue{first.InitTime.seconds + 9, 0}));
  EXPECT_EQ(parked(teller), 0u);
  EXPECT_EQ(entries(teller), 0u);
}

// The records of a server name no client; with no client process active
// here yet the first one to become active takes them.
TEST_F(RemoteMerge, ARecordWithoutClientBeforeAnyClientIsActiveWaitsForTheFirst) {
  receive(received("", TimeValue{}));
  AvoAnchor* teller = client("TELLER", first, 600);
  EXPECT_EQ(parked(teller), 1u);
  second.InitTime.seconds += 5;
  AvoAnchor* atm = client("ATM", second);
  EXPECT_EQ(parked(atm), 0u) << "taken once";
  // A process that ended is no taker: the record waits for the next one.
  AnchorRef* kept = teller->pRef;
  end(teller);
  end(atm);
  ASSERT_NE(kept->Owner(), nullptr) << "kept for its retain interval";
  receive(received("", TimeValue{}));
  AvoAnchor* next = client("TELLER", first);
  EXPECT_EQ(parked(next), 1u);
}

// The server's first hops can reach the catcher before the client's
// registration has made its process active there: with no element of the
// client yet, or with the element of another process of it.
TEST_F(RemoteMerge, ARecordBeforeItsClientIsActiveWaitsForIt) {
  second.InitTime.seconds += 5;
  receive(received("TELLER", first.InitTime));
  AvoAnchor* one = client("TELLER", first);
  EXPECT_EQ(parked(one), 1u) << "kept until the client's send adopts it";
  receive(received("TELLER", second.InitTime));
  EXPECT_EQ(parked(one), 1u);
  AvoAnchor* two = client("TELLER", second);
  EXPECT_EQ(parked(two), 1u);
  ASSERT_EQ(sender.Place(two->pRef->inflightList, Event{}, &kMergeRoutes), 1);
  EXPECT_EQ(parked(two), 0u);
  const auto* entry =
      static_cast<const InflightDataItem*>(two->pRef->inflightList.entries.FirstObject());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Updates, 3u) << "workflow, send and the receipt that came first";
  AvoAnchor* third = client("TELLER", second);
  EXPECT_EQ(parked(third), 0u) << "taken once";
}

}  // namespace
}  // namespace hoz
