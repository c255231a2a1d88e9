// The dispatcher's life over a real connection: its work queue as
// configured, the mode check, the stop stages and their budgets, and the
// end it comes to by itself.
#include <gtest/gtest.h>

#include "roles/tests/dispatcher_fixture.h"
#include "yixfw320/yix_storage.h"

namespace {

using namespace yix_test;

struct DispatcherQueueCase {
  const char* count;  // null: not configured
  int used;
  uint32_t reportedCode;  // 0: none for the count
};

TEST_F(DispatcherTest, TheWorkQueueHasTheCountThatIsUsed) {
  const DispatcherQueueCase cases[] = {{"100", 64, 0x40000037}, {nullptr, 8, 0x36}, {"0", 0, 0}};
  for (const DispatcherQueueCase& c : cases) {
    SCOPED_TRACE(c.count ? c.count : "(none)");
    auto top = connector();
    yixDispatcherConfig& config = dispatcher(*top, "Q", {{"WorkQueueName", "YIXDSWQ"}});
    if (c.count) yixConfigBuilder::setPair(config, "WorkQueueCount", c.count);
    yixDispatcher queued(&config, nullptr, parts());
    KString control("YIXDSCONTROL");
    // No synchronizer: the dispatcher ends right after its work queue opened.
    ASSERT_EQ(queued.start(&control, nullptr, nullptr), 0);
    ASSERT_TRUE(queued.waitForEnd(20000));
    ASSERT_NE(queued.descriptor(), nullptr);
    EXPECT_EQ(queued.descriptor()->count(), c.used);
    if (c.reportedCode) {
      EXPECT_TRUE(reported(eventReport(c.reportedCode, "Q")));
    }
    EXPECT_TRUE(reported(eventReport(0x8000003A, "Q")));
    EXPECT_TRUE(reported(eventReport(0x19, "Dispatcher Q")));
  }
}

TEST_F(DispatcherTest, NoQueueCountZeroNeedsNoQueueName) {
  synchronizer(config_, "P");
  client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
  ASSERT_EQ(startDispatcher(), 0);
  ASSERT_TRUE(running());
  EXPECT_EQ(dispatcher_->descriptor()->count(), 0);
  for (uint32_t code : {0x80000032u, 0x8000003Bu}) EXPECT_FALSE(reported(eventReport(code, "D")));
}

TEST_F(DispatcherTest, AStorageCountWithoutQueueNameDoesNotStart) {
  auto top = connector();
  yixDispatcherConfig& config = dispatcher(*top, "N", {{"WorkQueueCount", "2"}});
  yixDispatcher unnamed(&config, nullptr, parts());
  KString control("YIXDSCONTROL");
  EXPECT_EQ(unnamed.start(&control, nullptr, nullptr), -1);
  EXPECT_TRUE(reported(eventReport(0x80000032, "N")));
  EXPECT_EQ(unnamed.descriptor(), nullptr);
  EXPECT_FALSE(unnamed.finished());
}

struct DispatcherModeCase {
  const char* mode;
  int servers;
  int clients;
  bool runs;
};

TEST_F(DispatcherTest, TheModeMustFitTheComponents) {
  const DispatcherModeCase cases[] = {{"Coupled", 1, 0, false},
                                      {"Synchronous", 0, 2, false},
                                      {"Synchronous", 0, 1, true},
                                      {"Interlocked", 0, 1, true},
                                      {"Interlocked", 1, 0, false}};
  for (const DispatcherModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.servers << "/" << c.clients);
    auto top = connector();
    yixDispatcherConfig& config =
        dispatcher(*top, "M", {{"WorkQueueCount", "0"}, {"OpMode", c.mode}});
    for (int i = 0; i < c.servers; ++i)
      server(config, ("S" + std::to_string(i)).c_str(), {{"VelaBE", "YIXDSPEER"}});
    for (int i = 0; i < c.clients; ++i)
      client(config, ("C" + std::to_string(i)).c_str(), {{"VelaClient", "YIXDSPEER"}});
    synchronizer(config, "P");
    yixDispatcher checked(&config, nullptr, parts());
    KString control("YIXDSCONTROL");
    ASSERT_EQ(checked.start(&control, nullptr, nullptr), 0);
    if (c.runs) {
      ASSERT_TRUE(pollUntil([&] { return checked.runState() == yixDispatcher::kRunning; }));
      EXPECT_FALSE(checked.finished());
      checked.end(true);
    }
    ASSERT_TRUE(checked.waitForEnd(20000));
    EXPECT_EQ(config.GetState(), yixStateStop);
  }
}

TEST_F(DispatcherTest, WithoutSynchronizersItReportsAndEnds) {
  server(config_, "S", {{"VelaBE", "YIXDSPEER"}});
  ASSERT_EQ(startDispatcher(), 0);
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported(eventReport(0x8000003A, "D")));
  // The server went down in order, without waiting for a budget.
  EXPECT_TRUE(reported(eventReport(0x19, "Server S")));
  EXPECT_FALSE(reported(eventReport(0x8000004F, "D")));
}

TEST_F(DispatcherTest, AnElementWithoutErrorAnalysisIsRefused) {
  synchronizer(config_, "P");
  ASSERT_EQ(startDispatcher("YIXDSNOEAR"), 0);
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported(eventReport(0x80000045, "YIXDSNOEAR")));
  EXPECT_TRUE(synchronizers().empty());
}

