// A component's reply reaches the synchronizer that waits for it on the
// replying thread, and in the Synchronous mode a synchronizer's commit and
// user data reach the server it names, or the client whose response they
// end, when the dispatcher has nothing
// queued or in hand; everything else goes the dispatcher's way as before,
// and a stop meanwhile leaves nothing with a synchronizer that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "roles/tests/dispatcher_fixture.h"

namespace {

using namespace yix_test;

class DirectTest : public DispatcherTest {
 protected:
  // The dispatcher "DD" of the mode, with a server S, a client C and a
  // synchronizer P.
  void useMode(const char* mode) {
    mine_ = &dispatcher(*top_, "DD", {{"WorkQueueCount", "0"}, {"OpMode", mode}});
    server(*mine_, "S", {{"VelaBE", "YIXDSPEER"}});
    client(*mine_, "C", {{"VelaClient", "YIXDSPEER"}});
    synchronizer(*mine_, "P");
  }
  void start() {
    if (!mine_) useMode("Asynchronous");
    ASSERT_EQ(startDispatcher("YIXDSCONTROL", mine_), 0);
    ASSERT_TRUE(running());
    // P has its start event once the dispatcher has placed it.
    ASSERT_TRUE(pollUntil([&] { return syncCount(44) == 1; }));
  }
  yixTransactionEvent* made(int kind, const char* from, const char* to, const std::string& tid) {
    auto* event = new yixMessageEvent;
    event->type = kind;
    event->origin = yixIdentityOf(nameOf(from));
    event->target = yixIdentityOf(nameOf(to));
    std::memset(event->tid, 0, sizeof event->tid);
    std::memcpy(event->tid, tid.data(), std::min<size_t>(tid.size(), sizeof event->tid));
    return event;
  }
  const KString* nameOf(const char* which) {
    if (std::strcmp(which, "S") == 0) {
      yixServerConfig* found = nullptr;
      mine_->getServerConfig("S", &found);
      return &found->getName();
    }
    if (std::strcmp(which, "C") == 0) {
      yixClientConfig* found = nullptr;
      mine_->getClientConfig("C", &found);
      return &found->getName();
    }
    if (std::strcmp(which, "P") == 0) {
      yixSynchronizerConfig* found = nullptr;
      mine_->getSynchronizerConfig("P", &found);
      return &found->getName();
    }
    return &nobody_;
  }
  std::vector<std::string> tidsSeen(int type) {
    std::vector<std::string> tids;
    for (const SyncSeen& seen : syncLog())
      if (seen.type == type) tids.push_back(seen.tid);
    return tids;
  }

