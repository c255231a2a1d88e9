// The failure-trace records of the service exits' calls on the message road:
// each exit's calls leave their records in order, whether the trace runs
// from the start or an exit starts it halfway through a pass.
#include <string>
#include <utility>
#include <vector>

#include "core/connection.h"
#include "core/exit_registry.h"
#include "core/failure_trace.h"
#include "core/function_ids.h"
#include "road/tests/message_road_fixture.h"
#include "test_exits/service_journal.h"

namespace pyl::test {
namespace {

using Record = std::pair<uint32_t, uint32_t>;  // function id, kind
using Records = std::vector<Record>;

constexpr uint32_t kEntry = PYLFFDC_ENTRY;
constexpr uint32_t kExit = PYLFFDC_EXIT_VALUE;

void startTrace() {
  PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, 4096, 0, "dumps"};
  PYLFFDCSTATUS status{};
  EXPECT_EQ(pylFfdcInitialize(&init, &status, 0), 1);
}

// The journal callback of the exits: starts the trace on the event named.
void startOnEvent(void* wanted, const char* event) {
  if (*static_cast<const std::string*>(wanted) == event) startTrace();
}

// The records of the exits' send actions, trailers and receive calls.
Records exitRecords() {
  std::vector<PYLFFDCRECORD> ring(4096);
  const uint32_t count = ffdcCopyRecords(ring.data(), static_cast<uint32_t>(ring.size()));
  Records records;
  for (uint32_t i = 0; i < count && i < ring.size(); ++i) {
    const uint32_t id = ring[i].FunctionId;
    const bool exitCall = id == fid::ServiceSendActions || id == fid::ServiceSetTrailer ||
                          id == fid::ServiceRcveDoCall || id == fid::ServiceRcveActions;
    if (exitCall && (ring[i].Kind == kEntry || ring[i].Kind == kExit))
      records.emplace_back(id, ring[i].Kind);
  }
  return records;
}

// One exit's send actions with its trailer, and its receive call.
const Records kSend{{fid::ServiceSendActions, kEntry},
                    {fid::ServiceSetTrailer, kEntry},
                    {fid::ServiceSetTrailer, kExit},
                    {fid::ServiceSendActions, kExit}};
const Records kReceive{{fid::ServiceRcveDoCall, kEntry},
                       {fid::ServiceRcveActions, kEntry},
                       {fid::ServiceRcveActions, kExit},
                       {fid::ServiceRcveDoCall, kExit}};
// The actions of a receive call during which the trace started.
const Records kReceiveTail{{fid::ServiceRcveActions, kEntry}, {fid::ServiceRcveActions, kExit}};

Records joined(std::initializer_list<const Records*> parts) {
  Records all;
  for (const Records* part : parts) all.insert(all.end(), part->begin(), part->end());
  return all;
}

class ServiceExitTrace : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    ffdcReset();
  }
  void TearDown() override { ffdcReset(); }
};

TEST_F(ServiceExitTrace, EachExitCallLeavesItsRecordsInOrder) {
  struct Case {
    const char* startEvent;  // "" for a trace running from the start
    Records expected;        // sends of A and B, receives of B and A
  };
  const Case cases[] = {
      {"", joined({&kSend, &kSend, &kReceive, &kReceive})},
      // Started inside A's send: its actions come after the call.
      {"sA", joined({&kSend, &kSend, &kReceive, &kReceive})},
      {"sB", joined({&kSend, &kReceive, &kReceive})},
      // Started inside B's receive: its call's entry was not written.
      {"rB:trailer-B", joined({&kReceiveTail, &kReceive})},
      {"rA:trailer-A", kReceiveTail},
  };
  HPYL server = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  attachJournal({client, server});
  const HTHEME clientTheme = newTheme(client);
  const HTHEME serverTheme = newTheme(server);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startEvent);
    ffdcReset();
    std::string wanted = c.startEvent;
    PylConnection* connection = resolveConnection(client);
    ASSERT_NE(connection, nullptr);
    for (PylExitNode* node = connection->exits.chains[PYLXTYPE_SERVICE].head; node;
         node = node->next) {
      auto* journal = reinterpret_cast<test_exits::ServiceJournal*>(node->ctl.HandleContext);
      journal->record = &startOnEvent;
      journal->context = &wanted;
    }
    if (wanted.empty()) startTrace();
    RoadMessage request;
    request.data = "order 42";
    ASSERT_EQ(send(client, clientTheme, "ORDERS", request), 1) << mainError().returnCode;
    RoadMessage got;
    ASSERT_EQ(receive(server, serverTheme, got, 4096), 1) << mainError().returnCode;
    EXPECT_EQ(exitRecords(), c.expected);
  }
  closeElement(client);
  closeElement(server);
}

}  // namespace
}  // namespace pyl::test
