// The whole road: a client thread and a server thread of one process, the
// fixture directory naming the service, the loopback transport carrying the
// bytes, and journalling service exits on both sides.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/call_record.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "pyl/pyl.h"
#include "pyl/pyl_service_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"
#include "test_exits/service_journal.h"
#include "trailers/trailer_block.h"

namespace pyl::test {
namespace {

using Events = std::vector<std::string>;

const char kRequest[] = "order 42";
const char kResponse[] = "order 42 accepted";

class MessageRoundTrip : public MessageRoadTest {};

// An exit that ends the connection of the call it runs in, its thread's last.
struct EndingExit {
  HPYL handle = 0;
  const char* event = "";  // the exit's event that ends the connection
  int32_t ended = -1;
  int32_t returnCode = 0;
};

void endOnEvent(void* context, const char* event) {
  auto* self = static_cast<EndingExit*>(context);
  if (self->ended != -1 || std::strcmp(event, self->event) != 0) return;
  HPYL handle = self->handle;
  self->ended = pylTerminate(&handle);
  self->returnCode = mainError().returnCode;
}

void endInsideExit(HPYL handle, EndingExit& ending, const char* event) {
  ending = EndingExit{handle, event};
  PylConnection* connection = resolveConnection(handle);
  ASSERT_NE(connection, nullptr);
  for (PylExitNode* node = connection->exits.chains[PYLXTYPE_SERVICE].head; node;
       node = node->next) {
    auto* journal = reinterpret_cast<test_exits::ServiceJournal*>(node->ctl.HandleContext);
    journal->record = &endOnEvent;
    journal->context = &ending;
  }
}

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
    serverThemeId.assign(reinterpret_cast<const char*>(callRecordOf(pylContextAccess())->ThemeId),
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
// An exit that sends a message of its own from inside its receive call (B
// journals through record() below): the receive's trailers must stay as
// they came while the send lays out its own, whether the send's block fits
// where the received one lies or has to grow.
class SendFromReceive : public MessageRoadTest {
 protected:
  struct Inner {
    RoadJournal* journal = nullptr;
    test_exits::ServiceJournal* trailerExit = nullptr;  // attaches the inner send's trailer
    std::string trailer;
    HPYL sender = 0;
    int32_t sent = -1;
  };

  static test_exits::ServiceJournal* journalOf(HPYL handle, int32_t method) {
    PylConnection* connection = resolveConnection(handle);
    PylExitNode* node =
        connection ? findInitialisedNode(connection->exits.chains[PYLXTYPE_SERVICE], method)
                   : nullptr;
    return node ? reinterpret_cast<test_exits::ServiceJournal*>(node->ctl.HandleContext) : nullptr;
  }

  static void record(void* context, const char* event) {
    auto* inner = static_cast<Inner*>(context);
    if (event[0] == 'r' && inner->sent < 0) {
      inner->trailerExit->trailer = inner->trailer.data();
      inner->trailerExit->trailerLength = static_cast<uint32_t>(inner->trailer.size());
      RoadMessage nested;
      nested.data = "sent from a receive";
      inner->sent = send(inner->sender, newTheme(inner->sender), "PLAIN", nested);
      inner->trailerExit->trailer = nullptr;
      inner->trailerExit->trailerLength = 0;
    }
    RoadJournal::record(inner->journal, event);
  }
};

TEST_F(SendFromReceive, LeavesTheReceivedTrailersAsTheyCame) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
  const HPYL sender = openElement(PYL_ELEMENT_CLIENT, "ACLIENT");
  const HPYL plain = openElement(PYL_ELEMENT_SERVER, "PLAINSERVER");
  ASSERT_TRUE(client && server && sender && plain);
  RoadJournal& journal = attachJournal({client, server, sender});
  test_exits::ServiceJournal* a = journalOf(server, 11);
  test_exits::ServiceJournal* b = journalOf(server, 12);
  ASSERT_TRUE(a && b);
  // Earlier tests of the process may have left messages on the queue.
  std::string left;
  while (getRaw(plain, resolveConnection(plain)->routeCache.inputRoute, 0, left)) {
  }
  // A block past the size the thread keeps released blocks of goes back to
  // the C library at once, so a read of it after the inner send's growth is
  // a read of freed memory.
  struct Case {
    const char* name;
    std::string requestTrailerB;  // empty: "trailer-B"
    std::string innerTrailerA;
    const char* receivedB;
  };
  const Case cases[] = {
      {"rewritten in place", "", "swapped-A", "rB:trailer-B"},
      {"freed by the growth", std::string(17000, 'b'), std::string(20000, 'a'), "rB:-"}};
  constexpr uint32_t kRoom = 64 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    RoadMessage request;
    request.data = kRequest;
    b->trailer = c.requestTrailerB.empty() ? nullptr : c.requestTrailerB.data();
    b->trailerLength = static_cast<uint32_t>(c.requestTrailerB.size());
    const int32_t sent = send(client, newTheme(client), "ORDERS", request);
    b->trailer = nullptr;
    b->trailerLength = 0;
    ASSERT_EQ(sent, 1) << mainError().returnCode;
    Inner inner;
    inner.journal = &journal;
    inner.trailerExit = a;
    inner.trailer = c.innerTrailerA;
    inner.sender = sender;
    b->record = &SendFromReceive::record;
    b->context = &inner;
    RoadMessage got;
    const int32_t received = receive(server, newTheme(server), got, kRoom);
    b->record = &RoadJournal::record;
    b->context = &journal;
    ASSERT_EQ(received, 1) << mainError().returnCode;
    EXPECT_EQ(receivedData(got), kRequest);
    EXPECT_EQ(inner.sent, 1);
    EXPECT_EQ(journal.events(), (Events{"sA", "sB", "sA", c.receivedB, "rA:trailer-A"}));
    RoadMessage nested;
    ASSERT_EQ(receive(plain, newTheme(plain), nested, kRoom), 1) << mainError().returnCode;
    EXPECT_EQ(receivedData(nested), "sent from a receive");
  }
  closeElement(plain);
  closeElement(sender);
  closeElement(server);
  closeElement(client);
}

// An exit that closes the receive's theme from inside its call and opens
// another: the walk on to the next exit's persistent trailer must not store
// it through the closed theme, whose block the new theme may now hold.
TEST_F(SendFromReceive, AThemeClosedByAnExitIsNotWrittenAfterwards) {
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
  ASSERT_TRUE(client && server);
  RoadJournal& journal = attachJournal({client, server});
  test_exits::ServiceJournal* sendingA = journalOf(client, 11);
  test_exits::ServiceJournal* b = journalOf(server, 12);
  ASSERT_TRUE(sendingA && b);
  // A first request leaves its workflow on the theme; its target then
  // reads persistent trailers, which the second request carries. Both
  // arrive on one theme of the server, the one the exit closes.
  const HTHEME clientTheme = newTheme(client);
  const HTHEME theme = newTheme(server);
  RoadMessage first;
  first.data = kRequest;
  ASSERT_EQ(send(client, clientTheme, "ORDERS", first), 1) << mainError().returnCode;
  RoadMessage drained;
  ASSERT_EQ(receive(server, theme, drained, 4096), 1) << mainError().returnCode;
  PylTheme* sending = handleBlock<PylTheme>(clientTheme, PYL_THEME_SIGNATURE);
  ASSERT_TRUE(sending && sending->requestWorkflow && sending->requestWorkflow->RouteCount);
  pylWorkflowRoute(sending->requestWorkflow, 0)->TargetRelease = 320;
  sendingA->sendActions = PYLSACT_PERSIST_STORE;
  RoadMessage request;
  request.data = kRequest;
  const int32_t sent = send(client, clientTheme, "ORDERS", request);
  sendingA->sendActions = 0;
  ASSERT_EQ(sent, 1) << mainError().returnCode;
  struct Closer {
    RoadJournal* journal;
    HPYL server;
    HTHEME closed;
    HTHEME opened = 0;
    static void record(void* context, const char* event) {
      auto* closer = static_cast<Closer*>(context);
      if (event[0] == 'r' && !closer->opened) {
        pylThemeClose(nullptr, closer->closed);
        closer->opened = newTheme(closer->server);
      }
      RoadJournal::record(closer->journal, event);
    }
  };
  // B runs in the pass before conversion, the pass that stores persistent
  // trailers as the walk meets them.
  uint32_t* optionsB = serviceOptions(server, 12);
  ASSERT_NE(optionsB, nullptr);
  const uint32_t keptOptions = *optionsB;
  *optionsB = PYLSVCOPT_TRAILER | PYLSVCOPT_PHASE1;
  Closer closer{&journal, server, theme};
  b->record = &Closer::record;
  b->context = &closer;
  RoadMessage got;
  const int32_t received = receive(server, theme, got, 4096);
  b->record = &RoadJournal::record;
  b->context = &journal;
  *optionsB = keptOptions;
  ASSERT_NE(closer.opened, 0u);
  EXPECT_EQ(handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE), nullptr);
  const PylTheme* opened = handleBlock<PylTheme>(closer.opened, PYL_THEME_SIGNATURE);
  ASSERT_NE(opened, nullptr);
  // The persistent trailer had no theme left to go to; the message itself
  // is received.
  EXPECT_EQ(opened->persistent.first, nullptr);
  EXPECT_EQ(received, 1) << mainError().returnCode;
  EXPECT_EQ(receivedData(got), kRequest);
  closeElement(server);
  closeElement(client);
}

