// yixstats and yixstop as an operator uses them on a file-transfer
// connector in each of its states: never configured, not started,
// running (a transfer under way too), stopping under two stops at once,
// stopped, killed with its name left. Each ends within its wait and an
// exit status of 1 always comes with a line that says why.
#include <chrono>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

constexpr const char* kNotRunning = "Connector does not appear to be running.";
constexpr const char* kRunning = "State          : Running";
// Ends within its wait of 2 s and the start-up of a tool.
constexpr auto kToolEnd = std::chrono::seconds(30);

class ConnectorStates : public TransferConnectors {
 protected:
  // The tool's run and whether it ended within kToolEnd.
  yix_test::ToolRun timed(const std::string& name, const std::string& connector, bool* inTime) {
    const auto begin = std::chrono::steady_clock::now();
    yix_test::ToolRun run = tool(name, {"-n", connector, "-w", "2000"});
    *inTime = std::chrono::steady_clock::now() - begin < kToolEnd;
    return run;
  }
  void expectAnswer(const std::string& name, const std::string& connector, int status,
                    const std::string& text) {
    SCOPED_TRACE(name + " -n " + connector);
    bool inTime = false;
    const yix_test::ToolRun run = timed(name, connector, &inTime);
    EXPECT_TRUE(inTime);
    EXPECT_EQ(run.status, status) << run.out << run.err;
    EXPECT_NE(run.out.find(text), std::string::npos) << run.out << run.err;
  }
};

TEST_F(ConnectorStates, EachStateIsAnsweredWithinTheWaitAndSaysWhy) {
  expectAnswer("yixstats", "NoSuchConnector", 1,
               "Connector configuration not found in Vela directory.");
  expectAnswer("yixstop", "NoSuchConnector", 1,
               "Connector configuration not found in Vela directory.");
  expectAnswer("yixstats", "FTSend", 1, kNotRunning);
  expectAnswer("yixstop", "FTSend", 1, kNotRunning);

  startBoth();
  expectAnswer("yixstats", "FTSend", 0, kRunning);
  // While a transfer is under way.
  putFile("large.bin", makeContents(kLargeFile, 7, false));
  const pid_t requester = peers_->start("wubxfer", transferCommand("large.bin", 600));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) > 0; }))
      << connectorOutput("FTReceive");
  expectAnswer("yixstats", "FTSend", 0, kRunning);
  int status = 0;
  ASSERT_TRUE(peers_->finishWithin(requester, kPatience, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("wubxfer");

  // Two stops at once: the connector stops once; a tool that lost the race
  // says why it ended with 1.
  const pid_t first = peers_->start("stop1", {toolPath("yixstop"), "-n", "FTSend", "-w", "5000"});
  const pid_t second = peers_->start("stop2", {toolPath("yixstop"), "-n", "FTSend", "-w", "5000"});
  int stopped = 0;
  for (const auto& [pid, tag] : {std::pair{first, "stop1"}, std::pair{second, "stop2"}}) {
    ASSERT_TRUE(peers_->finishWithin(pid, kToolEnd, status)) << tag;
    const std::string said = peers_->output(tag);
    ASSERT_TRUE(WIFEXITED(status)) << tag;
    if (WEXITSTATUS(status) == 0) {
      ++stopped;
      EXPECT_NE(said.find("Successfully issued Stop Connector request."), std::string::npos)
          << tag << said;
    } else {
      EXPECT_NE(said.find_first_not_of(" \n"), std::string::npos)
          << tag << " ended with " << WEXITSTATUS(status) << " and said nothing";
    }
  }
  EXPECT_GE(stopped, 1);
  connectorEnded("FTSend");
  expectAnswer("yixstats", "FTSend", 1, kNotRunning);

  // Killed: its queues and names are left; it is not running, and a
  // restart answers its own state, no stale one.
  startConnector("FTSend");
  killConnector("FTSend");
  expectAnswer("yixstats", "FTSend", 1, kNotRunning);
  expectAnswer("yixstop", "FTSend", 1, kNotRunning);
  startConnector("FTSend");
  expectAnswer("yixstats", "FTSend", 0, kRunning);
  expectAnswer("yixstop", "FTSend", 0, "Successfully issued Stop Connector request.");
  connectorEnded("FTSend");
}

}  // namespace
}  // namespace ft_process
