// A client's watch list fed on one thread while the "Lumetra" timer's
// routine walks it on another, with a real attached service: every message
// reaches the add-on's log once, and the reference's end leaves no timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/watch_addon.h"
#include "inflight/tests/inflight_records.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"
#include "vela_test/poll_within.h"
#include "watch/tests/bound_addon.h"
#include "watch/watched_refs.h"

namespace hoz {
namespace {

// Every call comes under the add-on lock, so plain counters serve.
int threadQueries = 0;
int threadsLogged = 0;

int32_t threadsOpenRequest(int32_t, int32_t, int32_t) { return 0; }
int32_t threadsGetActiveEntry(char*, int32_t) { return 0; }
// Every other question finds the entry complete.
int32_t threadsQueryEntryComplete(char*) { return ++threadQueries % 2 == 0 ? 0 : -1; }
int32_t threadsCloseRequest() { return 0; }
int32_t threadsLogVelaETE(char*, const VelaLogRecord*, int32_t) {
  ++threadsLogged;
  return 0;
}

// One message of a theme of its own into the watch list, as the cache
// thread files it: the record's adding window closes before the element
// lock is let go.
void feedWatchMessage(AnchorRef& ref, int i) {
  ElementLock hold(*ref.Owner());
  testing::Event event;
  event.theme = static_cast<unsigned char>(i + 1);
  event.index = static_cast<uint32_t>(i);
  testing::HeldItem item(testing::EventBytes(event), kRecordInflight);
  auto* extra = new ExtraInflight(ref.service, TimeValue{1000, 0});
  BeginAddUsers(&extra);
  AnchorRefFanOut(ref, nullptr, item.get(), extra, IdentityOf(InflightRecord(item.get())),
                  kSampleEteWatch, 1);
  EndAddUsers(&extra);
}

class WatchThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallModelHooks();
    threadQueries = threadsLogged = 0;
  }
  void TearDown() override { SetModelHooks(ModelHooks{}); }

  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  testing::FakeSample sample{kSampleEteWatch, 2, 0};
  testing::BoundAddOn addOn{{threadsOpenRequest, threadsGetActiveEntry, threadsQueryEntryComplete,
                             threadsCloseRequest, threadsLogVelaETE},
                            300,
                            7};
};

TEST_F(WatchThreads, TheTimerWalksTheListWhileTheCacheThreadFillsIt) {
  constexpr int kMessages = 200;
  StatRef& request = sample.NewRequest();
  list.AddSubnode("TELLER", kKindClient)->SetSubnode(request);
  testing::ServiceSetup setup;
  setup.name = "TELLER";
  setup.kind = kKindClient;
  AvoAnchor* anchor = bench.Attach(setup);
  ASSERT_NE(anchor, nullptr);
  AnchorRef& ref = *anchor->pRef;
  std::atomic<bool> filled{false};
  std::thread cache([&] {
    for (int i = 0; i < kMessages; ++i) feedWatchMessage(ref, i);
    filled = true;
  });
  std::thread timer([&] {
    while (!filled) LumetraHandler(&ref);
  });
  cache.join();
  timer.join();
  // The timer's checks until nothing is pending (each check completes at
  // least every other entry).
  for (int round = 0; round < 2 * kMessages && WatchedElement(&ref) != nullptr; ++round)
    LumetraHandler(&ref);
  EXPECT_EQ(threadsLogged, kMessages);
  EXPECT_FALSE(WatchedElement(&ref) != nullptr);
  EXPECT_TRUE(agent.timers.empty());
  bench.End(anchor);
}

// An add-on that never finds an entry complete: the timer keeps walking.
int32_t neverComplete(char*) { return -1; }
int32_t quietLog(char*, const VelaLogRecord*, int32_t) { return 0; }

class WatchTeardown : public ::testing::Test {
 protected:
  void SetUp() override { InstallModelHooks(); }
  void TearDown() override { SetModelHooks(ModelHooks{}); }

  testing::FakeAgent agent;
  testing::ServiceBench bench;
  testing::BoundAddOn addOn{
      {threadsOpenRequest, threadsGetActiveEntry, neverComplete, threadsCloseRequest, quietLog},
      300,
      7};
};

// The element list goes while the "Lumetra" timer's work walks one of its
// watch lists on another thread, as the timer's expiries run it: the
// teardown waits the walk out, and work that starts later finds nothing.
TEST_F(WatchTeardown, AnElementTornDownWhileItsTimerFires) {
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    testing::FakeSample sample{kSampleEteWatch, 2, 0};
    auto elements = std::make_unique<StatBEList>("");
    elements->AddSubnode("TELLER", kKindClient)->SetSubnode(sample.NewRequest());
    testing::ServiceSetup setup;
    setup.name = "TELLER";
    setup.kind = kKindClient;
    AvoAnchor* anchor = bench.Attach(setup);
    ASSERT_NE(anchor, nullptr);
    AnchorRef* ref = anchor->pRef;
    for (int i = 0; i < 30; ++i) feedWatchMessage(*ref, i);
    ASSERT_NE(WatchedElement(ref), nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> walks{0};
    std::thread timer([&] {
      while (!stop) {
        LumetraHandler(ref);
        ++walks;
      }
    });
    EXPECT_TRUE(vela_test::within(std::chrono::seconds(30), [&] { return walks > 0; }));
    elements.reset();
    const int after = walks;
    EXPECT_TRUE(vela_test::within(std::chrono::seconds(30), [&] { return walks > after + 1; }));
    stop = true;
    timer.join();
    EXPECT_EQ(WatchedElement(ref), nullptr);
    EXPECT_TRUE(agent.timers.empty());
    bench.End(anchor);
  }
}

}  // namespace
}  // namespace hoz
