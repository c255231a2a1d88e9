// The whole road: a client thread and a server thread of one process, the
// fixture directory naming the service, the loopback transport carrying the
// bytes, and journalling service exits on both sides.
#include <string>
#include <thread>
#include <vector>

#include "core/call_record.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "pyl/pyl_service_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"
#include "trailers/trailer_block.h"

namespace pyl::test {
namespace {

using Events = std::vector<std::string>;

const char kRequest[] = "order 42";
const char kResponse[] = "order 42 accepted";

class MessageRoundTrip : public MessageRoadTest {};

TEST_F(MessageRoundTrip, RequestAndResponseTravelWithAllTheirTrailers) {
  RoadJournal* journal = nullptr;
  std::string wire;
  std::string clientThemeId, serverThemeId;
  std::thread server([&] {
    HPYL handle = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
    ASSERT_NE(handle, 0u);
    wire = peekInput(handle);
    const uint32_t before = static_cast<uint32_t>(wire.size());
    uint32_t kind = 0;
    PylMainTrailer main{};
    pylCoreCheckMessage(handle, wire.data(), before, &kind, &main);
    EXPECT_EQ(kind & PYLMSGKIND_TRAILERS, PYLMSGKIND_TRAILERS);
    EXPECT_EQ(main.flags & (PYLTRL_MESSAGE | PYLTRL_ROUTE), PYLTRL_MESSAGE | PYLTRL_ROUTE);
    EXPECT_EQ(main.flags & PYLTRL_ETE, 0u);  // no system-management exit: no end-to-end trailer
    EXPECT_EQ(main.coreLength, sizeof kRequest - 1);
    EXPECT_GT(main.serviceLength, 0u);
    EXPECT_EQ(wire.compare(0, sizeof kRequest - 1, kRequest), 0);

    const HTHEME theme = newTheme(handle);
    RoadMessage request;
    ASSERT_EQ(receive(handle, theme, request, 4096), 1) << mainError().returnCode;
    EXPECT_EQ(receivedData(request), kRequest);
    EXPECT_EQ(std::string(request.tagBuffer.data(), static_cast<size_t>(request.message.TagLen)),
              "tag-1");
    EXPECT_EQ(request.message.MsgType, 1);
    // The theme identifier travelled behind the correlation identifier.
    serverThemeId.assign(reinterpret_cast<const char*>(pylContextAccess()->callRecord->ThemeId),
                         PYL_THEME_ID_SIZE);
    const PylTheme* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->responseWorkflow, nullptr);

    RoadMessage response;
    response.data = kResponse;
    ASSERT_EQ(send(handle, theme, nullptr, response), 1) << mainError().returnCode;
    EXPECT_EQ(response.message.MsgType, 2);  // one route back to the client
    closeElement(handle);
  });
  std::thread client([&] {
    HPYL handle = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
    ASSERT_NE(handle, 0u);
    journal = &attachJournal({handle});
    const HTHEME theme = newTheme(handle);
    const PylTheme* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
    clientThemeId.assign(reinterpret_cast<const char*>(block->themeId), PYL_THEME_ID_SIZE);
    RoadMessage request;
    request.data = kRequest;
    request.tag = "tag-1";
    ASSERT_EQ(send(handle, theme, "ORDERS", request, PYLPOPT_NOSYNC | PYLPOPT_CORRELID), 1)
        << mainError().returnCode;
    EXPECT_EQ(request.message.MsgType, 1);
    EXPECT_EQ(request.data, kRequest);  // the caller's buffer holds only its data

    RoadMessage response;
    ASSERT_EQ(receive(handle, theme, response, 4096), 1) << mainError().returnCode;
    EXPECT_EQ(receivedData(response), kResponse);
    closeElement(handle);
  });
  client.join();
  server.join();
  EXPECT_EQ(serverThemeId, clientThemeId);
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->events(), (Events{"sA", "sB", "rB:trailer-B", "rA:trailer-A", "sA", "sB",
                                       "rB:trailer-B", "rA:trailer-A"}));
}

