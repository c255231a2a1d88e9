// Waiting for the broker's bytes over a socket pair: what is there or comes
// is found however the wait's pace plans it (sleep at once; look from the
// start; sleep first, then look), a timed wait never ends before its time,
// waits that wait teach the pace (the answer's time, and the thread's CPU
// since the last wait), and nothing looks without sleeping on one
// CPU. (Whether a look ran behind another process is the scheduler's to
// say; no test decides it.)
#include "input_wait.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "oslayer/wait_cancel.h"
#include "syscall_counts.h"
#include "vela_test/signal_storm.h"
#include "vela_test/wait_cancellers.h"

namespace {

using mqsc::Await;
using mqsc::InputWait;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr Await kKinds[] = {Await::Confirm, Await::Commit, Await::Delivery, Await::Rest};

// The paces a kind's waits may have learnt: nothing (they sleep at once),
// answers of 20 µs (they look from the start), of 2 ms (they sleep first).
constexpr int64_t kUntaught = 0;
constexpr int64_t kTaughtMicros[] = {kUntaught, 20, 2000};

timeval timevalOf(microseconds span) {
  return timeval{static_cast<time_t>(span.count() / 1000000),
                 static_cast<suseconds_t>(span.count() % 1000000)};
}

class InputWaiting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    waits_.reset();
  }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void send() { ASSERT_EQ(write(fds_[1], "x", 1), 1); }
  void drain() {
    char byte;
    while (recv(fds_[0], &byte, 1, MSG_DONTWAIT) > 0) {
    }
  }
  // The kind's waits as if their answers had all taken `micros`.
  void teach(Await what, int64_t micros) {
    waits_.reset();
    if (micros == kUntaught) return;
    for (uint32_t i = 0; i < 2 * osl::AnswerPace::kLearningAnswers; ++i)
      waits_.pace(what).answered(micros);
  }
  int fds_[2] = {-1, -1};
  InputWait waits_;
};

TEST_F(InputWaiting, ATimedWaitEndsNoSoonerThanItsTimeout) {
  const microseconds limits[] = {microseconds(0), microseconds(15), microseconds(1500),
                                 microseconds(2100), microseconds(20000)};
  for (const int64_t taught : kTaughtMicros) {
    for (const microseconds span : limits) {
      teach(Await::Delivery, taught);
      const timeval limit = timevalOf(span);
      const Clock::time_point start = Clock::now();
      EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery)) << taught << ", " << span.count();
      EXPECT_GE(Clock::now() - start, span) << taught << ", " << span.count();
    }
  }
}

TEST_F(InputWaiting, InputThereOrComingIsFoundHoweverTheWaitIsPlanned) {
  const timeval limit{60, 0};
  for (const int64_t taught : kTaughtMicros) {
    for (const Await what : kKinds) {
      teach(what, taught);
      send();
      EXPECT_TRUE(waits_.wait(fds_[0], &limit, what)) << "there, timed " << taught;
      EXPECT_TRUE(waits_.wait(fds_[0], nullptr, what)) << "there, no limit " << taught;
      drain();
      for (const timeval* bound : {&limit, static_cast<const timeval*>(nullptr)}) {
        teach(what, taught);
        std::thread writer([this] { send(); });
        EXPECT_TRUE(waits_.wait(fds_[0], bound, what)) << "coming " << taught;
        writer.join();
        drain();
      }
    }
  }
  // A connection's end is input too: the read that follows sees it.
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_TRUE(waits_.wait(fds_[0], &limit, Await::Delivery));
}

TEST_F(InputWaiting, WaitsThatWaitTeachTheirKindAndInputThereDoesNot) {
  send();
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Confirm));
  EXPECT_EQ(waits_.pace(Await::Confirm).typicalMicros(), -1);
  drain();
  const timeval limit = timevalOf(microseconds(3000));
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm));
  EXPECT_GE(waits_.pace(Await::Confirm).typicalMicros(), 3000);
  EXPECT_EQ(waits_.pace(Await::Delivery).typicalMicros(), -1) << "another kind's";
  waits_.reset();
  EXPECT_EQ(waits_.pace(Await::Confirm).typicalMicros(), -1) << "a new connection's";
}

