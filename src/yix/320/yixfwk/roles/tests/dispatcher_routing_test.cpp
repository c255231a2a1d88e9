// The routing of a running dispatcher: plug-in work to its client or
// server, transaction events to the owner the work queue names, inbound
// work that waits for a synchronizer, and the control events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "roles/tests/dispatcher_fixture.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace {

using namespace yix_test;

constexpr int kRoutingBoth = kYixSelectTid | kYixSelectCid;

void setTid(uint8_t* field, const char* tid) {
  std::memset(field, 0, 24);
  std::memcpy(field, tid, std::min<size_t>(std::strlen(tid), 24));
}

class RoutingTest : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    server(config_, "S", {{"VelaBE", "YIXDSPEER"}});
    client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
    synchronizer(config_, "P");
  }
  void start() {
    ASSERT_EQ(startDispatcher(), 0);
    ASSERT_TRUE(running());
  }

  void storeTransaction(const char* tid, yix_message_direction direction, const char* agent,
                        uint32_t status) {
    uint8_t id[24];
    setTid(id, tid);
    DispatcherTest::storeTransaction(id, direction, agent, status);
  }
  // The stored record of the TID (status 99 when there is none).
  uint32_t storedStatus(const char* tid, std::string* agent = nullptr) {
    uint8_t id[24];
    setTid(id, tid);
    yixTransaction stored(id);
    if (store().peek_first(storeConnection(), &stored, kRoutingBoth) != 0) return 99;
    if (agent) *agent = stored.getAgent() ? stored.getAgent() : "";
    return stored.getStatus();
  }

  // Events as a synchronizer or a component makes them.
  yixTransactionEvent* transaction(int kind, const KString* origin, const KString* target,
                                   const char* tid, int code = 0) {
    auto* made = new yixMessageEvent;
    made->type = kind;
    made->origin = yixIdentityOf(origin);
    made->target = yixIdentityOf(target);
    setTid(made->tid, tid);
    made->code = code;
    return made;
  }
  const KString* name(yixUserIFData& element) { return &element.getName(); }
  yixServerConfig& serverConfig() {
    yixServerConfig* found = nullptr;
    config_.getServerConfig("S", &found);
    return *found;
  }
  yixClientConfig& clientConfig(const char* which = "C") {
    yixClientConfig* found = nullptr;
    config_.getClientConfig(which, &found);
    return *found;
  }
  yixSynchronizerConfig& syncConfig() {
    yixSynchronizerConfig* found = nullptr;
    config_.getSynchronizerConfig("P", &found);
    return *found;
  }

  KString nobody_{"Nobody"};
  yixVelaMessage message_;
};

TEST_F(RoutingTest, PlugInRequestsGoToTheirClientOrAreAnsweredNotDeliverable) {
  start();
  post(transaction(4, name(syncConfig()), &nobody_, "T-nobody"));
  post(transaction(4, name(syncConfig()), nullptr, "T-first"));
  post(transaction(5, name(syncConfig()), name(clientConfig()), "T-named"));
  ASSERT_TRUE(pollUntil([&] { return syncCount(23) == 1 && given(yixRole::Exporter, 5).size(); }));
  EXPECT_TRUE(reported(eventReport(0x80000042, "D client")));
  for (const SyncSeen& s : syncLog())
    if (s.type == 23) {
      EXPECT_EQ(s.code, 25);
      EXPECT_EQ(s.tid, "T-nobody");
      EXPECT_EQ(s.origin, "D");
    }
  ASSERT_EQ(given(yixRole::Exporter, 4).size(), 1u);
  EXPECT_EQ(given(yixRole::Exporter, 4)[0].target, "C");
  EXPECT_EQ(given(yixRole::Exporter, 5)[0].target, "C");
  EXPECT_EQ(given(yixRole::Exporter, 5)[0].tid, "T-named");
}

struct StoredCase {
  const char* agent;  // null: no record stored
  uint32_t status;
  int answer;
  uint32_t after;
};

TEST_F(RoutingTest, AResponseIsRecordedOnlyForTheClientsOwnOpenTransaction) {
  start();
  const StoredCase cases[] = {{"C", 1, 0, 4},   {"C", 4, 0, 4},  {"C", 0, 0, 3},
                              {"C2", 1, -5, 1}, {"C", 8, -5, 8}, {nullptr, 0, 257, 99}};
  int n = 0;
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.agent ? c.agent : "(none)") << " " << c.status);
    const std::string tid = "T-stored-" + std::to_string(n++);
    if (c.agent) storeTransaction(tid.c_str(), yixOutbound, c.agent, c.status);
    const size_t before = given(yixRole::Responder, 13).size();
    post(transaction(12, name(clientConfig()), nullptr, tid.c_str(), 3));
    ASSERT_TRUE(pollUntil([&] { return given(yixRole::Responder, 13).size() == before + 1; }));
    const Seen answer = given(yixRole::Responder, 13).back();
    EXPECT_EQ(answer.code, c.answer);
    EXPECT_EQ(answer.target, "C");
    EXPECT_EQ(answer.tid, tid);
    EXPECT_EQ(storedStatus(tid.c_str()), c.after);
  }
}

