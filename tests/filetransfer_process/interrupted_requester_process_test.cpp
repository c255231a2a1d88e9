// wubxfer interrupted (SIGINT) while it waits for its results: the request
// stays with the sending connector, whose transfer goes on, so every file
// arrives whole and once, and both connectors go on answering.
#include "transfer_connectors.h"

namespace ft_process {
namespace {

constexpr int kFiles = 20;

std::string fileName(int i) { return "int" + std::to_string(100 + i) + ".dat"; }

class InterruptedRequester : public TransferConnectors,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(InterruptedRequester, TheTransferGoesOnAndEveryFileArrivesOnce) {
  std::vector<std::string> contents;
  for (int i = 0; i < kFiles; ++i) {
    contents.push_back(makeContents(i % 4 == 3 ? 2 * 1024 * 1024 + i : 5000 + i, 900 + i, false));
    putFile(fileName(i), contents.back());
  }
  startBoth();
  const std::string mode = GetParam() ? "Yes" : "No";
  const pid_t client =
      peers_->start("wubxfer-interrupted",
                    documentCommand("int*", 600, "<Transactional>" + mode + "</Transactional>"));
  // Interrupted once the sender is at work, as an operator's Ctrl-C is.
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) > 0; }))
      << connectorOutput("FTSend");
  ASSERT_EQ(kill(client, SIGINT), 0);
  int status = 0;
  ASSERT_TRUE(peers_->finishWithin(client, std::chrono::seconds(30), status))
      << "wubxfer went on waiting after SIGINT";
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << peers_->output("wubxfer-interrupted");
  EXPECT_TRUE(within(kPatience,
                     [&] {
                       for (int i = 0; i < kFiles; ++i)
                         if (takenCompletions(fileName(i)) == 0) return false;
                       return true;
                     }))
      << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/" + fileName(i), contents[i]));
    EXPECT_EQ(completedFiles(fileName(i)), 1) << fileName(i);
  }
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  for (const char* name : {"FTSend", "FTReceive"})
    EXPECT_EQ(tool("yixstats", {"-n", name, "-w", "2000"}).status, 0) << connectorOutput(name);
}

INSTANTIATE_TEST_SUITE_P(Sets, InterruptedRequester, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Transactional" : "FileByFile");
                         });

}  // namespace
}  // namespace ft_process
