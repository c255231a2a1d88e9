// The sending side of the exchange against a real HTTP peer on loopback:
// queues per catcher, retries in order, the drop after 600 seconds, the
// targets that are never contacted, proxies and the request URI.
#include "exchange/http_connections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/curl_poster.h"
#include "exchange/http_targets.h"
#include "exchange/tests/http_peer.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using Texts = std::vector<std::string>;

class HttpExchange : public ::testing::Test {
 protected:
  HttpExchange() {
    unsetenv("MAV_SERVICEPOINT");
    options.clock = [this] { return TimeValue{now, 0}; };
  }
  HttpClientConnections& connections() {
    if (!made) made = std::make_unique<HttpClientConnections>(poster, options);
    return *made;
  }
  void send(const std::string& text, const std::string& catcher) {
    connections().Send(std::make_shared<const std::string>(text), catcher);
  }
  std::string catcher() const { return "http://" + peer.Address(); }

  uint32_t now = 1000;
  HttpExchangeOptions options;
  CurlPoster poster;
  testing::HttpPeer peer;
  std::unique_ptr<HttpClientConnections> made;
};

TEST_F(HttpExchange, ATextGoesToTheServicePointsInflightResource) {
  send("<IF/>", catcher());
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, "///quvo/inflight");
  EXPECT_EQ(requests[0].body, "<IF/>");
  EXPECT_EQ(connections().Queued(catcher()), 0u);
}

TEST_F(HttpExchange, TextsForAStoppedCatcherWaitAndArriveInOrderBeforeTheNewOne) {
  peer.Stop();
  for (const char* text : {"one", "two", "three"}) send(text, catcher());
  EXPECT_EQ(connections().Queued(catcher()), 3u);
  ASSERT_TRUE(peer.Start());
  send("four", catcher());
  EXPECT_EQ(peer.Bodies(), (Texts{"one", "two", "three", "four"}));
  EXPECT_EQ(connections().Queued(catcher()), 0u);
}

TEST_F(HttpExchange, TheTimerRetriesAndAQueueFailingPastTenMinutesIsDropped) {
  peer.Stop();
  send("early", catcher());
  now += 500;
  connections().Resend();
  EXPECT_EQ(connections().Queued(catcher()), 1u) << "within 600 seconds the queue is kept";
  ASSERT_TRUE(peer.Start());
  connections().Resend();
  EXPECT_EQ(peer.Bodies(), (Texts{"early"}));
  peer.Stop();
  send("late", catcher());
  now += 601;
  connections().Resend();
  EXPECT_EQ(connections().Queued(catcher()), 0u);
  ASSERT_TRUE(peer.Start());
  connections().Resend();
  EXPECT_EQ(peer.Bodies(), (Texts{"early"})) << "the dropped text never arrives";
}

// A clock set back behind the oldest queued text restarts its ten
// minutes: the texts are neither dropped at once nor kept for ever.
TEST_F(HttpExchange, AClockSetBackRestartsTheTenMinutesOfTheQueue) {
  now = 10000;
  peer.Stop();
  send("held", catcher());
  now -= 3600;
  connections().Resend();
  EXPECT_EQ(connections().Queued(catcher()), 1u) << "a clock set back drops nothing";
  now += 600;
  connections().Resend();
  EXPECT_EQ(connections().Queued(catcher()), 1u);
  now += 1;
  connections().Resend();
  EXPECT_EQ(connections().Queued(catcher()), 0u) << "601 seconds after the step";
}

TEST_F(HttpExchange, ARefusingPeerCountsAsNotReached) {
  peer.status = 403;
  send("refused", catcher());
  EXPECT_EQ(connections().Queued(catcher()), 1u);
  peer.status = 200;
  connections().Resend();
  EXPECT_EQ(peer.Bodies(), (Texts{"refused", "refused"}));
}

TEST_F(HttpExchange, TargetsOutsideTheirFormOrTheAllowListAreNotContacted) {
  send("path", catcher() + "/x?y");
  send("user", "http://u@" + peer.Address());
  send("scheme", "ftp://" + peer.Address());
  EXPECT_TRUE(peer.Requests().empty());
  EXPECT_EQ(connections().Queued(catcher() + "/x?y"), 0u) << "never queued either";
  options.allowedPeers = {"10.9.9.9"};
  made.reset();
  send("not allowed", catcher());
  EXPECT_TRUE(peer.Requests().empty());
  options.allowedPeers = {"127.0.0.1"};
  made.reset();
  send("allowed", "http://bad/path;" + peer.Address());
  EXPECT_EQ(peer.Bodies(), (Texts{"allowed"}));
}

TEST_F(HttpExchange, TheNumberOfCatchersServedIsBounded) {
  testing::TraceCapture trace;
  peer.Stop();
  for (size_t i = 0; i < kMaxCatcherConnections; ++i)
    send("t", "http://127.0.0.1:" + std::to_string(peer.port) + ";h" + std::to_string(i) + ":1/");
  EXPECT_FALSE(trace.saw("No room for a connection"));
  send("t", "http://one-too-many:1");
  EXPECT_TRUE(trace.saw("No room for a connection to http://one-too-many:1"));
  EXPECT_EQ(connections().Queued("http://one-too-many:1"), 0u);
}

TEST_F(HttpExchange, AMatchingProxyCarriesTheText) {
  HttpProxy proxy;
  proxy.Number = 0;
  for (uint32_t& word : proxy.Mask) word = 255;
  proxy.Host = "127.0.0.1";
  proxy.Port = peer.port;
  connections().AlterHttpProxies({proxy});
  send("proxied", "http://10.1.2.3:9");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, "http://10.1.2.3:9///quvo/inflight");
  EXPECT_EQ(requests[0].body, "proxied");
}

TEST(HttpTargets, ProxyMasksNeedABitInCommonWithEveryNumber) {
  HttpProxy skipped;
  skipped.Number = -1;
  for (uint32_t& word : skipped.Mask) word = 255;
  HttpProxy all = skipped;
  all.Number = 1;
  const std::vector<HttpProxy> table = {skipped, all};
  EXPECT_EQ(ChooseProxy(table, *DottedAddress("10.1.2.3")), &table[1]);
  EXPECT_EQ(ChooseProxy(table, *DottedAddress("10.0.2.3")), nullptr);
  for (const char* bad : {"10.1.2", "10.1.2.3.4", "10.1.2.256", "a.b.c.d", "", "10..2.3"})
    EXPECT_FALSE(DottedAddress(bad)) << bad;
}

TEST(HttpTargets, CatcherEntriesAndTheirUri) {
  EXPECT_EQ(CatcherEntries("http://1.2.3.4:5;host-a.example:10;"),
            (Texts{"1.2.3.4:5", "host-a.example:10"}));
  EXPECT_EQ(CatcherEntries("http://h:1/x?y;h:0;h:65536;h;:5;h:2"), (Texts{"h:2"}));
  EXPECT_TRUE(CatcherEntries("https://h:1").empty());
  unsetenv("MAV_SERVICEPOINT");
  EXPECT_EQ(InflightUri("h:1"), "http://h:1///quvo/inflight");
  setenv("MAV_SERVICEPOINT", "kaso", 1);
  EXPECT_EQ(InflightUri("h:1"), "http://h:1///kaso/inflight");
  setenv("MAV_SERVICEPOINT", "../x", 1);
  EXPECT_EQ(InflightUri("h:1"), "http://h:1///quvo/inflight");
  unsetenv("MAV_SERVICEPOINT");
}

}  // namespace
}  // namespace hoz
