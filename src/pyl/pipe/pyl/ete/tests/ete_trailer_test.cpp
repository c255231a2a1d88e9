// The end-to-end trailer between real connections: built on send, read on
// receive, hop after hop, and hostile trailers refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/hex_fields.h"
#include "ete/ete_event.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/tests/ete_test_support.h"
#include "pyl/pyl_message.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/send_receive_control.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

class EteTrailerTest : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    client_ = namedConnection(PYL_ELEMENT_CLIENT, "CLIENTA", "NODE1");
    server_ = namedConnection(PYL_ELEMENT_SERVER, "SERVERB", "NODE1");
    message_.Signature = PYLMSG_SIGNATURE;
    message_.Version = PYLMSG_VERSION_3;
    message_.Format = PYLFMT_BY_NAME;
    std::strcpy(message_.FormatName, "ORDER");
    message_.MsgLen = 8;
  }
  void TearDown() override {
    pylThemeTerminate(pylContextAccess());
    endConnection(client_);
    endConnection(server_);
  }

  // How a send builds its trailer: from the plan its size call kept, as the
  // trailer block does, or planning again.
  enum class Plan { Kept, Anew };

  // Records the put's event and builds the trailer as the trailer block does.
  std::string send(HPYL handle, HTHEME theme, PYLWFLOW_5* workflow, int32_t type, uint32_t callType,
                   int32_t* added = nullptr, Plan plan = Plan::Kept,
                   uint32_t code = PYLCODE_LOCAL) {
    CallTypeScope call(callType);
    pylEteRecordEvent(handle, &themeBlock(theme), type, 8, &message_, "SQ@QM@NET1@MQSeries");
    PylSendControl control{};
    control.theme = theme;
    control.workflow = workflow;
    control.msgLength = 8;
    uint32_t size = 0;
    PylEteSendPlan kept;
    PylEteSendPlan* given = plan == Plan::Kept ? &kept : nullptr;
    const int32_t add = pylEteTrailerSize(handle, &control, &size, given);
    if (added) *added = add;
    std::string trailer(size, '\xAA');
    EXPECT_EQ(pylEteBuildTrailer(handle, &control, size, trailer.data(), add, given, code), 1);
    return trailer;
  }

  int32_t receive(HPYL handle, HTHEME theme, PYLWFLOW_5* workflow, const std::string& trailer,
                  int32_t type, uint32_t callType) {
    CallTypeScope call(callType);
    const PylEteRequest request{theme,
                                PYLETE_RECEIVED_TRAILER,
                                workflow,
                                trailer.data(),
                                static_cast<uint32_t>(trailer.size()),
                                8,
                                type};
    return pylEteProcessTrailer(handle, &request, &message_);
  }

  HTHEME clientTheme(uint32_t flags) {
    const HTHEME theme = newTheme(client_);
    PylEteInfo& ete = themeBlock(theme).ete;
    ete.flags = flags;
    copyField(ete.serviceName, "ORDERS");
    copyField(ete.componentName, PYL_CLIENT_COMPONENT);
    copyField(ete.tag, "T1");
    copyField(ete.catcherName, "CATCH");
    copyField(ete.originElement, "CLIENTA");
    ete.originId = 0xA1B2C3D4;
    ete.originSubId = 0x77;
    return theme;
  }

  // The event types of the theme's detail, read as a level 6 exit sees them.
  std::vector<PYLETEACCUMENTRY> entries(HPYL handle, HTHEME theme) {
    const PylTheme& block = themeBlock(theme);
    std::vector<char> room(sizeof(PYLETEACCUM) + sizeof(PYLETEACCUMENTRY) * block.ete.eventCount);
    auto* record = reinterpret_cast<PYLETEACCUM*>(room.data());
    EXPECT_EQ(pylEteBuildDetail(handle, &block, record, 6), 1) << mainError().returnCode;
    auto* first = reinterpret_cast<PYLETEACCUMENTRY*>(record + 1);
    return std::vector<PYLETEACCUMENTRY>(first, first + record->NumEntries);
  }

  HPYL client_ = 0;
  HPYL server_ = 0;
  PYLMSG message_{};
  TestWorkflow out_{{PYL_APPTYPE_SERVER, "COMP", 320}, {PYL_APPTYPE_CLIENT, "$$Client", 320}};
  TestWorkflow back_{{PYL_APPTYPE_CLIENT, "$$Client", 320}};
};

