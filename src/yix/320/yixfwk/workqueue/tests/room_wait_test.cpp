// The wait of a work-queue write for room: its schedule, what tells it no
// room, its end by the clock and by a stop, and the reports of a write that
// waited.
#include "workqueue/room_wait.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "oslayer/clock.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/no_room_reason.h"
#include "pylxtra/pyl_error_codes.h"
#include "vela_test/poll_within.h"
#include "vela_test/thread_wakeups.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"

namespace {

using std::chrono::milliseconds;
using yixfwk::RoomOutcome;
using yixfwk::RoomWait;

TEST(RoomWaitSchedule, PausesDoubleFromOneSecondUpToThirtySeconds) {
  const std::vector<int64_t> expected = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(RoomWait::pauseBefore(static_cast<int>(i) + 1).count(), expected[i]) << i + 1;
  EXPECT_EQ(RoomWait::pauseBefore(1000).count(), 30000);
}

struct Told {
  const char* name;
  uint32_t status;
  uint32_t mainOpType, mainReason;
  uint32_t subOpType, subReason;
  bool noRoom;
};

TEST(RoomWaitSchedule, OnlyTheMqSeriesSpaceReasonTellsNoRoom) {
  constexpr uint32_t kMq = PYLOPTYPE_MQSERIES, kSpace = MQRC_Q_SPACE_NOT_AVAILABLE;
  constexpr uint32_t kBoth = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
  const Told cases[] = {
      {"main result", PYLERRSTAT_MAIN, kMq, kSpace, 0, 0, true},
      {"sub result", kBoth, PYLOPTYPE_PYL, PYLRC_TRANSPORT_FAILURE, kMq, kSpace, true},
      {"sub result not set", PYLERRSTAT_MAIN, PYLOPTYPE_PYL, 42, kMq, kSpace, false},
      {"the reason of another layer", kBoth, PYLOPTYPE_PYL, kSpace, PYLOPTYPE_OS, kSpace, false},
      {"another MQSeries reason", kBoth, kMq, 2053, kMq, 2071, false},
      {"a plain transport failure", PYLERRSTAT_MAIN, PYLOPTYPE_PYL, 42, 0, 0, false},
  };
  for (const Told& c : cases) {
    PYLERRINFO_1 error{};
    error.Status = c.status;
    error.Main.LastOpType = c.mainOpType;
    error.Main.LastReason = c.mainReason;
    error.Sub.LastOpType = c.subOpType;
    error.Sub.LastReason = c.subReason;
    EXPECT_EQ(yixfwk::toldNoRoom(error), c.noRoom) << c.name;
  }
}

// By the real clock, a pause with nothing to end it sleeps: it wakes about
// once a second (in slices of 100 ms it woke 20 times in 2 s).
TEST(RoomWaitSleep, APauseSleepsThroughItsLength) {
  RoomWait wait;
  const int64_t wakeups = vela_test::threadWakeups(gettid());
  ASSERT_GE(wakeups, 0);
  EXPECT_TRUE(wait.pause(milliseconds(2000)));
  EXPECT_LE(vela_test::threadWakeups(gettid()) - wakeups, 8);
}

// A stop from another thread wakes a pause asleep in the kernel.
TEST(RoomWaitSleep, AStopWakesASleepingPause) {
  RoomWait wait;
  std::atomic<pid_t> waiter{0};
  std::atomic<int> result{-1};
  std::thread sleeper([&] {
    waiter = gettid();
    result = wait.pause(milliseconds(600000)) ? 1 : 0;
  });
  ASSERT_TRUE(vela_test::within(std::chrono::seconds(60), [&] {
    return waiter.load() != 0 && vela_test::threadSleeps(waiter.load());
  }));
  wait.stop();
  sleeper.join();
  EXPECT_EQ(result.load(), 0);
}

// The process clock, moved by the test.
class MovedClock : public testing::Test {
 protected:
  void SetUp() override {
    osl::setClockForTesting([this] {
      const int64_t at = now_.load();
      return osl::WallTime{at / 1000, static_cast<uint32_t>(at % 1000)};
    });
  }
  void TearDown() override {
    osl::setClockForTesting(nullptr);
    osl::resumeWaits();
  }
  std::atomic<int64_t> now_{1'800'000'000'000};
};

TEST_F(MovedClock, APauseEndsOnceTheClockHasPassedItsLength) {
  RoomWait wait;
  std::atomic<bool> ended{false};
  int64_t waited = 0;
  std::thread waiter([&] {
    const int64_t began = now_.load();
    const bool done = wait.pause(milliseconds(30000));
    waited = now_.load() - began;
    ended = done;
  });
  // The clock moves a second at a look; the pause sees it a slice later.
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(60), [&] {
    now_ += 1000;
    return ended.load();
  }));
  waiter.join();
  EXPECT_TRUE(ended.load());
  EXPECT_GE(waited, 30000);
}

