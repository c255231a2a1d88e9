// Requests whose receiving side is not there: a business service nobody
// has is named in the file's results, and a receiving connector that is
// not running leaves the requester's wait to run out saying the request
// goes on, which it does once the receiver starts.
#include "transfer_connectors.h"

namespace ft_process {
namespace {

std::vector<std::string> requestTo(const std::string& receiver, int waitSeconds) {
  return {toolPath("wubxfer"),        "-f", "a.txt", "-s", "FTSendService", "-r", receiver, "-w",
          std::to_string(waitSeconds)};
}

TEST_F(TransferConnectors, AServiceNobodyHasIsNamedInTheFilesResults) {
  putFile("a.txt", "hello\n");
  startBoth();
  const yix_test::ToolRun run = runTool(folder_, requestTo("NoSuchService", 60));
  EXPECT_NE(run.status, 0) << run.out;
  const size_t at = run.out.find("<Filename>a.txt</Filename>", run.out.find("<Filelist>"));
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("<ErrorValue>NoSuchService</ErrorValue>", at), std::string::npos)
      << run.out;
  EXPECT_EQ(listedStatus(run.out, "a.txt"), "WUB_CommitError") << run.out;
}

TEST_F(TransferConnectors, AReceiverThatIsNotRunningHoldsTheFileUntilItStarts) {
  const std::string contents = makeContents(70000, 5, false);
  putFile("a.txt", contents);
  startConnector("FTSend");
  const yix_test::ToolRun waited = runTool(folder_, requestTo("FTReceiveService", 5));
  EXPECT_NE(waited.status, 0) << waited.out;
  EXPECT_NE(waited.out.find("No results from FTSendService within the wait of 5 seconds; the "
                            "request stays with it: a transfer it has begun goes on, and one it "
                            "has not taken yet begins when it runs\n"),
            std::string::npos)
      << waited.out;
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/a.txt"));
  startConnector("FTReceive");
  EXPECT_TRUE(within(kPatience, [&] { return completedFiles("a.txt") == 1; }))
      << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/a.txt", contents));
  EXPECT_TRUE(within(kPatience, [&] { return takenCompletions("a.txt") == 1; }))
      << connectorOutput("FTSend");
}

}  // namespace
}  // namespace ft_process