TEST_F(EteTrailerTest, EveryHopAddsItsEventWithMethod2) {
  const HTHEME request = clientTheme(PYLETE_METHOD2 | PYLTHEME_ETE_REPORT);
  const std::string first = send(client_, request, out_.get(), 2, PYLCALLTYPE_PUTREQUEST);
  EXPECT_EQ(first.substr(8, 8), "0002004C");  // version 2 for release 320

  const HTHEME served = newTheme(server_);
  ASSERT_EQ(receive(server_, served, back_.get(), first, 5, PYLCALLTYPE_GETREQUEST), 1)
      << mainError().returnCode;
  const PylEteInfo& at = themeBlock(served).ete;
  EXPECT_EQ(at.flags & PYLTHEME_ETE_BITS, PYLETE_METHOD2 | PYLTHEME_ETE_REPORT);
  EXPECT_EQ(at.hopNumber, 2u);
  EXPECT_EQ(at.eventCount, 2u);
  EXPECT_STREQ(at.componentName, "COMP");
  EXPECT_STREQ(at.tag, "T1");
  EXPECT_STREQ(at.savedTag, "T1");
  EXPECT_STREQ(at.catcherName, "CATCH");
  EXPECT_STREQ(at.originElement, "CLIENTA");
  EXPECT_EQ(at.originId, 0xA1B2C3D4u);
  EXPECT_EQ(at.originSubId, 0x77u);
  EXPECT_EQ(at.dataLength, at.committedLength);

  const std::string second = send(server_, served, back_.get(), 3, PYLCALLTYPE_PUTRESPONSE);
  ASSERT_EQ(receive(client_, request, nullptr, second, 6, PYLCALLTYPE_GETRESPONSE), 1)
      << mainError().returnCode;
  EXPECT_EQ(themeBlock(request).ete.eventCount, 4u);
  const auto events = entries(client_, request);
  ASSERT_EQ(events.size(), 4u);
  const int32_t types[] = {2, 5, 3, 6};
  const char* elements[] = {"CLIENTA", "SERVERB", "SERVERB", "CLIENTA"};
  const char* components[] = {"$$Client", "COMP", "COMP", "$$Client"};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].EventType, types[i]) << i;
    EXPECT_STREQ(events[i].ElementName, elements[i]) << i;
    EXPECT_STREQ(events[i].ComponentName, components[i]) << i;
    EXPECT_STREQ(events[i].NodeName, "NODE1") << i;
    EXPECT_STREQ(events[i].MsgFormatName, "ORDER") << i;
    EXPECT_STREQ(events[i].Tag, "T1") << i;
    EXPECT_EQ(events[i].EnvironmentType, 0x01010000u) << i;
  }
  EXPECT_STREQ(events[0].BusinessService, "BUSSVC");
  EXPECT_STREQ(events[1].BusinessFlow, "FLOW");
}

// After the first request the events' layouts and entries are known: each
// later request's entries are those a connection that knows none of them
// reads, their times and texts (a tag of the same length) the new ones.
TEST_F(EteTrailerTest, LaterRequestsReportTheEntriesAFreshReadGives) {
  PylConnection& client = *resolveConnection(client_);
  PylConnection& server = *resolveConnection(server_);
  const char* tags[] = {"T1", "T1", "T2", "T2"};
  for (int round = 0; round < 4; ++round) {
    client.timeSeconds = 0x5F000000 + 77 * round;
    server.timeSeconds = 0x5F000010 + 77 * round;
    client.timeMillis = 100 + round;
    server.timeMillis = 900 + round;
    const HTHEME request = clientTheme(PYLETE_METHOD2 | PYLTHEME_ETE_REPORT);
    copyField(themeBlock(request).ete.tag, tags[round]);
    const std::string first = send(client_, request, out_.get(), 2, PYLCALLTYPE_PUTREQUEST);
    const HTHEME served = newTheme(server_);
    ASSERT_EQ(receive(server_, served, back_.get(), first, 5, PYLCALLTYPE_GETREQUEST), 1);
    const std::string second = send(server_, served, back_.get(), 3, PYLCALLTYPE_PUTRESPONSE);
    ASSERT_EQ(receive(client_, request, nullptr, second, 6, PYLCALLTYPE_GETRESPONSE), 1);

    const auto known = entries(client_, request);
    const HPYL fresh = namedConnection(PYL_ELEMENT_CLIENT, "OTHER", "NODE9");
    const auto parsed = entries(fresh, request);
    endConnection(fresh);
    ASSERT_EQ(known.size(), 4u) << round;
    ASSERT_EQ(parsed.size(), known.size()) << round;
    for (size_t i = 0; i < known.size(); ++i) {
      EXPECT_EQ(std::memcmp(&known[i], &parsed[i], sizeof known[i]), 0) << round << " " << i;
      EXPECT_STREQ(known[i].Tag, tags[round]) << round << " " << i;
    }
    EXPECT_EQ(known[0].EventSeconds, client.timeSeconds) << round;
    EXPECT_EQ(known[1].EventMillis, server.timeMillis) << round;
    // Every event's entry is kept for the next request.
    int kept = 0;
    for (const PylEteBuiltEvent& slot : client.ete.built) kept += slot.entryKept ? 1 : 0;
    EXPECT_EQ(kept, 4) << round;
  }
}