// The end is refused as a call in progress: the put and the get go on with
// their connection and context, and the connection still works afterwards.
TEST_F(MessageRoundTrip, AnExitCannotEndTheConnectionOfTheCallItRunsIn) {
  EndingExit ending;
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "ORDERS", 0};
  std::string data = kRequest;
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Format = PYLFMT_BY_NAME;
  std::strcpy(message.FormatName, "ORDER");
  message.MsgLen = static_cast<int32_t>(data.size());
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = PYLPOPT_NOSYNC;
  {
    const HPYL client = openElement(PYL_ELEMENT_CLIENT, "ROADCLIENT");
    ASSERT_NE(client, 0u);
    endInsideExit(client, ending, "sB");
    HTHEME theme = 0;
    EXPECT_EQ(pylPutRequest(client, &service, &message, &options, nullptr, &theme), 1)
        << mainError().returnCode;
    EXPECT_EQ(ending.ended, 0);
    EXPECT_EQ(ending.returnCode, PYLRC_CALL_IN_PROGRESS);
    ASSERT_NE(resolveConnection(client), nullptr);
    closeElement(client);
  }
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "ROADSERVER");
  ASSERT_NE(server, 0u);
  endInsideExit(server, ending, "rB:trailer-B");
  std::string buffer(4096, '\0');
  PYLGETOPT getOptions{};
  getOptions.Signature = PYLGETOPT_SIGNATURE;
  getOptions.Version = 3;
  HTHEME theme = 0;
  int32_t got = 0;
  for (int poll = 0; poll < 5000 && !got; ++poll) {
    message = PYLMSG{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
    got = pylGetRequest(server, &message, &getOptions, nullptr, &theme);
    if (!got && mainError().returnCode != PYLRC_NO_MSG_AVAILABLE) break;
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(got, 1) << mainError().returnCode;
  EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(message.MsgLen)), kRequest);
  EXPECT_EQ(ending.ended, 0);
  EXPECT_EQ(ending.returnCode, PYLRC_CALL_IN_PROGRESS);
  ASSERT_NE(resolveConnection(server), nullptr);
  closeElement(server);
}

}  // namespace pyl::test
