// Two agents' worth of the exchange in one process: A's sending side posts
// over libcurl to B's listener, whose texts reach the element list through
// XMLInflightReceive; a record naming A itself as catcher stays local.
#include "exchange/inflight_exchange.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exchange/curl_poster.h"
#include "exchange/inflight_server.h"
#include "exchange/inflight_service.h"
#include "exchange/own_addresses.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "inflight/inflight_list.h"
#include "inflight/tests/inflight_records.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "vela_test/other_user_clients.h"
#include "vela_test/poll_within.h"
#include "vela_test/slow_clients.h"

namespace hoz {
namespace {

using testing::Event;

class InflightExchangeTest : public ::testing::Test {
 protected:
  // The listener comes up before TELLER is attached, and a failed ASSERT leaves at once, so teller
  // can still be null when TearDown runs.
  void SetUp() override {
    InflightServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.deliver = [this](std::string_view text) {
      ++delivered;
      XMLInflightReceive(text.data(), text.size());
    };
    std::string error;
    server = InflightServer::Start(options, error);
    ASSERT_TRUE(server) << error;
    testing::ServiceSetup setup;
    setup.name = "TELLER";
    setup.kind = kKindClient;
    teller = bench.Attach(setup);
    ASSERT_NE(teller, nullptr);
  }
  // Empties TELLER's list, since a receipt that no send has claimed is still held there when a
  // test ends.
  void TearDown() override {
    if (teller) RemoveList(teller->pRef->inflightList);
  }
  std::string peerB() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }
  // A server's receipt of TELLER's request, reported with this catcher.
  std::vector<unsigned char> receipt(const std::string& catcher, uint32_t index) const {
    Event e;
    e.index = index;
    e.type = kRcveRequest;
    e.tag = "1.2";
    e.component = "SrvComp";
    std::vector<unsigned char> record = testing::EventBytes(e);
    // Catcher and client name are fixed fields of 133 bytes at 451 and 860; snprintf cuts a longer
    // text to 132 characters and keeps the closing NUL.
    std::snprintf(reinterpret_cast<char*>(record.data() + 451), 133, "%s", catcher.c_str());
    std::snprintf(reinterpret_cast<char*>(record.data() + 860), 133, "%s", "TELLER");
    // The receipt has to carry the start time of the attached TELLER process, because name and
    // InitTime together select the client that gets the record.
    const TimeValue init = LoadProcInfo(teller->pRef->service.Process).InitTime;
    // Seconds and milliseconds go in lowest byte first: 1700000000 is 0x6553F100 and is stored as
    // 00 F1 53 65.
    for (int i = 0; i < 4; ++i) {
      record[852 + i] = static_cast<unsigned char>(init.seconds >> (8 * i));
      record[856 + i] = static_cast<unsigned char>(init.millis >> (8 * i));
    }
    return record;
  }
  // Sends one receipt as a local server would. The same extra pointer goes through BeginAddUsers,
  // Send and EndAddUsers, and Send has to stay between the other two.
  void report(InflightExchange& exchange, const std::string& catcher, uint32_t index = 0) {
    testing::HeldItem event(receipt(catcher, index), kRecordInflight);
    auto* extra = new ExtraInflight;
    BeginAddUsers(&extra);
    exchange.Send(nullptr, event.get(), extra);
    EndAddUsers(&extra);
  }
  // TELLER never sends the message itself in these tests, so a receipt that reaches it waits in
  // the early list instead of joining an entry.
  size_t parked() const { return teller->pRef->inflightList.early.Count(); }
  // Follows the list from its first object, so a comparison checks the order of arrival as well as
  // the number of records.
  std::vector<uint32_t> parkedIndexes() const {
    std::vector<uint32_t> indexes;
    for (auto* at = static_cast<HOZINFLIGHT*>(teller->pRef->inflightList.early.FirstObject()); at;
         at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
      indexes.push_back(at->Record().Index());
    return indexes;
  }

  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  AvoAnchor* teller = nullptr;
  std::unique_ptr<InflightServer> server;
  // Atomic because the listener raises it while the test's own thread is blocked in a request.
  std::atomic<int> delivered{0};
  // Declared ahead of connections, which is built on it; members are destroyed in reverse, so the
  // poster also outlives its user.
  CurlPoster poster;
  HttpClientConnections connections{poster};
};

TEST_F(InflightExchangeTest, ARecordForAnotherCatcherArrivesThereOverHttp) {
  // The own address differs from the catcher in the records, which is what sends them over HTTP.
  InflightExchange agentA("http://10.0.0.1:1", &connections, "N");
  for (uint32_t i = 0; i < 3; ++i) report(agentA, peerB(), i);
  // Read without waiting, so the test also relies on Send returning only after the text was
  // delivered.
  EXPECT_EQ(delivered.load(), 3);
  EXPECT_EQ(parkedIndexes(), (std::vector<uint32_t>{0, 1, 2}));
}

// Two ways to stay local: the catcher equals the exchange's own address, or the mode is HTTP
// BYPASS although the catcher is a different address. Both must park the record with the delivered
// counter still at 0.
TEST_F(InflightExchangeTest, ARecordNamingThisAgentStaysLocalAndBypassSkipsHttp) {
  InflightExchange own(peerB(), &connections, "N");
  report(own, peerB());
  EXPECT_EQ(delivered.load(), 0);
  EXPECT_EQ(parked(), 1u);
  // Emptied between the halves, so the second count of 1 can come only from the bypass exchange.
  RemoveList(teller->pRef->inflightList);
  InflightExchange bypass("http://10.0.0.1:1", &connections, "HTTP BYPASS");
  report(bypass, peerB());
  EXPECT_EQ(delivered.load(), 0);
  EXPECT_EQ(parked(), 1u);
}

TEST_F(InflightExchangeTest, TheListenerRefusesStrangersLargeBodiesAndOtherMethods) {
  const std::string uri = peerB() + "///quvo/inflight";
  // The body is 2 << 20 = 2097152 bytes, and the answer must be 413 with nothing passed to the
  // callback.
  EXPECT_EQ(poster.Post(uri, "", std::string(2 << 20, 'x')), 413);
  EXPECT_EQ(poster.Post(peerB() + "/other", "", "<IF/>"), 404);
  // An escape that decodes to NUL would cut the address to the door's.
  EXPECT_EQ(poster.Post(uri + "%00.other", "", "<IF/>"), 400);
  // Post gives 0 for a text the listener took, against the HTTP status for a refusal. Parsing
  // happens later in the callback, so this broken text raises delivered to 1 yet parks nothing.
  EXPECT_EQ(poster.Post(uri, "", "<IF><V>4</V>"), 0) << "taken, then failed to parse";
  EXPECT_EQ(parked(), 0u);
  InflightServerOptions strict;
  strict.bindAddress = "127.0.0.1";
  strict.allowedPeers = {"10.9.9.9"};
  strict.deliver = [this](std::string_view) { ++delivered; };
  std::string error;
  auto guarded = InflightServer::Start(strict, error);
  ASSERT_TRUE(guarded) << error;
  EXPECT_EQ(poster.Post("http://127.0.0.1:" + std::to_string(guarded->Port()) + "///quvo/inflight",
                        "", "<IF/>"),
            403);
  EXPECT_EQ(delivered.load(), 1) << "only the unparsable text above was delivered";
}

TEST_F(InflightExchangeTest, TheServiceRoutesAServersRecordsByTheirCatcher) {
  // Needed only while Start runs; it is unset before the first ASSERT can leave the test and pass
  // the setting on to others.
  setenv("HOZHTTPBIND", "127.0.0.1", 1);
  std::string error;
  auto service = InflightService::Start(error);
  unsetenv("HOZHTTPBIND");
  ASSERT_TRUE(service) << error;
  const std::string own = service->OwnList();
  EXPECT_EQ(own.rfind("http://", 0), 0u);
  EXPECT_NE(own.find("127.0.0.1:" + std::to_string(service->Port())), std::string::npos) << own;
  testing::ServiceSetup setup;
  // Within this test the name means the attached server's anchor and hides the fixture's listener.
  AvoAnchor* server = bench.Attach(setup);
  ASSERT_NE(server, nullptr);
  const std::string overHttp = "http://127.0.0.1:" + std::to_string(service->Port());
  uint32_t index = 0;
  // The service's whole own list and the single loopback URL on its port must both bring the
  // record to TELLER, with index 0 and then 1.
  for (const std::string& catcher : {own, overHttp}) {
    testing::HeldItem event(receipt(catcher, index++), kRecordInflight);
    EXPECT_EQ(AnchorRefUpdateInflightData(*server->pRef, event.get()), 1);
  }
  EXPECT_EQ(parkedIndexes(), (std::vector<uint32_t>{0, 1}));
  service.reset();
  // index is 2 by now, so a record that still got through would show as a third parked one.
  testing::HeldItem after(receipt(own, index), kRecordInflight);
  AnchorRefUpdateInflightData(*server->pRef, after.get());
  EXPECT_EQ(parked(), 2u) << "unbound: the record is dropped";
  // The catcher list is not held by the fixture, so it is set back here for the tests that follow.
  SetOwnCatcherList("");
}

// The trailing letter spoils the number for both settings, and the error has to name the variable
// at fault. Each variable is unset before the next round, so only one is bad at a time.
TEST(InflightServiceSettings, BadSettingsAreRefused) {
  for (const char* name : {"HOZHTTPPORT", "HOZHTTPMAXBODY"}) {
    setenv(name, "70000x", 1);
    std::string error;
    EXPECT_FALSE(InflightService::Start(error));
    EXPECT_NE(error.find(name), std::string::npos);
    unsetenv(name);
  }
}

// Where the service listens for each pair of HOZHTTPBIND and HOZHTTPPEERS.
TEST(InflightServiceSettings, TheListenerStaysOnLoopbackUnlessPeersAreNamed) {
  struct Case {
    const char* bind;
    const char* peers;
    bool starts;
    bool onLoopbackOnly;
  } cases[] = {
      {nullptr, nullptr, true, true},      {"127.0.0.1", nullptr, true, true},
      {"0.0.0.0", nullptr, false, false},  {"0.0.0.0", "127.0.0.1", true, false},
      {nullptr, "127.0.0.1", true, false},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.bind ? c.bind : "-") + " " + (c.peers ? c.peers : "-");
    if (c.bind) setenv("HOZHTTPBIND", c.bind, 1);
    if (c.peers) setenv("HOZHTTPPEERS", c.peers, 1);
    std::string error;
    auto service = InflightService::Start(error);
    // Unset before the ASSERT below, which would otherwise leave the settings behind when it
    // fails.
    unsetenv("HOZHTTPBIND");
    unsetenv("HOZHTTPPEERS");
    ASSERT_EQ(service != nullptr, c.starts) << label << " " << error;
    // The ASSERT has already confirmed that this case should not start; what remains is to check
    // the reason given.
    if (!service) {
      EXPECT_NE(error.find("needs a list of allowed peers"), std::string::npos) << error;
      continue;
    }
    // Bound to every interface, a second socket on another loopback
    // address and the same port cannot be bound.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in other{};
    other.sin_family = AF_INET;
    other.sin_port = htons(service->Port());
    inet_pton(AF_INET, "127.0.0.2", &other.sin_addr);
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&other), sizeof other) == 0;
    close(probe);
    EXPECT_EQ(free, c.onLoopbackOnly) << label;
    service.reset();
    SetOwnCatcherList("");
  }
}

