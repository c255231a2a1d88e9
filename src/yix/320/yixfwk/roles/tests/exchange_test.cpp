// The role threads against a client and a server in another process
// (tests/role_exchange): a thousand requests answered through the importer
// and the reporter, and a thousand sent by the exporter and answered to the
// responder; none twice, none lost; a rollback of a response in progress
// while later ones wait. Built twice: over pylmqs5, and over the
// broker (tests/role_exchange) with the in-memory work queue.
#include <sys/wait.h>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "roles/tests/role_fixture.h"
#include "vela_test/peer_processes.h"

namespace {

using namespace yix_test;

constexpr int kRequests = 1000;

// Checks every 5 ms for at most two minutes: a thousand round trips.
bool pollLong(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

std::string tidOf(const yixTriggerEvent& event) {
  const auto& t = static_cast<const yixTransactionEvent&>(event);
  return std::string(reinterpret_cast<const char*>(t.tid), kYixIdLength);
}

// Over the broker the same tests run under a name of their own.
#ifdef YIX_ROLES_OVER_BROKER
#define ExchangeTest ExchangeOverBrokerTest
#define RollbackExchangeTest RollbackExchangeOverBrokerTest
#endif

class ExchangeTest : public RoleTest {
 protected:
  void SetUp() override {
    RoleTest::SetUp();
    peers_.emplace(folder_);
  }
  void TearDown() override {
    sink_.setHandler(nullptr);
    server_.reset();
    client_.reset();
    peers_.reset();
    RoleTest::TearDown();
  }
  // Kept until the test ends: an event does not own its message.
  yixVelaMessage* keep(std::unique_ptr<yixVelaMessage> message) {
    std::lock_guard<std::mutex> lock(keptMutex_);
    kept_.push_back(std::move(message));
    return kept_.back().get();
  }
  static void post(yixVelaComponent* component, yixTriggerEvent* event) {
    if (component->event(event) != 0) delete event;
  }
  std::set<std::string> distinctTids(int type) {
    std::set<std::string> tids;
    for (const auto& p : sink_.ofType(type)) tids.insert(p.tid);
    return tids;
  }

  std::optional<vela_test::PeerProcesses> peers_;
  std::mutex keptMutex_;
  std::deque<std::unique_ptr<yixVelaMessage>> kept_;
};

TEST_F(ExchangeTest, ImporterAndReporterAnswerEveryRequestOfAFarClientOnce) {
  startServer(1);
  yixServer* server = server_.get();
  // As a synchronizer does in Interlocked mode: the plug-in's response goes
  // to the reporter, then both commit.
  sink_.setHandler([this, server](yixTriggerEvent& event) {
    if (event.type != YIX_SERVER_REQUEST) return;
    const std::string tid = tidOf(event);
    auto answer = std::make_unique<yixVelaMessage>();
    answer->setVelaMsg(yixPlugInResponse, "answer", 6, nullptr);
    post(server, work(6, tid, keep(std::move(answer)), 3));
    post(server, control(20, tid, 3));
    post(server, control(20, tid, 1));
  });
  const pid_t peer =
      peers_->start("client", {ROLE_PEER, "client", std::to_string(kRequests), "YIXRLPEERCLIENT"});
  const int status = peers_->finish(peer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("client");
  EXPECT_EQ(size_t{kRequests}, distinctTids(YIX_SERVER_REQUEST).size());
  EXPECT_EQ(size_t{kRequests}, sink_.ofType(YIX_SERVER_REQUEST).size());
  EXPECT_TRUE(pollLong([&] { return sink_.ofType(YIX_REPLY_DONE).size() == 3 * kRequests; }));
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
}

TEST_F(ExchangeTest, ExporterAndResponderExchangeWithAFarServer) {
  const pid_t peer =
      peers_->start("server", {ROLE_PEER, "server", std::to_string(kRequests), "YIXRLPEERSERVER"});
  ASSERT_TRUE(peers_->waitForOutput(peer, "server", "connected", std::chrono::seconds(30)))
      << peers_->output("server");
  startClient(3);
  for (int i = 0; i < kRequests; ++i) {
    const std::string tid = "X" + std::to_string(100000 + i);
    storeOutbound(tid);
    auto request = std::make_unique<yixVelaMessage>();
    const std::string data = "q" + std::to_string(i);
    request->setVelaMsg(yixPlugInRequest, data.data(), static_cast<uint32_t>(data.size()),
                        "YIXRLPEERSVC");
    post(client_.get(), work(4, tid, keep(std::move(request))));
    post(client_.get(), control(20, tid, 4));
  }
  const int status = peers_->finish(peer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("server");
  ASSERT_TRUE(pollLong([&] { return sink_.ofType(YIX_CLIENT_RESPONSE).size() >= kRequests; }));
  EXPECT_EQ(size_t{kRequests}, distinctTids(YIX_CLIENT_RESPONSE).size());
  EXPECT_EQ(size_t{kRequests}, sink_.ofType(YIX_CLIENT_RESPONSE).size());
  EXPECT_TRUE(sink_.ofType(62).empty());
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
  EXPECT_EQ(std::vector<std::string>{"re:q7"}, storedMessages("X100007", yixClientResponse));
}

// A Synchronous transaction rolled back without ending while the far
// server's later answer waits, at the same or a higher priority: each
// response reaches the plug-in under its own TID only, is committed once,
// and none is lost.
class RollbackExchangeTest : public ExchangeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RollbackExchangeTest, OfAResponseInProgressLeavesTheNextForItsOwnTransaction) {
  std::vector<std::string> arguments{ROLE_PEER, "server", "2", "YIXRLPEERSERVER"};
  if (GetParam()) arguments.push_back("rising");
  const pid_t peer = peers_->start("server", arguments);
  ASSERT_TRUE(peers_->waitForOutput(peer, "server", "connected", std::chrono::seconds(30)))
      << peers_->output("server");
  startClient(2);
  answerLookups();
  yixClient* client = client_.get();
  const std::map<std::string, std::string> answers{{text(id("R1")), "re:one"},
                                                   {text(id("R2")), "re:two"}};
  const auto replies = [&] {
    return sink_.ofType(YIX_REPLY_DONE).size() + sink_.ofType(YIX_REPLY_FAILED).size();
  };
  const auto send = [&](const std::string& tid, const std::string& data) {
    storeOutbound(tid);
    auto request = std::make_unique<yixVelaMessage>();
    request->setVelaMsg(yixPlugInRequest, data.data(), static_cast<uint32_t>(data.size()),
                        "YIXRLPEERSVC");
    post(client, work(4, tid, keep(std::move(request))));
    post(client, control(20, tid, 4));
  };
  send("R1", "one");
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE));
  ASSERT_EQ(text(id("R1")), sink_.ofType(YIX_CLIENT_RESPONSE).front().tid);
  send("R2", "two");
  const int status = peers_->finish(peer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("server");
  ASSERT_TRUE(pollUntil([&] { return replies() == 4; }));
  auto* rollback = new yixRollbackEvent;
  std::memcpy(rollback->tid, id("R1").data(), kYixIdLength);
  rollback->code = 3;
  post(client, rollback);
  ASSERT_TRUE(pollUntil([&] { return replies() == 5; }));
  // Whatever the plug-in is handed next it commits, until both ended.
  std::set<std::string> committed;
  for (size_t seen = 1; committed.size() < answers.size() && seen <= 2 * answers.size(); ++seen) {
    ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE, seen + 1));
    const Posted arrived = sink_.ofType(YIX_CLIENT_RESPONSE)[seen];
    ASSERT_TRUE(arrived.hasMessage);
    EXPECT_EQ(answers.at(arrived.tid), arrived.data) << "handed over under another TID";
    ASSERT_TRUE(committed.insert(arrived.tid).second) << "answered twice";
    const size_t before = replies();
    post(client, control(20, arrived.tid, 3));
    ASSERT_TRUE(pollUntil([&] { return replies() == before + 1; }));
  }
  EXPECT_EQ(answers.size(), committed.size());
  EXPECT_EQ("re:one", sink_.ofType(YIX_CLIENT_RESPONSE).front().data);
  EXPECT_TRUE(sink_.ofType(62).empty());
  // Only the rollback may fail: when the re-read met the other answer first
  // (always so for the higher priority), R1 is dropped and taken anew.
  const std::vector<Posted> failed = sink_.ofType(YIX_REPLY_FAILED);
  ASSERT_LE(failed.size(), 1u);
  if (GetParam()) {
    ASSERT_EQ(1u, failed.size());
  }
  if (!failed.empty()) {
    EXPECT_EQ(text(id("R1")), failed.front().tid);
  }
}

INSTANTIATE_TEST_SUITE_P(LaterAnswer, RollbackExchangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rising" : "Level"; });

}  // namespace