  // Holds the dispatcher thread inside its hand-over of a jettison's
  // record to P until release(); set up before start().
  void holdDispatcherOnRecord() {
    configureSynchronizer = [this](TestSynchronizer& sync) {
      sync.refuses = [this](const yixTriggerEvent& event) {
        if (event.type != 62) return false;
        std::unique_lock<std::mutex> lock(holdMutex_);
        held_ = true;
        holdChanged_.notify_all();
        holdChanged_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
        return false;
      };
    };
  }
  bool dispatcherHeld() {
    post(made(62, "C", "Nobody", "T-record"));
    std::unique_lock<std::mutex> lock(holdMutex_);
    return holdChanged_.wait_for(lock, std::chrono::seconds(60), [this] { return held_; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(holdMutex_);
      released_ = true;
    }
    holdChanged_.notify_all();
  }
  void TearDown() override {
    release();
    DispatcherTest::TearDown();
  }

  KString nobody_{"Nobody"};
  yixVelaMessage message_;
  yixDispatcherConfig* mine_ = nullptr;

 private:
  std::mutex holdMutex_;
  std::condition_variable holdChanged_;
  bool held_ = false;
  bool released_ = false;
};

// The poster's thread hands a reply over itself when the dispatcher has
// nothing queued or in hand.
TEST_F(DirectTest, AReplyIsHandedOverOnTheReplyingThread) {
  std::mutex mutex;
  std::vector<std::thread::id> by;
  configureSynchronizer = [&](TestSynchronizer& sync) {
    sync.refuses = [&](const yixTriggerEvent& event) {
      std::lock_guard<std::mutex> lock(mutex);
      if (event.type == 22) by.push_back(std::this_thread::get_id());
      return false;
    };
  };
  start();
  post(made(22, "S", "P", "T-reply"));
  ASSERT_TRUE(pollUntil([&] { return syncCount(22) == 1; }));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(by, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// While the dispatcher thread routes an event, a reply and a commit wait
// in its queue behind it, so they overtake nothing a poster queued before;
// each arrives once.
TEST_F(DirectTest, WhileTheDispatcherRoutesHandOversWaitInItsQueue) {
  useMode("Synchronous");
  holdDispatcherOnRecord();
  start();
  uint8_t tid[24] = {};
  std::memcpy(tid, "T-held", 6);
  storeTransaction(tid, yixInbound, "S", 2);
  ASSERT_TRUE(dispatcherHeld());
  post(made(22, "S", "P", "T-held"));
  yixTransactionEvent* commit = made(20, "P", "S", "T-held");
  commit->code = 1;
  post(commit);
  EXPECT_EQ(given(yixRole::Importer, 20).size(), 0u);
  release();
  ASSERT_TRUE(pollUntil([&] { return syncCount(22) == 1 && syncCount(62) == 1; }));
  ASSERT_TRUE(pollUntil([&] { return given(yixRole::Importer, 20).size() == 1; }));
  EXPECT_NE(given(yixRole::Importer, 20)[0].by, std::this_thread::get_id());
  EXPECT_EQ(tidsSeen(22), std::vector<std::string>{"T-held"});
}

// A synchronizer's commit or user data sent to the component that gave it
// the work: the server whose importer holds the request, or the client
// whose responder holds the response. In the Synchronous mode the poster's
// thread hands it over; in the Asynchronous mode, and for a client's
// request, the dispatcher thread does, after finding the owner in the work
// queue. Either way the role gets it once.
struct ForwardCase {
  const char* mode;
  int kind;
  const char* to;
  uint32_t status;  // the stored transaction's
  int32_t code;     // the message kind the work carries
  yixRole role;
  bool direct;
};

// A table's case runs in the dispatcher of its mode.
template <class Case>
class InModeTest : public DirectTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    DirectTest::SetUp();
    useMode(this->GetParam().mode);
  }
};

using ForwardTest = InModeTest<ForwardCase>;

TEST_P(ForwardTest, ReachesItsRoleOnceOnThePostersThreadOnlyWhenSynchronous) {
  const ForwardCase c = GetParam();
  start();
  uint8_t tid[24] = {};
  std::memcpy(tid, "T-forward", 9);
  const bool server = std::strcmp(c.to, "S") == 0;
  storeTransaction(tid, server ? yixInbound : yixOutbound, c.to, c.status);
  yixTransactionEvent* work = made(c.kind, "P", c.to, "T-forward");
  work->code = c.code;
  if (c.kind == YIX_USER_DATA) {
    auto* data = new yixUserDataEvent;
    data->type = c.kind;
    data->origin = work->origin;
    data->target = work->target;
    std::memcpy(data->tid, work->tid, sizeof data->tid);
    data->code = work->code;
    data->tag = 7;
    data->length = 1;
    data->data = new uint8_t[1]{42};
    delete work;
    work = data;
  }
  post(work);
  ASSERT_TRUE(pollUntil([&] { return given(c.role, c.kind).size() == 1; }));
  const Seen seen = given(c.role, c.kind)[0];
  EXPECT_EQ(seen.by == std::this_thread::get_id(), c.direct);
  EXPECT_EQ(seen.tid, "T-forward");
  EXPECT_EQ(seen.target, c.to);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
  EXPECT_EQ(given(c.role, c.kind).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForwardTest,
    ::testing::Values(
        ForwardCase{"Synchronous", 20, "S", 2, 1, yixRole::Importer, true},
        ForwardCase{"Synchronous", YIX_USER_DATA, "S", 2, 1, yixRole::Importer, true},
        ForwardCase{"Asynchronous", 20, "S", 2, 1, yixRole::Importer, false},
        ForwardCase{"Asynchronous", YIX_USER_DATA, "S", 2, 1, yixRole::Importer, false},
        ForwardCase{"Synchronous", 20, "C", 3, 3, yixRole::Responder, true},
        ForwardCase{"Synchronous", YIX_USER_DATA, "C", 3, 3, yixRole::Responder, true},
        ForwardCase{"Asynchronous", 20, "C", 3, 3, yixRole::Responder, false},
        ForwardCase{"Synchronous", 20, "C", 1, 1, yixRole::Exporter, false}));

// A request a server announces, or a response a client announces: in the
// Synchronous mode the poster's thread hands it to a synchronizer free to
// take it; in the Asynchronous mode the dispatcher thread does. One that no
// synchronizer takes waits in the deferred list until one asks for it.
struct OfferCase {
  const char* mode;
  int kind;
  const char* from;
  bool taking;
  bool direct;
};

using OfferTest = InModeTest<OfferCase>;

TEST_P(OfferTest, ReachesASynchronizerOnceOnThePostersThreadOnlyWhenSynchronousAndFree) {
  const OfferCase c = GetParam();
  std::mutex mutex;
  std::vector<std::thread::id> by;
  configureSynchronizer = [&](TestSynchronizer& sync) {
    sync.taking = c.taking;
    sync.refuses = [&mutex, &by, kind = c.kind](const yixTriggerEvent& event) {
      if (event.type != kind) return false;
      std::lock_guard<std::mutex> lock(mutex);
      by.push_back(std::this_thread::get_id());
      return false;
    };
  };
  start();
  auto* work = made(c.kind, c.from, "Nobody", "T-offer");
  work->code = c.kind == YIX_CLIENT_RESPONSE ? 3 : 1;
  static_cast<yixMessageEvent*>(work)->message = &message_;
  post(work);
  if (!c.taking) {
    // Something after it has been handled: the work is deferred by then.
    post(named(55, "P"));
    ASSERT_TRUE(pollUntil([&] { return syncCount(55) == 1; }));
    EXPECT_EQ(syncCount(c.kind), 0u);
    sync().taking = true;
    post(named(59, "P"));
  }
  ASSERT_TRUE(pollUntil([&] { return syncCount(c.kind) == 1; }));
  EXPECT_EQ(tidsSeen(c.kind), std::vector<std::string>{"T-offer"});
  std::lock_guard<std::mutex> lock(mutex);
  const bool byPoster = by == std::vector<std::thread::id>{std::this_thread::get_id()};
  EXPECT_EQ(byPoster, c.direct);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OfferTest,
    ::testing::Values(OfferCase{"Synchronous", 1, "S", true, true},
                      OfferCase{"Synchronous", YIX_CLIENT_RESPONSE, "C", true, true},
                      OfferCase{"Asynchronous", 1, "S", true, false},
                      OfferCase{"Asynchronous", YIX_CLIENT_RESPONSE, "C", true, false},
                      OfferCase{"Synchronous", 1, "S", false, false},
                      OfferCase{"Synchronous", YIX_CLIENT_RESPONSE, "C", false, false}));

// A commit that names no server, or comes from a component rather than a
// synchronizer, goes the dispatcher's way: to the owner the work queue
// names.
TEST_F(DirectTest, ACommitNotFromASynchronizerToAServerGoesTheDispatchersWay) {
  useMode("Synchronous");
  start();
  uint8_t tid[24] = {};
  std::memcpy(tid, "T-owner", 7);
  storeTransaction(tid, yixInbound, "S", 2);
  for (const char* from : {"P", "S"}) {
    yixTransactionEvent* commit =
        made(20, from, std::strcmp(from, "P") == 0 ? "Nobody" : "S", "T-owner");
    commit->code = 1;
    post(commit);
  }
  ASSERT_TRUE(pollUntil([&] { return given(yixRole::Importer, 20).size() == 2; }));
  for (const Seen& seen : given(yixRole::Importer, 20))
    EXPECT_NE(seen.by, std::this_thread::get_id());
}

// Replies of one thread arrive in the order they were made, each once.
TEST_F(DirectTest, RepliesKeepTheirOrder) {
  start();
  std::vector<std::string> sent;
  for (int i = 0; i < 50; ++i) {
    sent.push_back("T-" + std::to_string(i));
    post(made(i % 3 == 0 ? 23 : 22, "S", "P", sent.back()));
  }
  ASSERT_TRUE(pollUntil([&] { return syncCount(22) + syncCount(23) == sent.size(); }));
  std::vector<std::string> seen;
  for (const SyncSeen& s : syncLog())
    if (s.type == 22 || s.type == 23) seen.push_back(s.tid);
  EXPECT_EQ(seen, sent);
}

// A reply no synchronizer takes is the dispatcher's to report, as before:
// one to nobody, and one the synchronizer's queue refuses.
class UndeliveredReplyTest : public DirectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UndeliveredReplyTest, IsReportedAndEndsTheDispatcher) {
  const bool refused = GetParam();
  configureSynchronizer = [refused](TestSynchronizer& sync) {
    if (refused) sync.refuses = [](const yixTriggerEvent& event) { return event.type == 22; };
  };
  start();
  post(made(22, "S", refused ? "P" : "Nobody", "T-lost"));
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported("2147483711 DD synchronizer"));  // 0x8000003F
  EXPECT_EQ(syncCount(22), 0u);
}

INSTANTIATE_TEST_SUITE_P(ToNobodyOrRefused, UndeliveredReplyTest, ::testing::Bool());

// Replies and commits keep coming from another thread while the
// dispatcher stops and destroys its synchronizer, its server and its
// client: each reaches its target or is refused, none after the target is
// gone.
TEST_F(DirectTest, HandOversDuringAStopReachNothingThatIsGone) {
  useMode("Synchronous");
  start();
  uint8_t tid[24] = {};
  std::memcpy(tid, "T-stop", 6);
  storeTransaction(tid, yixInbound, "S", 2);
  uint8_t outbound[24] = {};
  std::memcpy(outbound, "T-stop-out", 10);
  storeTransaction(outbound, yixOutbound, "C", 3);
  // A reply to P, a commit to S's importer, a commit to C's responder.
  const struct {
    int kind;
    const char* from;
    const char* to;
    const char* tid;
    int32_t code;
  } kinds[] = {
      {22, "S", "P", "T-stop", 1}, {20, "P", "S", "T-stop", 1}, {20, "P", "C", "T-stop-out", 3}};
  std::atomic<int> accepted{0};
  std::atomic<bool> go{false};
  std::thread sender([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 150000; ++i) {
      const auto& k = kinds[i % 3];
      yixTransactionEvent* event = made(k.kind, k.from, k.to, k.tid);
      event->code = k.code;
      if (dispatcher_->event(event, false) != 0) {
        delete event;
        break;
      }
      ++accepted;
    }
  });
  go = true;
  // The stop falls among hand-overs of every kind: on a loaded machine the
  // first replies may still wait in the queue when 300 are accepted.
  ASSERT_TRUE(pollUntil([&] {
    return accepted.load() > 300 && syncCount(22) > 0 && !given(yixRole::Importer, 20).empty() &&
           !given(yixRole::Responder, 20).empty();
  }));
  auto* stop = new yixTriggerEvent;
  stop->type = 48;
  post(stop);
  ASSERT_TRUE(ended());
  sender.join();
  EXPECT_GT(syncCount(22), 0u);
  EXPECT_GT(given(yixRole::Importer, 20).size(), 0u);
  EXPECT_GT(given(yixRole::Responder, 20).size(), 0u);
  EXPECT_LE(
      syncCount(22) + given(yixRole::Importer, 20).size() + given(yixRole::Responder, 20).size(),
      static_cast<size_t>(accepted.load()));
}

}  // namespace