struct OwnerCase {
  yix_message_direction direction;
  const char* agent;  // "": none
  int kind;
  int code;
  yixRole role;
  const char* target;
};

TEST_F(RoutingTest, TransactionEventsGoToTheOwnerTheWorkQueueNames) {
  start();
  const OwnerCase cases[] = {
      {yixInbound, "S", 20, 1, yixRole::Importer, "S"},
      {yixInbound, "S", YIX_TRANSACTION_MOVED, 1, yixRole::Importer, "S"},
      {yixInbound, "S", 26, 0, yixRole::Reporter, "S"},
      {yixOutbound, "C", 21, 4, yixRole::Exporter, "C"},
      {yixOutbound, "", 18, 0, yixRole::Exporter, "C"},
  };
  int n = 0;
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string tid = "T-owner-" + std::to_string(n++);
    storeTransaction(tid.c_str(), c.direction, *c.agent ? c.agent : nullptr, 6);
    const size_t before = given(c.role, c.kind).size();
    post(transaction(c.kind, name(syncConfig()), nullptr, tid.c_str(), c.code));
    ASSERT_TRUE(pollUntil([&] { return given(c.role, c.kind).size() == before + 1; }));
    EXPECT_EQ(given(c.role, c.kind).back().target, c.target);
    EXPECT_EQ(given(c.role, c.kind).back().code, c.code);
  }
  // Delivering a transaction that names no client records the first one.
  std::string agent;
  EXPECT_EQ(storedStatus("T-owner-4", &agent), 6u);
  EXPECT_EQ(agent, "C");
  // A complete event for an owner that is not configured is reported.
  storeTransaction("T-gone", yixInbound, "Gone", 8);
  post(transaction(26, name(syncConfig()), nullptr, "T-gone"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x80000041, "D server Gone")); }));
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

// A commit, rollback or move the owner does not take is answered to the
// waiting synchronizer as not deliverable, and the dispatcher goes on.
TEST_F(RoutingTest, ACommitOrRollbackTheOwnerRefusesIsAnsweredNotDeliverable) {
  start();
  // The importer refuses, as an ended thread's queue does (an ended one
  // would end its server with it). No role of a server takes the kind
  // word 2. (Refusing once it has its start event.)
  ASSERT_TRUE(pollUntil([&] { return given(yixRole::Importer, 44).size() == 1; }));
  RecordingRole& importer = *roles(yixRole::Importer).at(0);
  importer.refusing = true;
  const OwnerCase cases[] = {
      {yixInbound, "S", 20, 1, yixRole::Importer, "refusing importer"},
      {yixInbound, "S", 21, 1, yixRole::Importer, "refusing importer"},
      {yixInbound, "S", YIX_TRANSACTION_MOVED, 1, yixRole::Importer, "refusing importer"},
      {yixInbound, "S", 20, 2, yixRole::Reporter, "no role for the kind"},
      {yixInbound, "S", 21, 2, yixRole::Reporter, "no role for the kind"},
  };
  int n = 0;
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.target);
    const std::string tid = "T-refused-" + std::to_string(n++);
    storeTransaction(tid.c_str(), c.direction, c.agent, 1);
    const size_t before = syncCount(23);
    post(transaction(c.kind, name(syncConfig()), nullptr, tid.c_str(), c.code));
    ASSERT_TRUE(pollUntil([&] { return syncCount(23) == before + 1; }));
    const SyncSeen answer = syncLog().back();
    EXPECT_EQ(answer.type, 23);
    EXPECT_EQ(answer.code, 25);
    EXPECT_EQ(answer.tid, tid);
    EXPECT_EQ(answer.origin, "D");
    EXPECT_TRUE(given(c.role, c.kind).empty());
  }
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

