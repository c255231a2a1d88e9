// A results notification naming a service nobody has: the put goes, its
// commit fails. The files stay placed, and the notification's transaction
// leaves the work queue, so no restart finds it again; the set's records
// bring the notification back a bounded number of times, then end.
#include <filesystem>
#include <iterator>
#include <string>

#include "restart_passes.h"

namespace ft_process {
namespace {

class RefusedNotification : public RestartPasses<TransferConnectors> {
 protected:
  RefusedNotification() { receiverEntries_ = "entry: ReceiverNotifyResults=NoSuchNotifyService"; }
};

TEST_F(RefusedNotification, LeavesNoTransactionForTheRestarts) {
  const std::string contents = makeContents(70000, 9, false);
  putFile("a.txt", contents);
  startBoth();
  const yix_test::ToolRun run = transfer("a.txt", 60);
  ASSERT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/a.txt", contents));
  // Each pass of a restart names every transaction left: only the set's
  // own, whose record brings the notification back, until its last try;
  // then nothing of the set is left.
  struct Pass {
    int outbound, told, givenUp;
  };
  const Pass passes[] = {{2, 1, 0}, {2, 1, 1}, {0, 0, 0}};
  for (size_t restart = 0; restart < std::size(passes); ++restart) {
    SCOPED_TRACE(restart);
    const std::string output = restarted("FTReceive");
    EXPECT_EQ(timesIn(output, "Outbound Init\n"), passes[restart].outbound) << output;
    EXPECT_EQ(timesIn(output, "Restarting Transaction,"), passes[restart].told) << output;
    EXPECT_EQ(timesIn(output, "not sent after 3 tries"), passes[restart].givenUp) << output;
  }
  EXPECT_TRUE(holdsBytes(receivePath() + "/a.txt", contents));
}

// The same of the results a request's sender is to notify (-e): the
// requester has its results, and the sending connector keeps nothing of it.
TEST_F(RefusedNotification, OfTheSenderLeavesItNoTransaction) {
  putFile("a.txt", makeContents(5000, 10, false));
  startBoth();
  std::vector<std::string> command = transferCommand("a.txt", 60);
  command.insert(command.end(), {"-e", "NoSuchNotifyService"});
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_EQ(listedStatus(run.out, "a.txt"), "WUB_Success") << run.out;
  EXPECT_TRUE(sameFile(receivePath() + "/a.txt", sendPath() + "/a.txt"));
  const std::string output = restarted("FTSend");
  EXPECT_EQ(timesIn(output, "Outbound "), 0) << output;
}

}  // namespace
}  // namespace ft_process
