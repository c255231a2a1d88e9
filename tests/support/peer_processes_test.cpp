// How a peer ended reads the same whether the test's finish reaps it or a
// look at its output already did: a peer that crashed after saying what
// the test waited for does not read as a clean exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "vela_test/child_end.h"
#include "vela_test/peer_processes.h"

namespace {

using namespace std::chrono_literals;

struct Ending {
  const char* name;
  const char* script;  // says "ready", then ends so
  int code;            // the exit code; -1 when it dies of `signal`
  int signal;
};

void PrintTo(const Ending& end, std::ostream* out) { *out << end.name; }

constexpr Ending kEndings[] = {
    {"clean", "echo ready; exit 0", 0, 0},
    {"failed", "echo ready; exit 23", 23, 0},
    // Signals that leave no core file behind.
    {"terminated", "echo ready; kill -TERM $$", -1, SIGTERM},
    {"killed", "echo ready; kill -KILL $$", -1, SIGKILL},
};

class PeerEnds : public testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/peer-ends-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  enum class FirstSeenBy { TheFinish, ALookAtItsOutput, AFinishWithin };
  // The peer's status once it ended, its end seen first by a look at its
  // output, by a finish within a time, or by the finish itself.
  int ended(FirstSeenBy first) {
    vela_test::PeerProcesses peers(folder_);
    const pid_t pid = peers.start("peer", {"/bin/sh", "-c", GetParam().script});
    if (first == FirstSeenBy::ALookAtItsOutput) {
      // The text never comes: the look ends with the peer and reaps it.
      EXPECT_FALSE(peers.waitForOutput(pid, "peer", "never said", 60s));
    }
    if (first == FirstSeenBy::AFinishWithin) {
      int seen = 0;
      EXPECT_TRUE(peers.finishWithin(pid, 60s, seen));
      EXPECT_TRUE(asWanted(seen));
    }
    // Given a patience the peer outlives only if the finish waits for a
    // peer already reaped.
    const int status = peers.finish(pid, 30s);
    EXPECT_EQ(peers.output("peer"), "ready\n");
    return status;
  }
  ::testing::AssertionResult asWanted(int status) {
    const Ending& end = GetParam();
    return end.code >= 0 ? vela_test::exitedWith(status, end.code)
                         : vela_test::killedBy(status, end.signal);
  }
  std::string folder_;
};

TEST_P(PeerEnds, TheStatusIsTheSameWhoeverReapedThePeer) {
  EXPECT_TRUE(asWanted(ended(FirstSeenBy::TheFinish)));
  EXPECT_TRUE(asWanted(ended(FirstSeenBy::ALookAtItsOutput)));
  EXPECT_TRUE(asWanted(ended(FirstSeenBy::AFinishWithin)));
}

// A peer that never ends is killed by the finish once its patience is
// spent, and reads as killed: the test goes on to say so.
TEST(PeerFinish, APeerThatHangsIsKilledAndReadsAsKilled) {
  char pattern[] = "/tmp/peer-ends-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  {
    vela_test::PeerProcesses peers(folder);
    const pid_t pid = peers.start("peer", {"/bin/sh", "-c", "echo ready; exec sleep 100000"});
    ASSERT_TRUE(peers.waitForOutput(pid, "peer", "ready", 60s));
    EXPECT_TRUE(vela_test::killedBy(peers.finish(pid, 100ms), SIGKILL));
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Endings, PeerEnds, testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