TEST_F(InflightExchangeTest, SlowClientsOfOneUserHoldNeitherTheDoorNorTheirConnections) {
  InflightServerOptions options;
  // Deadlines of one second let both rounds of slow clients run out well inside the 60 seconds
  // allowed below.
  options.limits.headerDeadline = std::chrono::seconds(1);
  options.limits.bodyDeadline = std::chrono::seconds(1);
  options.deliver = [this](std::string_view) { ++delivered; };
  std::string error;
  auto guarded = InflightServer::Start(options, error);
  ASSERT_TRUE(guarded) << error;
  // The body is thrown away and only the status code printed, so the output can be compared with
  // "200"; --max-time ends a request that hangs.
  const std::string post = "curl -s -o /dev/null -w '%{http_code}' --max-time 20 --data '<IF/>' ";
  const std::string uri = "http://127.0.0.1:" + std::to_string(guarded->Port()) + "/inflight";
  // A header line, or a byte of the body, now and then keeps neither open
  // past its deadline.
  for (const vela_test::SlowPart part : {vela_test::SlowPart::Header, vela_test::SlowPart::Body}) {
    SCOPED_TRACE(part == vela_test::SlowPart::Header ? "slow header" : "slow body");
    vela_test::SlowClients slow("127.0.0.1", guarded->Port(), 70, part, "POST /inflight");
    ASSERT_EQ(slow.opened(), 70);
    // Another local client is another user: only root can be one here.
    if (geteuid() == 0) {
      EXPECT_EQ(vela_test::runShell(vela_test::asOtherLocalUser(post + uri)).output, "200")
          << "another user is served while they hold on";
    }
    EXPECT_TRUE(vela_test::within(std::chrono::seconds(60), [&] {
      return slow.closedByServer() == 70;
    })) << slow.closedByServer();
    // With the slow connections closed, the same user must be served again.
    EXPECT_EQ(vela_test::runShell(post + uri).output, "200");
  }
  // Slow clients deliver nothing. Each of the two rounds adds one text from this user and, as
  // root, one more from the other user: 2 or 4.
  EXPECT_EQ(delivered.load(), geteuid() == 0 ? 4 : 2);
}

