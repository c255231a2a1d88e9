// What kills leave in a connector's work queue: once the request they cut
// has ended, a clean restart of either connector finds no transaction of it.
#include <algorithm>
#include <string>

#include "file_set.h"
#include "restart_passes.h"

namespace ft_process {
namespace {

class LeftoverTransactions : public RestartPasses<FileSetConnectors> {
 protected:
  // Kills the sender seven times through the set, then restarts each
  // connector cleanly: neither finds a transaction of the ended request.
  void killSenderThroughTheSet(bool transactional) {
    const Counts before = startRun();
    const pid_t client = requestSet("wubxfer-set", 600, transactional);
    int status = 0;
    // Each kill may fall while the restarted sender waits for a restart
    // answer and takes the completions of files it sent before the kill;
    // each comes once the set went on after the one before.
    for (int kill = 1; kill < 8; ++kill) {
      const size_t point = std::max(total_ * kill / 8, bytesIn(receivePath()) + 1);
      if (endedBefore(client, point, &status)) break;
      killConnector("FTSend");
      startConnector("FTSend");
    }
    status = peers_->finish(client);
    expectWholeSet(status, peers_->output("wubxfer-set"), before, "FTSend");
    for (const char* name : {"FTSend", "FTReceive"}) {
      SCOPED_TRACE(name);
      const std::string output = restarted(name);
      EXPECT_EQ(timesIn(output, "Outbound Init"), 0) << output;
      EXPECT_EQ(timesIn(output, "Inbound "), 0) << output;
      EXPECT_EQ(timesIn(output, "Restarting Transaction"), 0) << output;
    }
  }
};

class CompletionsInARestart : public RestartPasses<TransferConnectors> {};

TEST_F(LeftoverTransactions, SenderKillsMidSetLeaveNoTransactionBehind) {
  killSenderThroughTheSet(false);
}

// The restarted sender may ask again for the set's last file, which the
// set placed before the kill, and take that file's completion before the
// answer comes.
TEST_F(LeftoverTransactions, SenderKillsMidTransactionalSetLeaveNoTransactionBehind) {
  killSenderThroughTheSet(true);
}

// Small files, then a large one: the completions of the small files wait
// for the sender while it sends the large one. Killed there, the sender
// takes them after its restart while it waits for the large file's restart
// answer; killed again after that answer, its next start knows them as
// answered and asks for none of them again.
TEST_F(CompletionsInARestart, StayTakenAfterTheNextKill) {
  std::vector<std::string> contents;
  for (int i = 0; i < 10; ++i) {
    contents.push_back(makeContents(5000 + i, 40 + i, false));
    putFile("a" + std::to_string(i) + ".dat", contents.back());
  }
  const std::string large = makeContents(kLargeFile, 51, false);
  putFile("z_large.bin", large);
  startBoth();
  const pid_t client =
      peers_->start("wubxfer-mid", documentCommand("*", 600, "<Transactional>No</Transactional>"));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 4; }));
  killConnector("FTSend");
  startConnector("FTSend");
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find("Restart Response received") != std::string::npos;
  })) << connectorOutput("FTSend");
  EXPECT_NE(connectorOutput("FTSend").find("Completion Response"), std::string::npos)
      << connectorOutput("FTSend");
  killConnector("FTSend");
  startConnector("FTSend");
  const int status = peers_->finish(client);
  const std::string shown = peers_->output("wubxfer-mid");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_EQ(connectorOutput("FTSend").find("Sending Request 1 of"), std::string::npos)
      << connectorOutput("FTSend");
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/a" + std::to_string(i) + ".dat", contents[i]));
    EXPECT_TRUE(listedOnce(shown, "a" + std::to_string(i) + ".dat")) << shown;
  }
  EXPECT_TRUE(holdsBytes(receivePath() + "/z_large.bin", large));
  const std::string output = restarted("FTReceive");
  EXPECT_EQ(timesIn(output, "Restarting Transaction"), 0) << output;
}

}  // namespace
}  // namespace ft_process
