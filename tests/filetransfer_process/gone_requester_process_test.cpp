// wubxfer killed while it waits, so that its reply queue goes with it: the
// sender finishes the transfer, its answer finds no queue to go to, and the
// request ends there. A restart of the sending connector does not take the
// request up again, and the connector goes on answering new requests. Over
// the broker the answer's publish comes back only at its unit's commit.
#include <signal.h>

#include "transfer_connectors.h"
#include "vela_test/child_end.h"

namespace ft_process {
namespace {

// The connector's report of a put that found its queue gone.
constexpr const char* kAnswerLost = "tried to write to a message queue which was unavailable";
// Its report of a message handed to the exception service.
constexpr const char* kJettisoned = "The Connector Framework jettisoned message";
// The server's counts as it stops: the request's answer diverted, none sent.
constexpr const char* kCountedDiverted = "FTSS inserted 0 messages and diverted 1 messages.";

// The request's set mode, the dispatchers' mode (the answer handed to the
// reporter with the plug-in's commit, or stored first and delivered) and
// the road the messages take, and where the work queue is.
struct GoneRoad {
  const char* name;
  bool transactional;
  const char* opMode;
  bool overBroker;
  bool inMemory = false;
};

// Names the case in test listings (the default shows its raw bytes).
void PrintTo(const GoneRoad& road, std::ostream* os) { *os << road.name; }

class GoneRequester : public TransferConnectors, public ::testing::WithParamInterface<GoneRoad> {
 protected:
  GoneRequester() {
    opMode_ = GetParam().opMode;
    overBroker_ = GetParam().overBroker;
    if (GetParam().inMemory) workQueueCount_ = "0";
  }
};

TEST_P(GoneRequester, TheRequestEndsWithItsUndeliverableAnswer) {
  const std::string contents = makeContents(6 * 1024 * 1024, 41, false);
  putFile("gone.bin", contents);
  putFile("next.bin", makeContents(20000, 42, false));
  setenv("WUB_CONSOLE", "Y", 1);
  startBoth();
  const std::string mode = GetParam().transactional ? "Yes" : "No";
  const pid_t client = peers_->start(
      "wubxfer-gone",
      documentCommand("gone.bin", 600, "<Transactional>" + mode + "</Transactional>"));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) > 0; }))
      << connectorOutput("FTSend");
  ASSERT_EQ(kill(client, SIGKILL), 0);
  EXPECT_TRUE(vela_test::killedBy(peers_->finish(client), SIGKILL))
      << connectorOutput("wubxfer-gone");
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
  // The server counts the answer as diverted, not as sent.
  EXPECT_NE(connectorOutput("FTSend").find(kCountedDiverted), std::string::npos)
      << connectorOutput("FTSend");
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

INSTANTIATE_TEST_SUITE_P(
    Sets, GoneRequester,
    ::testing::Values(GoneRoad{"FileByFile", false, "Synchronous", false},
                      GoneRoad{"Transactional", true, "Synchronous", false},
                      GoneRoad{"Asynchronous", false, "Asynchronous", false},
                      GoneRoad{"OverTheBroker", false, "Synchronous", true},
                      GoneRoad{"AsynchronousOverTheBroker", false, "Asynchronous", true},
                      GoneRoad{"InMemoryOverTheBroker", false, "Synchronous", true, true},
                      GoneRoad{"AsynchronousInMemoryOverTheBroker", false, "Asynchronous", true,
                               true}),
    [](const ::testing::TestParamInfo<GoneRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
