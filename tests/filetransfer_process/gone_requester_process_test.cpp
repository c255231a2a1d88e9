// wubxfer killed while it waits, so that its reply queue goes with it: the
// sender finishes the transfer, its answer finds no queue to go to, and the
// request ends there. A restart of the sending connector does not take the
// request up again, and the connector goes on answering new requests.
#include <signal.h>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

// The connector's report of a put that found its queue gone.
constexpr const char* kAnswerLost = "tried to write to a message queue which was unavailable";
// Its report of a message handed to the exception service.
constexpr const char* kJettisoned = "The Connector Framework jettisoned message";

class GoneRequester : public TransferConnectors, public ::testing::WithParamInterface<bool> {};

TEST_P(GoneRequester, TheRequestEndsWithItsUndeliverableAnswer) {
  const std::string contents = makeContents(6 * 1024 * 1024, 41, false);
  putFile("gone.bin", contents);
  putFile("next.bin", makeContents(20000, 42, false));
  setenv("WUB_CONSOLE", "Y", 1);
  startBoth();
  const std::string mode = GetParam() ? "Yes" : "No";
  const pid_t client = peers_->start(
      "wubxfer-gone",
      documentCommand("gone.bin", 600, "<Transactional>" + mode + "</Transactional>"));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) > 0; }))
      << connectorOutput("FTSend");
  ASSERT_EQ(kill(client, SIGKILL), 0);
  peers_->finish(client);
  ASSERT_TRUE(within(kPatience, [&] { return takenCompletions("gone.bin") == 1; }))
      << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/gone.bin", contents));
  // The sender learns that the answer cannot go.
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find(kAnswerLost) != std::string::npos;
  })) << connectorOutput("FTSend");
  // It goes to the connector's exception service instead.
  EXPECT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find(kJettisoned) != std::string::npos;
  })) << connectorOutput("FTSend");
  stopConnector("FTSend");
  startConnector("FTSend");
  unsetenv("WUB_CONSOLE");
  // A new request goes through the restarted connector; by its answer the
  // restart's recovery is long over.
  const yix_test::ToolRun next = transfer("next.bin", 120);
  EXPECT_EQ(next.status, 0) << next.out << connectorOutput("FTSend");
  const std::string restarted = connectorOutput("FTSend");
  EXPECT_EQ(restarted.find("gone.bin"), std::string::npos) << restarted;
  EXPECT_EQ(restarted.find(kAnswerLost), std::string::npos) << restarted;
  EXPECT_EQ(takenCompletions("gone.bin"), 1);
  EXPECT_EQ(completedFiles("gone.bin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sets, GoneRequester, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Transactional" : "FileByFile");
                         });

}  // namespace
}  // namespace ft_process