// Theme flags and call types whose trailers differ in their parts.
struct TrailerCase {
  uint32_t flags;
  uint32_t callType;
};
constexpr TrailerCase kTrailerCases[] = {
    {PYLETE_METHOD2 | PYLTHEME_ETE_REPORT, PYLCALLTYPE_PUTREQUEST},
    {PYLETE_METHOD1, PYLCALLTYPE_PUTREQUEST},
    {PYLETE_METHOD1, PYLCALLTYPE_PUTRESPONSE},  // no new event
    {PYLTHEME_ETE_REPORT, PYLCALLTYPE_PUTREQUEST},
};

TEST_F(EteTrailerTest, TheKeptPlanWritesTheTrailerAFreshPlanWould) {
  PylConnection& connection = *resolveConnection(client_);
  for (const TrailerCase& c : kTrailerCases) {
    std::string trailers[2];
    int32_t added[2] = {-1, -1};
    for (const Plan plan : {Plan::Kept, Plan::Anew}) {
      const int i = plan == Plan::Kept ? 0 : 1;
      const HTHEME theme = clientTheme(c.flags);
      // The same event time for both, so that only the plan could differ.
      connection.timeSeconds = 0x5F000000;
      connection.timeMillis = 123;
      trailers[i] = send(client_, theme, out_.get(), 2, c.callType, &added[i], plan);
    }
    EXPECT_EQ(added[0], added[1]) << c.flags;
    EXPECT_EQ(trailers[0], trailers[1]) << c.flags;
    EXPECT_GT(trailers[0].size(), 76u) << c.flags;
  }
}

// A trailer written in EBCDIC holds the bytes of the local one translated,
// header and detail alike, whichever code the connection wrote last.
TEST_F(EteTrailerTest, AnEbcdicTrailerIsTheLocalOneTranslated) {
  PylConnection& connection = *resolveConnection(client_);
  for (const TrailerCase& c : kTrailerCases) {
    for (const bool localFirst : {true, false}) {
      std::string trailers[2];  // local, EBCDIC
      for (int step = 0; step < 2; ++step) {
        const int i = (step == 0) == localFirst ? 0 : 1;
        const HTHEME theme = clientTheme(c.flags);
        connection.timeSeconds = 0x5F000000;
        connection.timeMillis = 123;
        trailers[i] = send(client_, theme, out_.get(), 2, c.callType, nullptr, Plan::Kept,
                           i == 0 ? PYLCODE_LOCAL : PYLCODE_EBCDIC);
      }
      ASSERT_GT(trailers[0].size(), 76u) << c.flags;
      std::string expected = trailers[0];
      ASSERT_EQ(pylDoNormaliseData(nullptr, expected.data(), static_cast<uint32_t>(expected.size()),
                                   PYLCODE_EBCDIC),
                1);
      EXPECT_EQ(trailers[1], expected) << c.flags << " " << localFirst;
      EXPECT_NE(trailers[1], trailers[0]) << c.flags;
    }
  }
}