// Work on a transaction whose record is gone reaches the component that
// holds its message, as the direct hand-over does, or is answered not
// deliverable; the dispatcher and its other components go on.
TEST_F(RoutingTest, WorkOnATransactionWhoseRecordIsGoneDoesNotEndTheDispatcher) {
  start();
  const struct {
    int kind;
    const KString* target;
    int code;  // the message-kind word the component routes by
    bool held;
    yixRole holder;
  } cases[] = {
      {20, name(serverConfig()), 1, true, yixRole::Importer},
      {YIX_USER_DATA, name(serverConfig()), 1, true, yixRole::Importer},
      {20, name(clientConfig()), 3, true, yixRole::Responder},
      {20, &nobody_, 1, false, yixRole::Importer},
      {YIX_USER_DATA, nullptr, 1, false, yixRole::Importer},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << n);
    const std::string tid = "T-gone-" + std::to_string(n++);
    const size_t given_before = given(c.holder, c.kind).size();
    const size_t answered_before = syncCount(23);
    post(transaction(c.kind, name(syncConfig()), c.target, tid.c_str(), c.code));
    if (c.held) {
      ASSERT_TRUE(pollUntil([&] { return given(c.holder, c.kind).size() == given_before + 1; }));
      EXPECT_EQ(given(c.holder, c.kind).back().tid, tid);
    } else {
      ASSERT_TRUE(pollUntil([&] { return syncCount(23) == answered_before + 1; }));
      EXPECT_EQ(syncLog().back().code, 25);
      EXPECT_EQ(syncLog().back().tid, tid);
    }
  }
  // A completion of a record gone has nothing left to do: no owner hears
  // of it. Handled once what is posted after it is.
  post(transaction(YIX_TRANSACTION_COMPLETE, name(syncConfig()), nullptr, "T-gone-done"));
  post(named(45, "Nobody"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x8000003C, "D server Nobody")); }));
  EXPECT_TRUE(given(yixRole::Reporter, YIX_TRANSACTION_COMPLETE).empty());
  EXPECT_TRUE(given(yixRole::Exporter, YIX_TRANSACTION_COMPLETE).empty());
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

TEST_F(RoutingTest, InboundWorkWaitsUntilASynchronizerAsksForIt) {
  configureSynchronizer = [](TestSynchronizer& sync) { sync.taking = false; };
  start();
  auto* request = transaction(1, name(serverConfig()), nullptr, "T-deferred", 1);
  static_cast<yixMessageEvent*>(request)->message = &message_;
  post(request);
  // Something after it has been handled: the request is deferred by then.
  post(named(55, "P"));
  ASSERT_TRUE(pollUntil([&] { return syncCount(55) == 1; }));
  EXPECT_EQ(syncCount(1), 0u);
  sync().taking = true;
  post(named(59, "P"));
  ASSERT_TRUE(pollUntil([&] { return syncCount(1) == 1; }));
  for (const SyncSeen& s : syncLog())
    if (s.type == 1) {
      EXPECT_EQ(s.tid, "T-deferred");
      EXPECT_EQ(s.origin, "S");
      EXPECT_TRUE(s.withMessage);
    }
}

// P accepts the request and then refuses it as an ending synchronizer
// does; at that moment Q comes free and finds nothing deferred. Q waits for
// a signal only, so the request must reach it rather than sit deferred.
TEST_F(RoutingTest, InboundWorkReachesASynchronizerThatCameFreeWhileItWasHandedOver) {
  synchronizer(config_, "Q");
  configureSynchronizer = [this](TestSynchronizer& made) {
    const std::string which = static_cast<const char*>(made.config()->getName());
    made.taking = which == "P";
    if (which != "P") return;
    made.refuses = [this, &made](const yixTriggerEvent& event) {
      if (event.type != 1 || !made.taking) return false;
      made.taking = false;
      TestSynchronizer& freed = sync("Q");
      freed.taking = true;
      std::unique_ptr<yixTriggerEvent> early(dispatcher_->getSynchronizerEvent(&freed));
      EXPECT_EQ(early, nullptr);
      return true;
    };
  };
  start();
  ASSERT_TRUE(pollUntil([&] { return synchronizers().size() == 2; }));
  auto* request = transaction(1, name(serverConfig()), nullptr, "T-freed", 1);
  static_cast<yixMessageEvent*>(request)->message = &message_;
  post(request);
  ASSERT_TRUE(pollUntil([&] { return sync("Q").count(1) == 1; }));
  EXPECT_EQ(sync("P").count(1), 0u);
  EXPECT_EQ(sync("Q").seen().back().tid, "T-freed");
}

TEST_F(RoutingTest, DeferredWorkIsRolledBackToItsServerWhenTheDispatcherStops) {
  configureSynchronizer = [](TestSynchronizer& sync) { sync.taking = false; };
  start();
  auto* request = transaction(1, name(serverConfig()), nullptr, "T-back", 1);
  static_cast<yixMessageEvent*>(request)->message = &message_;
  post(request);
  auto* stop = new yixTriggerEvent;
  stop->type = 48;
  post(stop);
  ASSERT_TRUE(ended());
  ASSERT_EQ(given(yixRole::Importer, 21).size(), 1u);
  const Seen rollback = given(yixRole::Importer, 21)[0];
  EXPECT_EQ(rollback.code, 1);
  EXPECT_EQ(rollback.target, "S");
  EXPECT_EQ(rollback.tid, "T-back");
  EXPECT_EQ(syncCount(1), 0u);
}

