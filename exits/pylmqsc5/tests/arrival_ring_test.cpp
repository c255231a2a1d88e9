// The arrival ring over a socket pair: bytes that come are marked in memory
// (whether they come one at a time or more often than its completions hold),
// marks taken once the bytes are read leave nothing marked, and a socket let
// go closes. A kernel that offers no such ring skips these: the waits then
// ask the socket at every look.
#include "arrival_ring.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

using mqsc::ArrivalRing;
using Clock = std::chrono::steady_clock;

class ArrivalMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    if (!ring_.watch(fds_[0])) GTEST_SKIP() << "no completion ring for this process";
  }
  void TearDown() override {
    ring_.watch(-1);
    for (const int fd : fds_)
      if (fd >= 0) close(fd);
  }
  void send() { ASSERT_EQ(write(fds_[1], "x", 1), 1); }
  size_t drain() {
    char bytes[256];
    size_t got = 0;
    for (ssize_t n; (n = recv(fds_[0], bytes, sizeof bytes, MSG_DONTWAIT)) > 0;)
      got += static_cast<size_t>(n);
    return got;
  }
  // Marked within a bound: the mark is set as the bytes are queued, so the
  // bound only keeps a broken ring from hanging the test.
  bool markedSoon() {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (!ring_.marked())
      if (Clock::now() > end) return false;
    return true;
  }
  // Reads what came and takes the marks until none is left (the read
  // itself lets the kernel post what it had pending).
  void settle() {
    for (int i = 0; i < 4 && (drain() > 0 || ring_.marked()); ++i) ring_.take();
  }
  int fds_[2] = {-1, -1};
  ArrivalRing ring_;
};

TEST_F(ArrivalMarks, BytesThatComeAreMarkedAndMarksTakenAfterTheReadAreGone) {
  EXPECT_TRUE(ring_.watching());
  EXPECT_FALSE(ring_.marked()) << "nothing came";
  for (int round = 0; round < 3; ++round) {
    send();
    EXPECT_TRUE(markedSoon()) << round;
    settle();
    EXPECT_FALSE(ring_.marked()) << "read and taken, round " << round;
  }
}

TEST_F(ArrivalMarks, MoreArrivalsThanItsCompletionsHoldStillLeaveItWatching) {
  // Each read lets the kernel post the arrival before it; 300 of them
  // overflow the completions, which may end the watch: taking the marks
  // arms it again.
  for (int i = 0; i < 300; ++i) {
    send();
    EXPECT_EQ(drain(), 1u);
  }
  settle();
  EXPECT_TRUE(ring_.watching());
  EXPECT_FALSE(ring_.marked());
  send();
  EXPECT_TRUE(markedSoon());
}

TEST_F(ArrivalMarks, ASocketLetGoClosesWhenItsDescriptorDoes) {
  ring_.watch(-1);
  EXPECT_FALSE(ring_.watching());
  close(fds_[0]);
  fds_[0] = -1;
  pollfd peer{fds_[1], POLLIN, 0};
  ASSERT_EQ(poll(&peer, 1, 5000), 1);
  char byte;
  EXPECT_EQ(recv(fds_[1], &byte, 1, 0), 0) << "the peer sees the end";
}

}  // namespace
