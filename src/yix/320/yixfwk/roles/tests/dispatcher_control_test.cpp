// The dispatcher's control events that act on its parts by themselves: the
// purge of old work-queue transactions, a synchronizer started by name and
// the record of a jettisoned response.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "roles/tests/asked_control_server.h"
#include "roles/tests/dispatcher_fixture.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace {

using namespace yix_test;

class DispatcherControlTest : public DispatcherTest {
 protected:
  static std::array<uint8_t, 24> tid(const char* text) {
    std::array<uint8_t, 24> id{};
    std::memcpy(id.data(), text, std::min<size_t>(std::strlen(text), id.size()));
    return id;
  }
  bool stored(const char* text) {
    yixTransaction probe(tid(text).data());
    return store().peek_first(storeConnection(), &probe, kYixSelectTid | kYixSelectCid) == 0;
  }
  yixMiscellEvent* purgeBefore(int32_t seconds) {
    auto* made = new yixMiscellEvent;
    made->type = 61;
    made->value = seconds;
    return made;
  }
  // Two synchronizers, so that a stop of P2 leaves the dispatcher running.
  void startWithTwo() {
    synchronizer(config_, "P");
    synchronizer(config_, "P2");
    client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
    ASSERT_EQ(startDispatcher(), 0);
    ASSERT_TRUE(running());
    ASSERT_TRUE(pollUntil([&] { return synchronizers().size() == 2; }));
  }
  yixSynchronizerConfig& syncConfig(const char* name) {
    yixSynchronizerConfig* found = nullptr;
    config_.getSynchronizerConfig(name, &found);
    return *found;
  }
};

TEST_F(DispatcherControlTest, APurgeRemovesOnlyTransactionsCreatedBeforeItsTime) {
  yixDispatcherConfig& config =
      dispatcher(*top_, "W", {{"WorkQueueName", "YIXDSPURGEWQ"}, {"WorkQueueCount", "2"}});
  synchronizer(config, "P");
  client(config, "C", {{"VelaClient", "YIXDSPEER"}});
  ASSERT_EQ(startDispatcher("YIXDSCONTROL", &config), 0);
  ASSERT_TRUE(pollUntil([&] {
    return dispatcher_->runState() == yixDispatcher::kRunning && synchronizers().size() == 1;
  }));
  storeTransaction(tid("T-old").data(), yixInbound, "A1", yixXactInit);
  ASSERT_TRUE(stored("T-old"));
  const int32_t now = static_cast<int32_t>(osl::wallClock().seconds);
  const std::string purged = std::to_string(0x4000000Eu) + " TID: T-old, agent: A1, created on ";
  auto purgeReports = [&] {
    size_t n = 0;
    for (const std::string& r : taken()) n += r.rfind(purged, 0) == 0;
    return n;
  };
  // A purge time before its creation keeps it; the refused start after it
  // shows that the purge was handled.
  post(purgeBefore(now - 86400));
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "W synchronizer Nobody")); }));
  EXPECT_TRUE(stored("T-old"));
  EXPECT_EQ(purgeReports(), 0u);
  // One after it removes it, with the report of what went.
  post(purgeBefore(now + 86400));
  ASSERT_TRUE(pollUntil([&] { return purgeReports() == 1; }));
  EXPECT_FALSE(stored("T-old"));
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

TEST_F(DispatcherControlTest, ASynchronizerStartsByNameOnlyWhenItIsNotRunning) {
  startWithTwo();
  const size_t madeAtStart = synchronizersMade();
  post(named(47, "P2"));
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  EXPECT_TRUE(reported(eventReport(0x8000003C, "D synchronizer P2")));
  post(named(51, "P2"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P2")); }));
  ASSERT_TRUE(pollUntil([&] { return syncConfig("P2").getSynchronizer() == nullptr; }));
  post(named(47, "P2"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x63, "Shell/PlugIn P2")); }));
  // A new one, made through the creation function and given the start event.
  TestSynchronizer* second = synchronizers().at("P2");
  EXPECT_EQ(synchronizersMade(), madeAtStart + 1);
  ASSERT_TRUE(pollUntil([&] { return second->count(44) == 1; }));
  EXPECT_EQ(syncConfig("P2").getSynchronizer(), second);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

