// A worker's pause is waited out on whichever thread runs its code: on a
// thread of the plug-in's own the worker's stop ends it, on another
// framework thread (a synchronizer driving its own roles) that thread's
// stop does. Either way an hour's pause ends with the stop, not the hour.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <vector>

#include "oslayer/clock.h"
#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_triggerable.h"

namespace {

constexpr std::chrono::hours kHour{1};

// Takes events until it ends; its pause is waited by whoever asks.
class Idler : public yixTriggerable {
 public:
  Idler() : yixTriggerable(1) {}
  ~Idler() override { joinWorker(); }
  int procedure(void*) override {
    while (yixTriggerEvent* e = waitEvent(nullptr)) delete e;
    thread().set_thread_status(true, yixThread::kStopped);
    return 0;
  }
  int process_event(yixTriggerEvent*, yixComponent*) override { return -1; }
  bool pause(std::chrono::milliseconds length) {
    return waitPause(length, [] { return true; });
  }
};

// On its first event waits out the idler's pause on its own thread.
class Host : public yixTriggerable {
 public:
  explicit Host(Idler& idler) : yixTriggerable(2), idler_(idler) {}
  ~Host() override { joinWorker(); }
  int procedure(void*) override {
    if (yixTriggerEvent* e = waitEvent(nullptr)) {
      delete e;
      waiting = true;
      ended = idler_.pause(kHour) ? 1 : 0;
    }
    thread().set_thread_status(true, yixThread::kStopped);
    return 0;
  }
  int process_event(yixTriggerEvent*, yixComponent*) override { return -1; }
  std::atomic<bool> waiting{false};
  std::atomic<int> ended{-1};  // 1 the pause ran out, 0 a stop ended it

 private:
  Idler& idler_;
};

// A worker that waits out its retry pauses as a synchronizer does.
class Driver : public Idler, public yixExceptionCounter {
 public:
  bool waitBeforeRetry(std::chrono::milliseconds length) override { return pause(length); }
};

// A role whose code another worker runs (a synchronizer's own importer or
// reporter): its thread never starts.
class DrivenRole : public yixRecoverable {
 public:
  DrivenRole() : yixRecoverable(HPYL{0}, nullptr, nullptr) {}
  int procedure(void*) override { return 0; }
  int process_event(yixTriggerEvent*, yixComponent*) override { return -1; }
  bool carriesWork(int32_t) const override { return false; }
};

class PauseWait : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // A process sleep of the pause shows as one, and returns at once.
    osl::setSleepForTesting([this](uint32_t ms) {
      std::lock_guard<std::mutex> lock(mutex_);
      sleeps_.push_back(ms);
    });
  }
  void TearDown() override {
    osl::setSleepForTesting({});
    ReportingTest::TearDown();
  }
  std::vector<uint32_t> sleeps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
  }

 private:
  std::mutex mutex_;
  std::vector<uint32_t> sleeps_;
};

TEST_F(PauseWait, OnAThreadOfThePlugInsOwnTheWorkersStopEndsIt) {
  Idler idler;
  ASSERT_EQ(0, idler.start(nullptr));
  auto waited = std::async(std::launch::async, [&] { return idler.pause(kHour); });
  EXPECT_EQ(std::future_status::timeout, waited.wait_for(std::chrono::milliseconds(50)));
  ASSERT_EQ(0, idler.end(true));
  ASSERT_EQ(std::future_status::ready, waited.wait_for(std::chrono::seconds(60)));
  EXPECT_FALSE(waited.get());
  EXPECT_TRUE(sleeps().empty());
}

TEST_F(PauseWait, OnAnotherFrameworkThreadThatThreadsStopEndsIt) {
  Idler idler;
  Host host(idler);
  ASSERT_EQ(0, idler.start(nullptr));
  ASSERT_EQ(0, host.start(nullptr));
  auto* go = new yixTriggerEvent;
  go->type = 7;
  ASSERT_EQ(0, host.event(go, false));
  ASSERT_TRUE(pollUntil([&] { return host.waiting.load(); }));
  EXPECT_EQ(-1, host.ended.load());
  ASSERT_EQ(0, host.end(true));
  ASSERT_TRUE(pollUntil([&] { return host.ended.load() != -1; }));
  EXPECT_EQ(0, host.ended.load());
  EXPECT_TRUE(sleeps().empty());
  EXPECT_EQ(0, idler.end(true));
}

// The plug-in may call its shell, and so run the synchronizer's own roles,
// from a thread of its own: the role's pause still ends with the stop of
// the synchronizer that drives it, not with a thread that never ran.
TEST_F(PauseWait, ARoleAnotherWorkerDrivesEndsItsPauseWithThatWorkersStop) {
  Driver driver;
  ASSERT_EQ(0, driver.start(nullptr));
  DrivenRole role;
  role.waitAs(&driver);
  auto waited = std::async(std::launch::async, [&] { return role.waitBeforeRetry(kHour); });
  EXPECT_EQ(std::future_status::timeout, waited.wait_for(std::chrono::milliseconds(50)));
  ASSERT_EQ(0, driver.end(true));
  ASSERT_EQ(std::future_status::ready, waited.wait_for(std::chrono::seconds(60)));
  EXPECT_FALSE(waited.get());
  EXPECT_TRUE(sleeps().empty());
}

TEST_F(PauseWait, ARunOutPauseOnAnotherThreadEndsTrue) {
  Idler idler;
  ASSERT_EQ(0, idler.start(nullptr));
  EXPECT_TRUE(idler.pause(std::chrono::milliseconds(20)));
  EXPECT_TRUE(sleeps().empty());
  EXPECT_EQ(0, idler.end(true));
}

}  // namespace