// One raw exchange: the bytes sent in pieces of `piece` with `pause`
// between them, then the status line answered ("" when the listener
// closed without one). With `leave` the client goes once it has sent.
std::string rawExchange(uint16_t port, const std::string& bytes, size_t piece,
                        std::chrono::milliseconds pause, bool leave = false) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return "no socket";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "no connection";
  }
  // A listener that neither answers nor closes ends the read after 30 seconds instead of hanging
  // the test.
  timeval wait{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // The last piece may be shorter: 70000 bytes in pieces of 65536 go out as 65536 and 4464. A
  // piece of 0 would never advance.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    // The listener may refuse and close before everything is sent. MSG_NOSIGNAL turns that into an
    // error instead of a fatal SIGPIPE, and the break still lets the answer be read.
    if (send(fd, bytes.data() + at, std::min(piece, bytes.size() - at), MSG_NOSIGNAL) <= 0) break;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  std::string answer;
  if (!leave) {
    char buffer[512];
    ssize_t got = 0;
    while (answer.find("\r\n") == std::string::npos &&
           (got = recv(fd, buffer, sizeof buffer, 0)) > 0)
      answer.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  // Without a line end find gives npos and substr returns all that came, which is "" when nothing
  // did.
  return answer.substr(0, answer.find("\r\n"));
}

// Each extra header must bring its own line end. Content-Length is added in any case, so passing
// another length or a Transfer-Encoding produces the conflicting requests below.
std::string post(const std::string& headers, const std::string& body) {
  return "POST /quvo/inflight HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Requests as a careless or hostile client makes them: each is answered
// with a status or closed within a bound, and the listener serves the next
// one as before.
TEST_F(InflightExchangeTest, BadRequestsAreBoundedAndTheListenerGoesOnServing) {
  std::string manyHeaders;
  for (int i = 0; i < 20000; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
  const std::string good = post("", "<IF/>");
  const struct {
    const char* what;
    std::string bytes;
    size_t piece;
    std::chrono::milliseconds pause;
    bool leave;
    // The status line's start; "" for a connection closed without one.
    const char* answer;
  } cases[] = {
      {"a request line of 1 MB",
       "POST /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 65536,
       std::chrono::milliseconds(0), false, "HTTP/1.1 414"},
      {"a header line of 1 MB", post("X-Long: " + std::string(1 << 20, 'b') + "\r\n", "<IF/>"),
       65536, std::chrono::milliseconds(0), false, "HTTP/1.1 431"},
      {"twenty thousand headers", post(manyHeaders, "<IF/>"), 65536, std::chrono::milliseconds(0),
       false, "HTTP/1.1 431"},
      {"a request in pieces of one byte", good, 1, std::chrono::milliseconds(1), false,
       "HTTP/1.1 200"},
      {"two lengths", post("Content-Length: 5\r\n", "<IF/>"), 65536, std::chrono::milliseconds(0),
       false, "HTTP/1.1 400"},
      {"a space before a colon", post("Content-Length : 5\r\n", "<IF/>"), 65536,
       std::chrono::milliseconds(0), false, "HTTP/1.1 400"},
      {"a length beside chunks", post("Transfer-Encoding: chunked\r\n", "0\r\n\r\n"), 65536,
       std::chrono::milliseconds(0), false, "HTTP/1.1 400"},
      {"garbage", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 64,
       std::chrono::milliseconds(0), false, "HTTP/1.1 400"},
      {"a client gone before its answer", good, 65536, std::chrono::milliseconds(0), true, ""},
  };
  const int before = delivered.load();
  // Each of the nine cases is followed by one good request, and two cases are themselves
  // delivered, the one sent byte by byte and the one whose client leaves: 11 in all.
  int deliveries = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = rawExchange(server->Port(), c.bytes, c.piece, c.pause, c.leave);
    if (*c.answer == '\0')
      EXPECT_EQ(answer, "");
    else
      EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << answer;
    if (std::strcmp(c.answer, "HTTP/1.1 200") == 0 || c.leave) ++deliveries;
    // Sent after every case on a new connection to show that the listener survived the one before.
    EXPECT_EQ(rawExchange(server->Port(), good, 65536, std::chrono::milliseconds(0)),
              "HTTP/1.1 200 OK");
    ++deliveries;
  }
  // Polled because nobody waits for the answer to the client that left, so its delivery may finish
  // later.
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(10), [&] {
    return delivered.load() - before == deliveries;
  })) << delivered.load() - before;
}

