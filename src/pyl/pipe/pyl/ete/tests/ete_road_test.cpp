// The whole road with end-to-end tracking: a client and a server of one
// thread, the fixture directory, the loopback transport carrying the bytes
// and the journalling system-management exit on both connections.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/call_gate.h"
#include "core/connection.h"
#include "ete/tests/ete_test_support.h"
#include "pyl/pyl_ete_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"
#include "test_exits/sm_journal.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

// A report as the test reads it: 'C' or 'S' for the connection, the slot.
struct Report {
  HPYL connection;
  uint32_t slot;
  std::vector<int32_t> accumulatedTypes;
  std::vector<std::string> accumulatedElements;
};

void keep(void* context, HPYL connection, int32_t, uint32_t, uint32_t slot, const void* record,
          const void*) {
  Report report{connection, slot, {}, {}};
  if (slot == PYLSMSLOT_ACCUMULATED) {
    const auto* header = static_cast<const PYLETEACCUM*>(record);
    const auto* entry = reinterpret_cast<const PYLETEACCUMENTRY*>(header + 1);
    for (uint32_t i = 0; i < header->NumEntries; ++i) {
      report.accumulatedTypes.push_back(entry[i].EventType);
      report.accumulatedElements.emplace_back(entry[i].ElementName);
    }
  }
  static_cast<std::vector<Report>*>(context)->push_back(report);
}

class EteRoadTest : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    const std::string file = testDataFile("ete", "ete_road_fixture.txt");
    setenv("PYL_FIXTURE_DIRECTORY", file.c_str(), 1);
  }
  void TearDown() override {
    if (journal_) journal_->record = nullptr;
  }
  // The journal of the system-management exit library both connections share.
  void attach(HPYL handle) {
    PylExitNode* node = resolveConnection(handle)->exits.chains[PYLXTYPE_SYSMGMT].head;
    ASSERT_NE(node, nullptr);
    journal_ = reinterpret_cast<test_exits::SmJournal*>(node->ctl.HandleContext);
    *journal_ = test_exits::SmJournal{};
    journal_->record = keep;
    journal_->context = &reports_;
  }
  // The trailer flags of the first message waiting for the server.
  static uint32_t trailerFlagsOnWire(HPYL server, std::string& wire) {
    wire = peekInput(server);
    uint32_t kind = 0;
    PylMainTrailer main{};
    pylCoreCheckMessage(server, wire.data(), static_cast<uint32_t>(wire.size()), &kind, &main);
    EXPECT_EQ(kind & PYLMSGKIND_TRAILERS, PYLMSGKIND_TRAILERS);
    return main.flags;
  }
  std::string slots(HPYL client) const {
    std::string text;
    for (const Report& r : reports_)
      text += (r.connection == client ? "C" : "S") + std::to_string(r.slot) + " ";
    return text;
  }

  test_exits::SmJournal* journal_ = nullptr;
  std::vector<Report> reports_;
};

TEST_F(EteRoadTest, TrailerTravelsBothWaysAndTheExitsSeeEveryReportInOrder) {
  HPYL server = openElement(PYL_ELEMENT_SERVER, "ETESERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "ETECLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  attach(client);
  const HTHEME clientTheme = newTheme(client);
  RoadMessage request;
  request.data = "order 42";
  {
    CallTypeScope call(PYLCALLTYPE_PUTREQUEST);
    ASSERT_EQ(send(client, clientTheme, "ETEORDERS", request), 1) << mainError().returnCode;
  }
  std::string wire;
  EXPECT_EQ(trailerFlagsOnWire(server, wire) & PYLTRL_ETE, PYLTRL_ETE);
  // The fixture's routes name no release level, so the trailers travel in
  // EBCDIC.
  pylDoLocaliseData(nullptr, wire.data(), static_cast<uint32_t>(wire.size()), PYLCODE_EBCDIC);
  EXPECT_NE(wire.find("594C4554"), std::string::npos);           // the trailer's signature
  EXPECT_NE(wire.find("ETECLIENT$$Client"), std::string::npos);  // the client's event

  const HTHEME serverTheme = newTheme(server);
  RoadMessage got;
  {
    CallTypeScope call(PYLCALLTYPE_GETREQUEST);
    ASSERT_EQ(receive(server, serverTheme, got, 4096), 1) << mainError().returnCode;
  }
  EXPECT_STREQ(themeBlock(serverTheme).ete.componentName, "COMP");
  RoadMessage response;
  response.data = "accepted";
  {
    CallTypeScope call(PYLCALLTYPE_PUTRESPONSE);
    ASSERT_EQ(send(server, serverTheme, nullptr, response, PYLPOPT_NOSYNC | PYLPOPT_USETHEME), 1)
        << mainError().returnCode;
  }
  RoadMessage answer;
  {
    CallTypeScope call(PYLCALLTYPE_GETRESPONSE);
    ASSERT_EQ(receive(client, clientTheme, answer, 4096), 1) << mainError().returnCode;
  }
  EXPECT_EQ(receivedData(answer), "accepted");

  // Status and tag before the request, in-flight after each put and get,
  // the accumulated history when the response arrives.
  EXPECT_EQ(slots(client), "C5 C8 C3 S8 S3 S8 S3 C8 C3 C2 ");
  ASSERT_FALSE(reports_.empty());
  const Report& history = reports_.back();
  EXPECT_EQ(history.accumulatedTypes, (std::vector<int32_t>{2, 5, 3, 6}));
  EXPECT_EQ(history.accumulatedElements,
            (std::vector<std::string>{"ETECLIENT", "ETESERVER", "ETESERVER", "ETECLIENT"}));
  closeElement(client);
  closeElement(server);
}

TEST_F(EteRoadTest, WithoutASystemManagementExitNoTrailerIsWritten) {
  HPYL server = openElement(PYL_ELEMENT_SERVER, "ETESERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "PLAINETECLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  RoadMessage request;
  request.data = "order 43";
  {
    CallTypeScope call(PYLCALLTYPE_PUTREQUEST);
    ASSERT_EQ(send(client, newTheme(client), "ETEORDERS", request), 1) << mainError().returnCode;
  }
  std::string wire;
  EXPECT_EQ(trailerFlagsOnWire(server, wire) & PYLTRL_ETE, 0u);
  RoadMessage got;
  ASSERT_EQ(receive(server, newTheme(server), got, 4096), 1) << mainError().returnCode;
  closeElement(client);
  closeElement(server);
}

}  // namespace
}  // namespace pyl::test