// A start asked while the synchronizer stopped by name still ends is not
// refused as one of a running synchronizer: it is carried out once the old
// one has ended.
TEST_F(DispatcherControlTest, AStartAskedWhileASynchronizerStopsByNameFollowsItsEnd) {
  startWithTwo();
  TestSynchronizer* first = synchronizers().at("P2");
  // Let go from outside: the dispatcher destroys it as soon as it ends.
  std::atomic<bool> letGo{false};
  first->releasedBy = &letGo;
  first->stubborn = true;
  const size_t madeAtStart = synchronizersMade();
  post(named(51, "P2"));
  post(named(47, "P2"));
  // Taken after the start: once it is reported the start was handled.
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  EXPECT_FALSE(reported(eventReport(0x8000003C, "D synchronizer P2")));
  EXPECT_EQ(synchronizersMade(), madeAtStart);
  letGo = true;
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x63, "Shell/PlugIn P2")); }));
  EXPECT_EQ(synchronizersMade(), madeAtStart + 1);
  TestSynchronizer* second = synchronizers().at("P2");
  ASSERT_TRUE(pollUntil([&] { return second->count(44) == 1; }));
  EXPECT_EQ(syncConfig("P2").getSynchronizer(), second);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

// The manager refuses the start of a component the dispatcher says runs:
// it says so only of one that is there and that nothing stops, and never of
// one stopping by name, whose start the dispatcher carries out after its end.
TEST_F(DispatcherControlTest, AComponentIsSaidToRunOnlyWhileNothingStopsIt) {
  startWithTwo();
  ASSERT_TRUE(pollUntil([&] { return dispatcher_->runsNamed(2, "P2"); }));
  const struct {
    int kind;
    const char* name;
  } others[] = {{2, "Nobody"}, {0, "P2"}, {1, "P2"}, {3, "P2"}, {-1, "P2"}, {2, ""}, {2, nullptr}};
  for (const auto& c : others)
    EXPECT_FALSE(dispatcher_->runsNamed(c.kind, c.name)) << c.kind << (c.name ? c.name : "null");
  TestSynchronizer* first = synchronizers().at("P2");
  std::atomic<bool> letGo{false};
  first->releasedBy = &letGo;
  first->stubborn = true;
  post(named(51, "P2"));
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  // Stopping by name, with nothing queued: still there, but not running.
  EXPECT_FALSE(reported(eventReport(0x19, "Shell/PlugIn P2")));
  EXPECT_FALSE(dispatcher_->runsNamed(2, "P2"));
  letGo = true;
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P2")); }));
  EXPECT_FALSE(dispatcher_->runsNamed(2, "P2"));
  post(named(47, "P2"));
  ASSERT_TRUE(pollUntil([&] { return dispatcher_->runsNamed(2, "P2"); }));
}

// The manager learns that a component stopped by name has not ended yet,
// so that it refuses a pause or continue of it, only for that component and
// only until its end.
TEST_F(DispatcherControlTest, AComponentIsSaidToStopByNameOnlyUntilItHasEnded) {
  startWithTwo();
  EXPECT_FALSE(dispatcher_->stopsNamed(2, "P2"));
  TestSynchronizer* stopping = synchronizers().at("P2");
  std::atomic<bool> letGo{false};
  stopping->releasedBy = &letGo;
  stopping->stubborn = true;
  post(named(51, "P2"));
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  EXPECT_TRUE(dispatcher_->stopsNamed(2, "P2"));
  const struct {
    int kind;
    const char* name;
  } others[] = {{2, "P"}, {0, "P2"}, {1, "P2"}, {3, "P2"}, {-1, "P2"}, {2, ""}, {2, nullptr}};
  for (const auto& c : others)
    EXPECT_FALSE(dispatcher_->stopsNamed(c.kind, c.name)) << c.kind << (c.name ? c.name : "null");
  letGo = true;
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P2")); }));
  EXPECT_TRUE(pollUntil([&] { return !dispatcher_->stopsNamed(2, "P2"); }));
}