TEST(OwnAddresses, TwoInterfacesGiveFourEntriesWithinTheLimit) {
  const std::vector<InterfaceAddress> two = {{"10.1.2.3", "alpha"}, {"192.168.7.8", "beta.lan"}};
  // Only the first entry carries the scheme; each interface gives its address and then its name,
  // all with the port.
  EXPECT_EQ(OwnAddressList(two, 1920),
            "http://10.1.2.3:1920;alpha:1920;192.168.7.8:1920;beta.lan:1920");
  const std::vector<InterfaceAddress> long_names = {{"10.1.2.3", std::string(60, 'a')},
                                                    {"10.1.2.4", std::string(60, 'b')}};
  const std::string list = OwnAddressList(long_names, 1920);
  EXPECT_LE(list.size(), kOwnAddressListLimit);
  // Entries are left out whole: this list has 100 characters, and the second name with its
  // separator and port would make it 166.
  EXPECT_EQ(list, "http://10.1.2.3:1920;" + std::string(60, 'a') + ":1920;10.1.2.4:1920");
  // Port 0 adds no suffix, an interface without a name gives only its address, and the given list
  // goes first without doubling its closing semicolon.
  EXPECT_EQ(OwnAddressList({{"10.1.2.3", ""}}, 0, "http://1.2.3.4:5;6.7.8.9:10;"),
            "http://1.2.3.4:5;6.7.8.9:10;10.1.2.3");
  EXPECT_FALSE(ListInterfaces().empty()) << "at least the loopback interface";
}

}  // namespace
}  // namespace hoz