// A reader whose queue stays empty: after quick answers, each wait that
// runs out (far longer than any look) sleeps in the kernel once, not a
// first sleep planned from what the earlier run-outs taught and another.
TEST_F(InputWaiting, WaitsThatRunOutOnAnIdleSocketSleepOnceEach) {
  constexpr uint32_t kWaits = 40;
  teach(Await::Delivery, 20);
  const timeval limit = timevalOf(microseconds(20000));
  mqsc_test::WaitCallCount count;
  for (uint32_t i = 0; i < kWaits; ++i) EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery));
  const mqsc_test::WaitCalls calls = count.calls();
  EXPECT_LE(calls.ppolls, kWaits + kWaits / 8) << "sleeps";
  // One question of the socket before each wait, and the first wait's
  // short look, are all the polls.
  EXPECT_LE(calls.polls, 2 * kWaits) << "looks";
}

// The thread's CPU time in microseconds.
int64_t threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

TEST_F(InputWaiting, AWaitTellsItsKindTheWorkSinceTheLastWaitThatWaited) {
  const timeval limit = timevalOf(microseconds(1000));
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm));
  EXPECT_EQ(waits_.pace(Await::Confirm).workMicros(), -1) << "no wait before it";
  // Work: CPU used on this thread, input there at once included.
  const int64_t from = threadCpuMicros();
  send();
  EXPECT_TRUE(waits_.wait(fds_[0], &limit, Await::Delivery));
  drain();
  while (threadCpuMicros() - from < 2000) {
  }
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery));
  EXPECT_GE(waits_.pace(Await::Delivery).workMicros(), 2000);
  EXPECT_EQ(waits_.pace(Await::Confirm).workMicros(), -1) << "another kind's";
  // A wait on another thread in between: its clock says nothing of this
  // thread's work.
  std::thread([&] { EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm)); }).join();
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm));
  EXPECT_EQ(waits_.pace(Await::Confirm).workMicros(), -1) << "after another thread's wait";
  waits_.reset();
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery));
  EXPECT_EQ(waits_.pace(Await::Delivery).workMicros(), -1) << "a new connection's";
}

TEST_F(InputWaiting, TheThreadsCpuShareFollowsItsWorkBetweenWaits) {
  // With 3 ms of CPU between waits of 0.2 ms the thread works most of its
  // time (less where others take its CPU); with none it barely works.
  const auto cycles = [&](int64_t workMicros, int64_t waitMicros, int count) {
    const timeval limit = timevalOf(microseconds(waitMicros));
    for (int i = 0; i < count; ++i) {
      const int64_t from = threadCpuMicros();
      while (threadCpuMicros() - from < workMicros) {
      }
      EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery));
    }
  };
  EXPECT_EQ(waits_.cpuShare(), -1);
  cycles(3000, 200, 20);
  const int64_t working = waits_.cpuShare();
  cycles(0, 1000, 60);
  const int64_t waiting = waits_.cpuShare();
  EXPECT_LT(waiting, 450) << "a thread that mostly waits";
  EXPECT_GT(working, 2 * std::max<int64_t>(waiting, 1)) << "working " << working;
  waits_.reset();
  EXPECT_EQ(waits_.cpuShare(), -1) << "a new connection's";
}

