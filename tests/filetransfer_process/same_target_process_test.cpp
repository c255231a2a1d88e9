// Two requests at once for the one target name, the receiver not set to
// overwrite: one file stands there whole, the other request is told its
// file was not placed, and no temporary file stays.
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

TEST_F(TransferConnectors, TwoRequestsForOneTargetPlaceOneAndTellTheOther) {
  const std::string first = makeContents(3 * 1024 * 1024, 61, false);
  const std::string second = makeContents(3 * 1024 * 1024 + 7, 62, false);
  putFile("first.bin", first);
  putFile("second.bin", second);
  startBoth();
  std::vector<std::string> a = transferCommand("first.bin", 300);
  a.insert(a.end(), {"-n", "target.bin"});
  std::vector<std::string> b = transferCommand("second.bin", 300);
  b.insert(b.end(), {"-n", "target.bin"});
  const pid_t one = peers_->start("wubxfer-a", a);
  const pid_t two = peers_->start("wubxfer-b", b);
  const int statusOne = peers_->finish(one);
  const int statusTwo = peers_->finish(two);
  const std::string shownOne = peers_->output("wubxfer-a");
  const std::string shownTwo = peers_->output("wubxfer-b");
  const bool oneOk = WIFEXITED(statusOne) && WEXITSTATUS(statusOne) == 0;
  const bool twoOk = WIFEXITED(statusTwo) && WEXITSTATUS(statusTwo) == 0;
  EXPECT_NE(oneOk, twoOk) << shownOne << shownTwo << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/target.bin", oneOk ? first : second))
      << shownOne << shownTwo;
  EXPECT_EQ(listedStatus(oneOk ? shownTwo : shownOne, "second.bin") +
                listedStatus(oneOk ? shownTwo : shownOne, "first.bin"),
            "WUB_OutputFileExists")
      << shownOne << shownTwo;
  EXPECT_TRUE(within(kPatience, [&] { return temporaries(receivePath()).empty(); }))
      << connectorOutput("FTReceive");
}

}  // namespace
}  // namespace ft_process
