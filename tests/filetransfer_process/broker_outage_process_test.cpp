// Two connectors over a broker of the test's own, stopped in the middle of
// a request of many files and started again: the requester and the
// connectors end with a true status, and started again the connectors
// complete the request, every file arriving once and whole.
#include <signal.h>

#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

// How the broker goes away: stopped, or killed as in a crash.
struct BrokerEnd {
  const char* name;
  bool killed;
};

void PrintTo(const BrokerEnd& end, std::ostream* os) { *os << end.name; }

class BrokerOutageTransfer : public OwnBrokerConnectors,
                             public ::testing::WithParamInterface<BrokerEnd> {
 protected:
  // The starts the connector's output tells of.
  int starts(const std::string& name) {
    return timesIn(connectorOutput(name), "The Connector has started.");
  }
};

// A connector restarts when it loses its transport (its framework takes a
// lost connection as a transport it cannot reach); its restart finds the
// broker gone, waits and tries again, and starts once the broker is back;
// the request it was serving goes on from its work queue, which stays on
// the connector's own queue manager.
TEST_P(BrokerOutageTransfer, ABrokerRestartMidRequestLosesAndDoublesNoFile) {
  constexpr int kFiles = 200;
  for (int i = 0; i < kFiles; ++i)
    putFile("f" + std::to_string(i) + ".txt", makeContents(1 + i * 37 % 5000, i, true));
  startBoth();
  const pid_t requester = peers_->start("wubxfer", transferCommand("*", 900));
  ASSERT_TRUE(within(kPatience, [&] {
    return logged("FTReceiveService", "Transfer Received: Status=WUB_Success") >= 20;
  })) << connectorOutput("FTReceive");
  if (GetParam().killed)
    broker_.kill();
  else
    broker_.stop();
  // The requester's wait for the results is over: it says why.
  const int status = peers_->finish(requester);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << connectorOutput("wubxfer");
  EXPECT_NE(connectorOutput("wubxfer").find("PYLRC_TRANSPORT_UNAVAILABLE"), std::string::npos)
      << connectorOutput("wubxfer");
  // The request it put goes on without it, and it says so.
  EXPECT_NE(connectorOutput("wubxfer").find("The request stays with FTSendService and its "
                                            "transfer goes on; its results are lost"),
            std::string::npos)
      << connectorOutput("wubxfer");
  for (const char* name : {"FTSend", "FTReceive"}) {
    const pid_t pid = running_[name == std::string("FTSend") ? 0 : 1];
    EXPECT_TRUE(peers_->waitForOutput(pid, name, "did not start again; it tries again", kPatience))
        << connectorOutput(name);
    EXPECT_NE(connectorOutput(name).find("could not access one of its transports"),
              std::string::npos)
        << connectorOutput(name);
  }
  broker_.start();
  // Each connector starts again by itself, the process the same.
  for (const char* name : {"FTSend", "FTReceive"}) {
    EXPECT_TRUE(within(kPatience, [&] { return starts(name) >= 2; })) << connectorOutput(name);
    EXPECT_EQ(kill(running_[name == std::string("FTSend") ? 0 : 1], 0), 0) << connectorOutput(name);
  }
  const auto completed = [&] {
    int done = 0;
    for (int i = 0; i < kFiles; ++i) done += completedFiles("f" + std::to_string(i) + ".txt") > 0;
    return done;
  };
  EXPECT_TRUE(within(kPatience, [&] { return completed() == kFiles; }))
      << completed() << " of " << kFiles << connectorOutput("FTSend")
      << connectorOutput("FTReceive");
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
    EXPECT_EQ(completedFiles(name), 1) << name;
  }
  for (const char* name : {"FTSend", "FTReceive"})
    EXPECT_EQ(tool("yixstats", {"-n", name, "-w", "5000"}).status, 0) << name << " does not answer";
}

INSTANTIATE_TEST_SUITE_P(Ways, BrokerOutageTransfer,
                         ::testing::Values(BrokerEnd{"Stopped", false}, BrokerEnd{"Killed", true}),
                         [](const ::testing::TestParamInfo<BrokerEnd>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