// A pause and a continue of the dispatcher while a synchronizer stopped by
// name still ends reach the others, never the one on its way out.
TEST_F(DispatcherControlTest, APauseOfTheDispatcherLeavesASynchronizerStoppingByNameAlone) {
  // Outlive the test: the synchronizers go only with the fixture.
  static std::atomic<int> offeredToOther;
  static std::atomic<int> offeredToStopping;
  offeredToOther = 0;
  offeredToStopping = 0;
  configureSynchronizer = [](TestSynchronizer& made) {
    std::atomic<int>* offered =
        made.config()->getName() == const_cast<char*>("P2") ? &offeredToStopping : &offeredToOther;
    made.refuses = [offered](const yixTriggerEvent& e) {
      if (e.type == 55 || e.type == 59) ++*offered;
      return false;
    };
  };
  startWithTwo();
  TestSynchronizer* stopping = synchronizers().at("P2");
  std::atomic<bool> letGo{false};
  stopping->releasedBy = &letGo;
  stopping->stubborn = true;
  post(named(51, "P2"));
  for (int kind : {52, 56}) {
    auto* plain = new yixTriggerEvent;
    plain->type = kind;
    post(plain);
  }
  // Taken after both: once it is reported they were handled.
  post(named(47, "Nobody"));
  ASSERT_TRUE(
      pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  EXPECT_EQ(offeredToOther.load(), 2);
  EXPECT_EQ(offeredToStopping.load(), 0);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
  letGo = true;
  // Told once it is gone: nothing looks at the release after that.
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P2")); }));
}

struct AskedToStop {
  int32_t code;
  const char* component;
  const char* why;  // the refusal, "" for a stop handed on
};

// A stop of a component that has ended in the running dispatcher is
// refused with the reason, not acknowledged for a stop the dispatcher
// reports as invalid; one of a running component, and one once the
// component is started again, go to the dispatcher.
TEST_F(DispatcherControlTest, TheManagerRefusesTheStopOfAComponentThatHasEnded) {
  startWithTwo();
  config_.setDispatcher(dispatcher_.get());
  struct Unset {
    yixDispatcherConfig& config;
    ~Unset() { config.setDispatcher(nullptr); }
  } unset{config_};
  AskedControlServer server(top_.get());
  const auto refusal = [&](const AskedToStop& c) {
    return std::string(static_cast<const char*>(server.ask(config_, c.code, c.component)));
  };
  post(named(51, "P2"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P2")); }));
  const AskedToStop ended{YIXS_PLUGIN_FIRST + 1, "P2",
                          "Plug-in [P2] of dispatcher [D] is not running."};
  // Its end is routed after it is told.
  ASSERT_TRUE(pollUntil([&] { return refusal(ended) == ended.why; })) << refusal(ended);
  const std::vector<AskedToStop> stillRunning = {
      {YIXS_PLUGIN_FIRST + 1, "P", ""},
      {YIXS_CLIENT_FIRST + 1, "C", ""},
  };
  for (const AskedToStop& c : stillRunning) EXPECT_EQ(refusal(c), c.why) << c.component;
  post(named(47, "P2"));
  ASSERT_TRUE(pollUntil([&] { return dispatcher_->runsNamed(2, "P2"); }));
  EXPECT_EQ(refusal(ended), "");
  EXPECT_FALSE(reported(eventReport(0x8000003D, "D synchronizer P2")));
}

TEST_F(DispatcherControlTest, AJettisonRecordGoesToASynchronizerThatTakesIt) {
  configureSynchronizer = [](TestSynchronizer& made) { made.taking = false; };
  startWithTwo();
  auto record = [] {
    auto* made = new yixTriggerEvent;
    made->type = 62;
    return made;
  };
  post(record());
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x40000040, "D")); }));
  EXPECT_EQ(syncCount(62), 0u);
  sync("P2").taking = true;
  post(record());
  ASSERT_TRUE(pollUntil([&] { return syncCount(62) == 1; }));
  EXPECT_EQ(sync("P2").count(62), 1u);
  EXPECT_EQ(countReported(eventReport(0x40000040, "D")), 1u);
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
}

}  // namespace