TEST_F(InputWaiting, AWaitToldTheSocketIsEmptyDoesNotAskItAtOnce) {
  // Untaught, a wait sleeps at once: one sleep, and a look before it only
  // when the caller did not just read the socket empty.
  struct Case {
    bool empty;
    uint32_t polls;
  };
  const timeval limit = timevalOf(microseconds(500));
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    waits_.reset();
    const mqsc_test::WaitCallCount count;
    EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery, c.empty));
    EXPECT_EQ(count.calls().polls, c.polls) << c.empty;
    EXPECT_EQ(count.calls().ppolls, 1u) << c.empty;
  }
  // Told empty with no time left, it does not ask either.
  const timeval none{0, 0};
  send();
  const mqsc_test::WaitCallCount count;
  EXPECT_FALSE(waits_.wait(fds_[0], &none, Await::Delivery, true));
  EXPECT_EQ(count.calls().polls, 0u);
  EXPECT_TRUE(waits_.wait(fds_[0], &none, Await::Delivery));
}

TEST_F(InputWaiting, LooksAtAWatchedSocketReadMemoryNotTheSocket) {
  waits_.reset(fds_[0]);
  if (!waits_.looksInMemory()) GTEST_SKIP() << "no completion ring for this process";
  // Answers of 200 µs: a wait sleeps first, then looks for a while. Without
  // bytes its looks ask the socket nothing; with bytes coming it asks once
  // they came (and the ring may still hold an older mark once).
  const timeval limit = timevalOf(microseconds(1000));
  for (int round = 0; round < 3; ++round) {
    for (uint32_t i = 0; i < 2 * osl::AnswerPace::kLearningAnswers; ++i)
      waits_.pace(Await::Confirm).answered(200);
    {
      const mqsc_test::WaitCallCount count;
      EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm, true));
      EXPECT_EQ(count.calls().polls, 0u) << round;
    }
    for (uint32_t i = 0; i < 2 * osl::AnswerPace::kLearningAnswers; ++i)
      waits_.pace(Await::Confirm).answered(200);
    std::thread writer([this] { send(); });
    {
      // The writer may not run within a millisecond on a busy machine: the
      // wait ends when its bytes come, the limit only bounds a lost writer.
      const timeval writerDue = timevalOf(std::chrono::seconds(30));
      const mqsc_test::WaitCallCount count;
      EXPECT_TRUE(waits_.wait(fds_[0], &writerDue, Await::Confirm, true)) << round;
      EXPECT_LE(count.calls().polls, 2u) << round;
    }
    writer.join();
    // As the link reads: the marks taken, then the socket emptied.
    waits_.takeMarks();
    drain();
    EXPECT_TRUE(waits_.nothingCame()) << round;
  }
  send();
  EXPECT_FALSE(waits_.nothingCame()) << "bytes came";
  // Not watched, every look asks the socket, and offers the CPU after.
  waits_.reset();
  drain();
  EXPECT_FALSE(waits_.looksInMemory());
  EXPECT_FALSE(waits_.nothingCame()) << "not watched, nobody knows";
  for (uint32_t i = 0; i < 2 * osl::AnswerPace::kLearningAnswers; ++i)
    waits_.pace(Await::Confirm).answered(200);
  const mqsc_test::WaitCallCount count;
  EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm, true));
  EXPECT_GE(count.calls().polls + 1, count.calls().yields);
  EXPECT_LE(count.calls().polls, count.calls().yields + 1);
}

TEST_F(InputWaiting, TheThreadsCpuClockIsReadOnceAPeriodNotAtEveryWait) {
  const timeval limit = timevalOf(microseconds(100));
  constexpr uint32_t kWaits = 60;
  const mqsc_test::WaitCallCount count;
  const Clock::time_point start = Clock::now();
  for (uint32_t i = 0; i < kWaits; ++i) EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery));
  const auto periods = (Clock::now() - start) / std::chrono::milliseconds(4);
  EXPECT_LE(count.calls().cpuClockReads, static_cast<uint32_t>(periods) + 2);
  EXPECT_LT(count.calls().cpuClockReads, kWaits / 2);
}

TEST_F(InputWaiting, OnlyAProcessOnSeveralCpusLooksWithoutSleeping) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "the process may run on one CPU only";
  EXPECT_TRUE(waits_.spins());
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  teach(Await::Confirm, 20);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_FALSE(waits_.spins());
  std::thread writer([this] { send(); });
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Confirm));
  writer.join();
}