TEST_F(DispatcherTest, AnEventOfAnUnknownKindEndsIt) {
  synchronizer(config_, "P");
  client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
  ASSERT_EQ(startDispatcher(), 0);
  ASSERT_TRUE(running());
  auto* unknown = new yixTriggerEvent;
  unknown->type = 99;
  post(unknown);
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported(eventReport(0x19, "Client C")));
  EXPECT_TRUE(reported(eventReport(0x19, "Shell/PlugIn P")));
  // A finished dispatcher takes no events.
  auto* late = new yixTriggerEvent;
  late->type = 48;
  EXPECT_EQ(dispatcher_->event(late, false), -1);
  delete late;
}

TEST_F(DispatcherTest, TheLastSynchronizerEndingStopsServersAndClients) {
  synchronizer(config_, "P");
  synchronizer(config_, "P2");
  server(config_, "S", {{"VelaBE", "YIXDSPEER"}});
  client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
  ASSERT_EQ(startDispatcher(), 0);
  ASSERT_TRUE(running());
  ASSERT_TRUE(pollUntil([&] { return synchronizers().size() == 2; }));
  post(named(51, "P"));
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P")); }));
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kRunning);
  EXPECT_FALSE(reported(eventReport(0x19, "Server S")));
  post(named(51, "P2"));
  ASSERT_TRUE(ended());
  for (const char* gone : {"Shell/PlugIn P2", "Server S", "Client C", "Dispatcher D"})
    EXPECT_TRUE(reported(eventReport(0x19, gone))) << gone;
  EXPECT_TRUE(reported(eventReport(0x46, "S 0 0")));
  EXPECT_TRUE(reported(eventReport(0x4E, "P 0 0")));
  EXPECT_FALSE(reported(eventReport(0x8000004F, "D")));
}

// A dispatcher with a client C and a synchronizer P that does not end when
// asked, told to stop and in its first stop stage.
class StubbornStop : public DispatcherTest {
 protected:
  void stopInto() {
    synchronizer(config_, "P");
    client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
    configureSynchronizer = [](TestSynchronizer& sync) { sync.stubborn = true; };
    ASSERT_EQ(startDispatcher(), 0);
    ASSERT_TRUE(running());
    auto* stop = new yixTriggerEvent;
    stop->type = 48;
    post(stop);
    ASSERT_TRUE(pollUntil([&] { return dispatcher_->runState() == yixDispatcher::kShuttingDown; }));
  }
};

TEST_F(StubbornStop, ASynchronizerThatDoesNotEndInTimeIsForced) {
  ASSERT_NO_FATAL_FAILURE(stopInto());
  advanceClock(10000);
  EXPECT_FALSE(reported(eventReport(0x8000004F, "D")));
  advanceClock(2000);
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x8000004F, "D")); }));
  // Forced: the client goes at once, the synchronizer is waited for.
  ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Client C")); }));
  EXPECT_FALSE(dispatcher_->finished());
  releaseAll();
  ASSERT_TRUE(ended());
  EXPECT_TRUE(reported(eventReport(0x19, "Shell/PlugIn P")));
}

// The clock set back two hours in the stop: the stubborn synchronizer is
// still forced after about a budget more of the clock, not two hours.
TEST_F(StubbornStop, AClockSetBackInTheStopDoesNotPutOffTheForcedEnd) {
  ASSERT_NO_FATAL_FAILURE(stopInto());
  advanceClock(-2 * 3600 * 1000);
  // Each look moves the clock on by 100 ms: two hours would take more looks
  // than the poll's patience allows.
  EXPECT_TRUE(pollUntil([&] {
    advanceClock(100);
    return reported(eventReport(0x8000004F, "D"));
  }));
  releaseAll();
  ASSERT_TRUE(ended());
}

// Stops, orderly and forced, while work flows to every component and
// synchronizer: every thread is joined before its object goes.
TEST_F(DispatcherTest, StopWhileBusyJoinsEveryThread) {
  synchronizer(config_, "P");
  synchronizer(config_, "P2");
  server(config_, "S", {{"VelaBE", "YIXDSPEER"}});
  client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
  yixServerConfig* s = nullptr;
  config_.getServerConfig("S", &s);
  yixSynchronizerConfig* p = nullptr;
  config_.getSynchronizerConfig("P", &p);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    configureSynchronizer = [round](TestSynchronizer& sync) { sync.taking = round % 3 != 0; };
    ASSERT_EQ(startDispatcher(), 0);
    for (int i = 0; i < 20; ++i) {
      auto* work = new yixMessageEvent;
      work->type = i % 2 ? 1 : 4;
      work->origin = yixIdentityOf(i % 2 ? &s->getName() : &p->getName());
      std::snprintf(reinterpret_cast<char*>(work->tid), sizeof work->tid, "T-%d-%d", round, i);
      if (dispatcher_->event(work, false) != 0) delete work;
      if (i == 10) dispatcher_->end(round % 2 == 0);
    }
    ASSERT_TRUE(ended());
    EXPECT_EQ(s->getServer(), nullptr);
    EXPECT_EQ(p->getSynchronizer(), nullptr);
    dispatcher_.reset();
  }
  EXPECT_EQ(countReported(eventReport(0x19, "Dispatcher D")), 100u);
  EXPECT_EQ(countReported(eventReport(0x19, "Server S")), 100u);
}

}  // namespace