TEST_F(RoutingTest, PauseAndContinueReportOncePerComponent) {
  start();
  auto* pause = new yixTriggerEvent;
  pause->type = 52;
  post(pause);
  ASSERT_TRUE(pollUntil([&] { return dispatcher_->runState() == yixDispatcher::kPaused; }));
  EXPECT_EQ(config_.GetState(), yixStateSuspend);
  for (const char* who : {"Server S", "Client C"})
    EXPECT_EQ(countReported(eventReport(0x17, who)), 1u) << who;
  ASSERT_TRUE(pollUntil([&] { return syncCount(55) == 1; }));
  EXPECT_EQ(given(yixRole::Importer, 53).size(), 1u);
  EXPECT_EQ(given(yixRole::Reporter, 53).size(), 1u);
  EXPECT_EQ(given(yixRole::Responder, 54).size(), 1u);
  EXPECT_EQ(given(yixRole::Exporter, 54).size(), 1u);
  auto* resume = new yixTriggerEvent;
  resume->type = 56;
  post(resume);
  ASSERT_TRUE(pollUntil([&] { return dispatcher_->runState() == yixDispatcher::kRunning; }));
  EXPECT_EQ(config_.GetState(), yixStateRun);
  for (const char* who : {"Server S", "Client C"})
    EXPECT_EQ(countReported(eventReport(0x18, who)), 1u) << who;
  EXPECT_EQ(countReported(eventReport(0x17, "Server S")), 1u);
}

TEST_F(RoutingTest, ComponentsStopAndStartByName) {
  start();
  post(named(49, "X"));
  post(named(45, "S"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x8000003C, "D server S")); }));
  EXPECT_TRUE(reported(eventReport(0x8000003D, "D server X")));
  post(named(49, "S"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Server S")); }));
  EXPECT_EQ(serverConfig().getServer(), nullptr);
  EXPECT_EQ(serverConfig().GetState(), yixStateStop);
  post(named(45, "S"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x63, "Server S")); }));
  ASSERT_TRUE(pollUntil([&] { return given(yixRole::Importer, 44).size() == 2; }));
  EXPECT_EQ(serverConfig().GetState(), yixStateRun);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

// A server or client stopped by name and still ending is on its way out:
// a pause or continue of it by name neither says it suspended or resumed
// nor shows it suspended.
TEST_F(RoutingTest, APauseOrContinueByNameLeavesAComponentStoppingByNameAlone) {
  holdRoleEnds = true;
  start();
  const struct {
    int stop;
    int pause;
    const char* name;
    const char* who;
  } components[] = {{49, 53, "S", "Server S"}, {50, 54, "C", "Client C"}};
  for (const auto& c : components) {
    post(named(c.stop, c.name));
    post(named(c.pause, c.name));
  }
  // Taken after them: once it is reported they were handled.
  post(named(45, "Nobody"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x8000003C, "D server Nobody")); }));
  EXPECT_NE(serverConfig().GetState(), yixStateSuspend);
  EXPECT_NE(clientConfig().GetState(), yixStateSuspend);
  for (const auto& c : components) {
    post(named(c.pause + 4, c.name));
  }
  post(named(46, "Nobody"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x8000003C, "D client Nobody")); }));
  for (const auto& c : components) {
    EXPECT_FALSE(reported(eventReport(0x17, c.who))) << c.who;
    EXPECT_FALSE(reported(eventReport(0x18, c.who))) << c.who;
    EXPECT_FALSE(reported(eventReport(0x19, c.who))) << c.who;
  }
  releaseAll();
  for (const auto& c : components)
    ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, c.who)); })) << c.who;
  EXPECT_EQ(serverConfig().GetState(), yixStateStop);
  EXPECT_EQ(clientConfig().GetState(), yixStateStop);
}

TEST_F(RoutingTest, RepliesReachTheSynchronizerNamedAsTarget) {
  start();
  post(transaction(22, name(serverConfig()), name(syncConfig()), "T-reply"));
  ASSERT_TRUE(pollUntil([&] { return syncCount(22) == 1; }));
  // A reply to a synchronizer that does not exist ends the dispatcher.
  post(transaction(23, name(serverConfig()), &nobody_, "T-lost"));
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported(eventReport(0x8000003F, "D synchronizer")));
}

}  // namespace