// A server's threads, one connection each, and the broker share the CPUs:
// beside another connection a wait whose answers came regularly sleeps
// once, and neither looks nor watches its socket; alone again, it looks.
TEST_F(InputWaiting, WaitsBesideAnotherConnectionSleepWithoutLooking) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "the process may run on one CPU only";
  int other[2] = {-1, -1};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
  // Answers of 200 µs: a wait alone sleeps first, then looks for a while.
  const auto connectAndLearn = [this] {
    waits_.reset(fds_[0]);
    for (uint32_t i = 0; i < 2 * osl::AnswerPace::kLearningAnswers; ++i)
      waits_.pace(Await::Confirm).answered(200);
  };
  const timeval limit = timevalOf(microseconds(2000));
  {
    InputWait beside;
    beside.reset(other[0]);
    connectAndLearn();
    EXPECT_EQ(InputWait::connections(), 2u);
    const mqsc_test::WaitCallCount count;
    EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm, true));
    EXPECT_EQ(count.calls().yields, 0u);
    EXPECT_EQ(count.calls().polls, 0u);
    EXPECT_EQ(count.calls().ppolls, 1u) << "one sleep";
    EXPECT_FALSE(waits_.looksInMemory());
  }
  EXPECT_EQ(InputWait::connections(), 1u) << "the other one's end";
  // A look the scheduler delays past its time is skipped, and makes the
  // next waits sleep: a few tries.
  bool looked = false;
  for (int tries = 0; tries < 200 && !looked; ++tries) {
    connectAndLearn();
    const mqsc_test::WaitCallCount count;
    EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Confirm, true));
    looked = count.calls().yields + count.calls().polls > 0;
  }
  EXPECT_TRUE(looked) << "alone, it looks";
  waits_.stopWatching();
  EXPECT_EQ(InputWait::connections(), 0u);
  close(other[0]);
  close(other[1]);
}

// However the wait is planned, signals that keep coming neither end it nor
// give it its whole time again: it ends when its time does, amid them.
TEST_F(InputWaiting, SignalsNeitherEndAWaitNorStartItsTimeAgain) {
  const timeval limit = timevalOf(microseconds(1000000));
  for (const int64_t taught : kTaughtMicros) {
    teach(Await::Delivery, taught);
    vela_test::SignalStorm storm(std::chrono::seconds(30));
    EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery, true)) << taught;
    EXPECT_TRUE(storm.raging()) << taught;
    EXPECT_GE(storm.sent(), 2) << taught;
  }
}

// A cancellable wait without a limit ends, nothing read, at the process's
// cancel of waits; one that is not cancellable finds its input as before.
class CancelledWaiting : public InputWaiting,
                         public ::testing::WithParamInterface<vela_test::Canceller> {
 protected:
  void TearDown() override {
    osl::resumeWaits();
    InputWaiting::TearDown();
  }
};

TEST_P(CancelledWaiting, ACancelEndsACancellableWaitAndNoOther) {
  // Asleep in the kernel first: the cancel must wake it.
  const auto ended = vela_test::endedByCancel(GetParam(), SYS_ppoll, [&] {
    return waits_.wait(fds_[0], nullptr, Await::Delivery, true, true);
  });
  ASSERT_TRUE(ended);
  EXPECT_FALSE(*ended);
  send();
  EXPECT_FALSE(waits_.wait(fds_[0], nullptr, Await::Delivery, false, true)) << "still cancelled";
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Delivery)) << "not cancellable";
  osl::resumeWaits();
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Delivery, false, true)) << "resumed";
}

INSTANTIATE_TEST_SUITE_P(By, CancelledWaiting,
                         ::testing::Values(vela_test::Canceller::Thread,
                                           vela_test::Canceller::SignalHandler));

}  // namespace
