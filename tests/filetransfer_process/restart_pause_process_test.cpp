// A receiving connector whose plug-in can never be created ends its only
// dispatcher at each start. It restarts after pauses that grow, tells each
// exit once, and a stop during a pause ends it at once.
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

constexpr const char* kStarted = "The Connector has started.";
constexpr const char* kExited = "The Connector has exited.";
// A run lasts as long as the connector's start and the control dialogue's
// first wait (ten seconds); the pauses add 7 s before the fifth start, so
// the restarts the tests wait for take minutes under the sanitizers.
constexpr auto kRestartsPatience = std::chrono::seconds(240);

class NeverCreatedPlugIn : public TransferConnectors {
 protected:
  NeverCreatedPlugIn() { receiverMode_ = "MessageForward"; }
  int starts() { return timesIn(connectorOutput("FTReceive"), kStarted); }
};

TEST_F(NeverCreatedPlugIn, RestartsAfterGrowingPausesAndTellsEachExitOnce) {
  using Clock = std::chrono::steady_clock;
  startConnector("FTReceive");
  // When each start is first seen: the first start and four restarts, the
  // last three after pauses of 1, 2 and 4 s.
  std::vector<Clock::time_point> seen;
  ASSERT_TRUE(within(kRestartsPatience, [&] {
    while (static_cast<int>(seen.size()) < starts()) seen.push_back(Clock::now());
    return seen.size() >= 5;
  })) << connectorOutput("FTReceive");
  const std::string output = connectorOutput("FTReceive");
  const int started = timesIn(output, kStarted);
  const int exited = timesIn(output, kExited);
  EXPECT_TRUE(exited == started || exited == started - 1)
      << started << " starts, " << exited << " exits\n"
      << output;
  // Every run lasts about as long (the dialogue's first wait); the pause
  // before the fifth start is 3 s longer than the one before the third.
  const auto gap = [&](size_t i) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(seen[i] - seen[i - 1]).count();
  };
  EXPECT_GE(gap(4) - gap(2), 2000) << gap(2) << " ms, then " << gap(4) << " ms\n" << output;
  stopConnector("FTReceive");
}

TEST_F(NeverCreatedPlugIn, AStopDuringAPauseEndsTheConnectorAtOnce) {
  const pid_t pid = startConnector("FTReceive");
  // The fourth restart waits 4 s; the stop comes as soon as it is told.
  const std::string pausing = "the connector restarts in 4 s";
  ASSERT_TRUE(within(kRestartsPatience, [&] {
    return connectorOutput("FTReceive").find(pausing) != std::string::npos;
  })) << connectorOutput("FTReceive");
  const int startsBefore = starts();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  EXPECT_TRUE(peers_->finishWithin(pid, std::chrono::seconds(5), status))
      << connectorOutput("FTReceive");
  running_[1] = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << connectorOutput("FTReceive");
  EXPECT_EQ(starts(), startsBefore) << connectorOutput("FTReceive");
}

}  // namespace
}  // namespace ft_process