TEST_F(EteTrailerTest, Method1RecordsOnlyOriginAndArrival) {
  const HTHEME request = clientTheme(PYLETE_METHOD1);
  const std::string first = send(client_, request, out_.get(), 2, PYLCALLTYPE_PUTREQUEST);
  const HTHEME served = newTheme(server_);
  ASSERT_EQ(receive(server_, served, back_.get(), first, 5, PYLCALLTYPE_GETREQUEST), 1);
  EXPECT_EQ(themeBlock(served).ete.eventCount, 1u);
  const std::string second = send(server_, served, back_.get(), 3, PYLCALLTYPE_PUTRESPONSE);
  EXPECT_EQ(second.size(), first.size());  // the server adds no event of its own
  ASSERT_EQ(receive(client_, request, nullptr, second, 6, PYLCALLTYPE_GETRESPONSE), 1);
  const auto events = entries(client_, request);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].EventType, 2);
  EXPECT_EQ(events[1].EventType, 6);
}

TEST_F(EteTrailerTest, WithoutWorkflowTheTrailerIsVersion1) {
  const HTHEME request = clientTheme(PYLETE_METHOD2);
  const std::string trailer = send(client_, request, nullptr, 2, PYLCALLTYPE_PUTREQUEST);
  EXPECT_EQ(trailer.substr(0, 16), "594C455400010034");
  uint32_t fixed = 0, total = 0;
  ASSERT_TRUE(readHexAt(trailer.data(), trailer.size(), 16, 4, fixed));
  ASSERT_TRUE(readHexAt(trailer.data(), trailer.size(), 20, 4, total));
  EXPECT_EQ(total, trailer.size());
  EXPECT_EQ(fixed, 52u + 2u);  // the header and the tag; no catcher without 0x10
}

TEST_F(EteTrailerTest, TentativePutEventsReplaceEachOther) {
  const HTHEME theme = clientTheme(PYLETE_METHOD2);
  send(client_, theme, nullptr, 1, 0);
  const PylEteInfo& ete = themeBlock(theme).ete;
  const uint32_t firstLength = ete.dataLength;
  send(client_, theme, nullptr, 3, 0);
  EXPECT_EQ(ete.eventCount, 1u);
  EXPECT_EQ(ete.committedLength, 0u);
  EXPECT_EQ(ete.dataLength, firstLength);
  EXPECT_EQ(entries(client_, theme).at(0).EventType, 3);
}

TEST_F(EteTrailerTest, EventsPastTheLimitAreNotAdded) {
  const HTHEME theme = clientTheme(PYLETE_METHOD2);
  PylTheme& block = themeBlock(theme);
  const uint32_t full = 59900;
  ASSERT_TRUE(ete::reserveDetail(client_, block, full));
  block.ete.dataLength = block.ete.committedLength = full;
  int32_t added = 1;
  const std::string trailer = send(client_, theme, out_.get(), 2, 0, &added);
  EXPECT_EQ(added, 0);
  uint32_t fixed = 0;
  ASSERT_TRUE(readHexAt(trailer.data(), trailer.size(), 16, 4, fixed));
  EXPECT_EQ(trailer.size(), fixed + full);
  EXPECT_LT(trailer.size(), 60000u);

  const HTHEME served = newTheme(server_);
  ASSERT_EQ(receive(server_, served, back_.get(), trailer, 5, PYLCALLTYPE_GETREQUEST), 1)
      << mainError().returnCode;
  const PylEteInfo& at = themeBlock(served).ete;
  EXPECT_EQ(at.dataLength, full);                  // no room for this hop's event
  EXPECT_EQ(at.eventCount, block.ete.eventCount);  // counted, then taken back
}

TEST_F(EteTrailerTest, LongFlowCountsMoreEventsThanItsDetailHolds) {
  std::string trailer =
      send(client_, clientTheme(PYLETE_METHOD2), out_.get(), 2, PYLCALLTYPE_PUTREQUEST);
  // Hops whose events no longer fit the trailer still count them.
  trailer.replace(40, 4, "0400");
  const HTHEME served = newTheme(server_);
  ASSERT_EQ(receive(server_, served, back_.get(), trailer, 5, PYLCALLTYPE_GETREQUEST), 1)
      << mainError().returnCode;
  EXPECT_GE(themeBlock(served).ete.eventCount, 0x400u);
}

struct HostileTrailer {
  const char* name;
  int32_t offset;  // from the trailer's start; -1: at its component offset
  const char* bytes;
  uint32_t reason;
};

class EteHostileTrailer : public EteTrailerTest,
                          public ::testing::WithParamInterface<HostileTrailer> {};