TEST_F(MessageRoundTrip, BridgeForwardCarriesTheReceivedServiceTrailers) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ACLIENT");
  const HPYL bridge = openElement(PYL_ELEMENT_BRIDGE, "FWDBRIDGE");
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ASERVER");
  ASSERT_NE(client, 0u);
  ASSERT_NE(bridge, 0u);
  ASSERT_NE(server, 0u);
  RoadJournal& journal = attachJournal({client, server});
  RoadMessage request;
  request.data = "via the bridge";
  ASSERT_EQ(send(client, newTheme(client), "BRIDGED", request), 1) << mainError().returnCode;

  // The bridge takes the message off its input and forwards it in the same
  // theme; it has no service exits of its own.
  const HTHEME theme = newTheme(bridge);
  RoadMessage forwarded;
  ASSERT_EQ(receive(bridge, theme, forwarded, 4096, 0, PYLRECV_BRIDGE | PYLRECV_NO_RESPONSE), 1)
      << mainError().returnCode;
  PYLMSG& received = forwarded.message;

  PYLPUTOPT putOptions{};
  putOptions.Signature = PYLPUTOPT_SIGNATURE;
  putOptions.Version = 3;
  putOptions.Options = PYLPOPT_NOSYNC | PYLPOPT_USETHEME;
  PYLPUTCTL put{};
  put.pMessage = &received;
  put.pPutOptions = &putOptions;
  put.hTheme = theme;
  PylSendControl forward{};
  pylBuildSendCtl(bridge, nullptr, &put, theme, PYLSEND_BRIDGE_FORWARD | PYLSEND_FORWARD_TRAILERS,
                  &forward);
  EXPECT_GT(forward.serviceTrailerLength, 0u);
  ASSERT_EQ(pylSendMessage(bridge, &forward, &received), 1) << mainError().returnCode;

  RoadMessage got;
  ASSERT_EQ(receive(server, newTheme(server), got, 4096), 1) << mainError().returnCode;
  EXPECT_EQ(receivedData(got), "via the bridge");
  EXPECT_EQ(journal.events(), (Events{"sA", "rA:trailer-A"}));
  closeElement(server);
  closeElement(bridge);
  closeElement(client);
}

TEST_F(MessageRoundTrip, ReceiverChainInTheOtherOrderIsAConfigError) {
  HPYL server = openElement(PYL_ELEMENT_SERVER, "SWAPSERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  RoadJournal& journal = attachJournal({client, server});
  RoadMessage request;
  request.data = kRequest;
  ASSERT_EQ(send(client, newTheme(client), "SWAPPED", request), 1) << mainError().returnCode;
  RoadMessage got;
  EXPECT_EQ(receive(server, newTheme(server), got, 4096), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_CONFIG_ERROR);
  // A found its trailer beyond B's; B's then lay behind the walk.
  EXPECT_EQ(journal.events(), (Events{"sA", "sB", "rA:trailer-A"}));
  closeElement(client);
  closeElement(server);
}

TEST_F(MessageRoundTrip, ExitWithoutItsTrailerIsCalledOnlyByConfiguration) {
  HPYL server = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "ACLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  RoadJournal& journal = attachJournal({client, server});
  for (uint32_t extra : {0u, PYLSVCOPT_ALWAYS}) {
    journal.clear();
    uint32_t* options = serviceOptions(server, 12);
    ASSERT_NE(options, nullptr);
    *options = PYLSVCOPT_TRAILER | extra;
    RoadMessage request;
    request.data = kRequest;
    ASSERT_EQ(send(client, newTheme(client), "ORDERS", request), 1) << mainError().returnCode;
    RoadMessage got;
    ASSERT_EQ(receive(server, newTheme(server), got, 4096), 1) << mainError().returnCode;
    if (extra)
      EXPECT_EQ(journal.events(), (Events{"sA", "rB:-", "rA:trailer-A"}));
    else
      EXPECT_EQ(journal.events(), (Events{"sA", "rA:trailer-A"}));
  }
  closeElement(client);
  closeElement(server);
}

TEST_F(MessageRoundTrip, Level3ExitGetsVersion3RecordsOnBothSides) {
  HPYL server = openElement(PYL_ELEMENT_SERVER, "CSERVER");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "CCLIENT");
  ASSERT_NE(server, 0u);
  ASSERT_NE(client, 0u);
  RoadJournal& journal = attachJournal({client, server});
  RoadMessage request;
  request.data = kRequest;
  ASSERT_EQ(send(client, newTheme(client), "CORDERS", request), 1) << mainError().returnCode;
  RoadMessage got;
  ASSERT_EQ(receive(server, newTheme(server), got, 4096), 1) << mainError().returnCode;
  EXPECT_EQ(receivedData(got), kRequest);
  // The caller's records keep their own versions.
  EXPECT_EQ(request.putOptions.Version, 3u);
  EXPECT_EQ(got.getOptions.Version, 3u);
  EXPECT_EQ(got.message.Version, 3u);
  EXPECT_EQ(journal.events(), (Events{"sC", "sC:v3/2/2/2/w", "rC:v3/2/2/2/w", "rC:trailer-C"}));
  closeElement(client);
  closeElement(server);
}

}  // namespace
}  // namespace pyl::test