TEST_F(MovedClock, AStopEndsAPauseAndEveryLaterOneAtOnce) {
  RoomWait wait;
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = wait.pause(milliseconds(30000)) ? 1 : 0; });
  wait.stop();
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(wait.stopped());
  EXPECT_FALSE(wait.pause(milliseconds(30000)));
}

TEST_F(MovedClock, AStopSignalsCancelOfWaitsEndsAPause) {
  RoomWait wait;
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = wait.pause(milliseconds(30000)) ? 1 : 0; });
  pylCancelWaits();
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(wait.stopped());
}

// A write whose transport answers as the script says: false for no room,
// true for done; the error source tells no room or another failure.
class ScriptedWrite : public MovedClock {
 protected:
  void SetUp() override {
    MovedClock::SetUp();
    yixfwk::setReportSink([this](uint32_t code, const yixfwk::ReportInsertTexts&) {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back(code);
    });
    yixExcept::instance().setErrorSourceForTesting([this](PYLERRINFO_1* error) {
      error->Status = PYLERRSTAT_MAIN | PYLERRSTAT_SUB;
      error->Main.LastReturnCode = PYLRC_TRANSPORT_FAILURE;
      error->Main.LastReason = PYLRC_TRANSPORT_FAILURE;
      error->Sub.LastReturnCode = PYLRC_RESOURCE_PROBLEM;
      error->Sub.LastOpType = noRoom_ ? PYLOPTYPE_MQSERIES : PYLOPTYPE_PYL;
      error->Sub.LastReason = MQRC_Q_SPACE_NOT_AVAILABLE;
      return true;
    });
  }
  void TearDown() override {
    yixExcept::instance().setErrorSourceForTesting({});
    yixfwk::setReportSink({});
    MovedClock::TearDown();
  }
  // The clock runs ten seconds a look meanwhile, so the test waits out no
  // schedule.
  RoomOutcome run(RoomWait* wait, int failures) {
    std::atomic<bool> done{false};
    std::thread ticker([&] {
      while (!done) {
        now_ += 10000;
        std::this_thread::sleep_for(milliseconds(2));
      }
    });
    const RoomOutcome outcome = yixfwk::callWithRoom(wait, 0, "WQ_0", "StgCommit", [&] {
      ++calls_;
      return calls_ > failures;
    });
    done = true;
    ticker.join();
    return outcome;
  }
  std::vector<uint32_t> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }

  bool noRoom_ = true;
  int calls_ = 0;
  std::mutex mutex_;
  std::vector<uint32_t> reports_;
};

TEST_F(ScriptedWrite, AWriteWithoutRoomIsTriedAgainUntilItGoesThroughReportedTwice) {
  RoomWait wait;
  EXPECT_EQ(run(&wait, 5), RoomOutcome::Done);
  EXPECT_EQ(calls_, 6);
  // One warning when the wait began, one note when room came back.
  EXPECT_EQ(reports(), (std::vector<uint32_t>{0x4000000E, 0x0000000D}));
}

TEST_F(ScriptedWrite, AnotherFailureIsLeftToTheCallerAtOnce) {
  RoomWait wait;
  noRoom_ = false;
  EXPECT_EQ(run(&wait, 1), RoomOutcome::Failed);
  EXPECT_EQ(calls_, 1);
  EXPECT_TRUE(reports().empty());
}

TEST_F(ScriptedWrite, WithoutAWaitAWriteWithoutRoomFailsAtOnce) {
  EXPECT_EQ(run(nullptr, 1), RoomOutcome::Failed);
  EXPECT_EQ(calls_, 1);
  EXPECT_TRUE(reports().empty());
}

TEST_F(ScriptedWrite, AStopEndsTheWaitAndTheWriteIsLeftUndone) {
  RoomWait wait;
  wait.stop();
  EXPECT_EQ(run(&wait, 100), RoomOutcome::Stopped);
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(reports(), (std::vector<uint32_t>{0x4000000E, 0x4000000E}));
}

}  // namespace