TEST_P(EteHostileTrailer, IsRefusedAsInvalid) {
  const HostileTrailer& c = GetParam();
  std::string trailer = send(client_, clientTheme(PYLETE_METHOD2 | PYLTHEME_ETE_REPORT), out_.get(),
                             2, PYLCALLTYPE_PUTREQUEST);
  uint32_t componentOffset = 0;
  ASSERT_TRUE(readHexAt(trailer.data(), trailer.size(), 72, 4, componentOffset));
  const size_t at = c.offset < 0 ? componentOffset : static_cast<size_t>(c.offset);
  trailer.replace(at, std::strlen(c.bytes), c.bytes);
  clearErrors();
  EXPECT_EQ(receive(server_, newTheme(server_), back_.get(), trailer, 5, PYLCALLTYPE_GETREQUEST),
            0);
  EXPECT_EQ(mainError().returnCode, PYLRC_INVALID_TRAILER);
  EXPECT_EQ(mainReason(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EteHostileTrailer,
    ::testing::Values(HostileTrailer{"lower_case_hop", 36, "000a", 1},
                      HostileTrailer{"catcher_past_the_strings", 24, "0FFF", 1},
                      HostileTrailer{"total_past_the_bytes", 20, "FFF0", 1},
                      HostileTrailer{"fixed_past_the_total", 16, "FFF0", 1},
                      HostileTrailer{"header_too_short", 12, "0010", 1},
                      HostileTrailer{"component_offset_outside", 72, "0FFF", 1},
                      HostileTrailer{"bad_origin", 52, "0000000G", 4},
                      HostileTrailer{"bad_component_length", -1, "00G4", 2},
                      HostileTrailer{"component_past_the_fixed_part", -1, "0100", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EteTrailerTest, RouteWithoutItsComponentIsRefused) {
  const std::string trailer =
      send(client_, clientTheme(PYLETE_METHOD2), out_.get(), 2, PYLCALLTYPE_PUTREQUEST);
  TestWorkflow twoServers{{PYL_APPTYPE_SERVER, "NEXT", 320}, {PYL_APPTYPE_CLIENT, "$$Client", 320}};
  EXPECT_EQ(
      receive(server_, newTheme(server_), twoServers.get(), trailer, 5, PYLCALLTYPE_GETREQUEST), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_INVALID_TRAILER);
  EXPECT_EQ(mainReason(), 3u);
}

TEST_F(EteTrailerTest, DamagedDetailIsNotReported) {
  const HTHEME theme = clientTheme(PYLETE_METHOD2);
  send(client_, theme, nullptr, 5, 0);
  PylTheme& block = themeBlock(theme);
  std::vector<char> room(sizeof(PYLETEACCUM) + 2 * sizeof(PYLETEACCUMENTRY));
  auto* record = reinterpret_cast<PYLETEACCUM*>(room.data());
  block.ete.eventCount = 2;  // one more than the detail holds
  EXPECT_EQ(pylEteBuildDetail(client_, &block, record, 6), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_INVALID_TRAILER);
  EXPECT_EQ(mainReason(), 1u);
  block.ete.eventCount = 1;
  static_cast<char*>(block.ete.data)[60] = 'F';  // element length past the record
  clearErrors();
  EXPECT_EQ(pylEteBuildDetail(client_, &block, record, 6), 0);
  EXPECT_EQ(mainReason(), 7u);
}

TEST_F(EteTrailerTest, Level3EntriesLeaveOutNewerEvents) {
  const HTHEME theme = clientTheme(PYLETE_METHOD2);
  send(client_, theme, nullptr, 19, 0);
  send(client_, theme, nullptr, 4, 0);
  PylTheme& block = themeBlock(theme);
  std::vector<char> room(sizeof(PYLETEACCUM) + 2 * sizeof(PYLETEACCUMENTRY));
  auto* record = reinterpret_cast<PYLETEACCUM*>(room.data());
  ASSERT_EQ(pylEteBuildDetail(client_, &block, record, 3), 1);
  EXPECT_EQ(record->Version, 3u);
  ASSERT_EQ(record->NumEntries, 1u);
  EXPECT_EQ(reinterpret_cast<PYLETEACCUMENTRY*>(record + 1)->EventType, 4);
}

}  // namespace
}  // namespace pyl::test
