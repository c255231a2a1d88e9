// Waiting for the broker's bytes over a socket pair: what is there or comes
// is found whether the wait spins first or not, a timed wait never ends
// before its time, and which waits spin. (Whether a spin ran behind another
// process is the scheduler's to say; no test decides it.)
#include "input_wait.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using mqsc::Await;
using mqsc::InputWait;
using Clock = std::chrono::steady_clock;

constexpr Await kKinds[] = {Await::Confirm, Await::Commit, Await::Delivery, Await::Rest};

timeval timevalOf(std::chrono::microseconds span) {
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
  // Times out a wait of the kind longer than the spin: its next wait sleeps.
  void missOnce(Await what) {
    const timeval limit = timevalOf(mqsc::kSpinBound * 2);
    ASSERT_FALSE(waits_.wait(fds_[0], &limit, what));
  }
  int fds_[2] = {-1, -1};
  InputWait waits_;
};

TEST_F(InputWaiting, ATimedWaitEndsNoSoonerThanItsTimeout) {
  using std::chrono::microseconds;
  const microseconds limits[] = {microseconds(0), mqsc::kSpinBound / 5, mqsc::kSpinBound * 3,
                                 microseconds(20000)};
  for (bool spinning : {true, false}) {
    for (const microseconds span : limits) {
      if (!spinning) missOnce(Await::Delivery);
      ASSERT_EQ(waits_.answeredQuickly(Await::Delivery), spinning);
      const timeval limit = timevalOf(span);
      const Clock::time_point start = Clock::now();
      EXPECT_FALSE(waits_.wait(fds_[0], &limit, Await::Delivery)) << span.count() << " us";
      EXPECT_GE(Clock::now() - start, span) << span.count() << " us";
      waits_.reset();
    }
  }
}

TEST_F(InputWaiting, InputThereOrComingIsFoundSpinningOrNot) {
  const timeval limit{60, 0};
  for (bool spinning : {true, false}) {
    for (const Await what : kKinds) {
      if (!spinning) missOnce(what);
      send();
      EXPECT_TRUE(waits_.wait(fds_[0], &limit, what)) << "there, timed";
      EXPECT_TRUE(waits_.wait(fds_[0], nullptr, what)) << "there, no limit";
      drain();
      if (!spinning) missOnce(what);
      std::thread writer([this] { send(); });
      EXPECT_TRUE(waits_.wait(fds_[0], nullptr, what)) << "coming";
      writer.join();
      drain();
    }
  }
  // A connection's end is input too: the read that follows sees it.
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_TRUE(waits_.wait(fds_[0], &limit, Await::Delivery));
}

TEST_F(InputWaiting, OnlyKindsAnsweredWithinTheSpinSpinAndOnlyOnSeveralCpus) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "the process may run on one CPU only";
  EXPECT_TRUE(waits_.spins());
  for (const Await what : kKinds) EXPECT_TRUE(waits_.answeredQuickly(what));
  missOnce(Await::Delivery);
  EXPECT_FALSE(waits_.answeredQuickly(Await::Delivery));
  EXPECT_TRUE(waits_.answeredQuickly(Await::Confirm));
  // An answer there at once: the kind spins again.
  send();
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Delivery));
  EXPECT_TRUE(waits_.answeredQuickly(Await::Delivery));

  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  waits_.reset();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_FALSE(waits_.spins());
  EXPECT_TRUE(waits_.wait(fds_[0], nullptr, Await::Confirm));
}

}  // namespace
