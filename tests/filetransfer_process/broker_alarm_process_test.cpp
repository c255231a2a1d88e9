// Two connectors over a broker of the test's own that runs short of memory
// (its memory alarm blocks every publishing connection) for longer than
// the minute after which an unanswering broker counts as lost: a request
// started during the alarm, and one under way when it comes, finish whole
// once it clears, every file once, and neither connector ends meanwhile. A
// control tool asked during an alarm gives up within its wait and says why.
// A connector or a requester whose puts the alarm holds says so once, and
// once more when it clears.
#include "broker_alarm.h"
#include "transfer_connectors.h"

namespace ft_process {
namespace {

// When the alarm comes: before the request is made, or once some of its
// files have arrived.
struct AlarmStart {
  const char* name;
  int filesBefore;
  int files;
};

void PrintTo(const AlarmStart& start, std::ostream* os) { *os << start.name; }

constexpr std::chrono::seconds kLongAlarm{70};

class AlarmedBroker : public OwnBrokerConnectors {
 protected:
  void TearDown() override {
    clearAlarm();
    TransferConnectors::TearDown();
  }
  bool raiseAlarm() { return ft_process::raiseAlarm(broker_); }
  void clearAlarm() { ft_process::clearAlarm(broker_); }
  bool alarmed() { return alarmRaised(broker_); }
  // How often the connector's output holds the text.
  int told(const char* connector, const std::string& text) {
    return timesTold(connectorOutput(connector), text);
  }
  bool bothRunning() {
    for (const char* name : {"FTSend", "FTReceive"})
      if (connectorOutput(name).find("The Connector has exited.") != std::string::npos)
        return false;
    return true;
  }
};

class BrokerAlarmTransfer : public AlarmedBroker,
                            public ::testing::WithParamInterface<AlarmStart> {};

TEST_P(BrokerAlarmTransfer, ARequestThroughALongAlarmFinishesWholeOnceItClears) {
  const int kFiles = GetParam().files;
  for (int i = 0; i < kFiles; ++i)
    putFile("f" + std::to_string(i) + ".bin", makeContents(20000 + (i % 300) * 311, i, false));
  startBoth();
  const int before = GetParam().filesBefore;
  if (before == 0) {
    ASSERT_TRUE(raiseAlarm()) << "the broker raised no alarm";
  }
  const pid_t requester = peers_->start("wubxfer", transferCommand("*", 900));
  if (before > 0) {
    ASSERT_TRUE(within(kPatience, [&] {
      return logged("FTReceiveService", "Transfer Received: Status=WUB_Success") >= before;
    })) << connectorOutput("FTReceive");
    // Raising the alarm takes the broker seconds, more on a busy machine
    // than the rest of the request: the receiver holds still meanwhile, so
    // that the alarm finds the request under way.
    const pid_t receiver = running_[1];
    ASSERT_EQ(kill(receiver, SIGSTOP), 0);
    const bool raised = raiseAlarm();
    ASSERT_EQ(kill(receiver, SIGCONT), 0);
    ASSERT_TRUE(raised) << "the broker raised no alarm";
    ASSERT_LT(logged("FTReceiveService", "Transfer Received: Status=WUB_Success"), kFiles)
        << "the request ended before the alarm";
  }
  // Nothing ends while the alarm lasts: not the requester, not a connector.
  int status = 0;
  EXPECT_FALSE(within(kLongAlarm,
                      [&] {
                        return !bothRunning() ||
                               peers_->finishWithin(requester, std::chrono::milliseconds(0),
                                                    status);
                      }))
      << connectorOutput("FTSend") << connectorOutput("FTReceive") << connectorOutput("wubxfer");
  // Under way, a connector's puts (the receiver's answers at least) wait on
  // the alarm: said once however long it lasts and however many of its
  // threads wait, and not cleared before it is.
  const std::string& held = kAlarmHeld;
  const std::string cleared = "cleared; the waits go on";
  // A request put during the alarm waits for it, and its requester says
  // why once, not once a second.
  if (before == 0) {
    EXPECT_EQ(told("wubxfer", held), 1) << connectorOutput("wubxfer");
    EXPECT_EQ(told("wubxfer", "Data Submitted to"), 0) << connectorOutput("wubxfer");
  }
  if (before > 0) {
    EXPECT_GE(told("FTSend", held) + told("FTReceive", held), 1)
        << connectorOutput("FTSend") << connectorOutput("FTReceive");
    for (const char* connector : {"FTSend", "FTReceive"}) {
      EXPECT_LE(told(connector, held), 1) << connectorOutput(connector);
      EXPECT_EQ(told(connector, cleared), 0) << connectorOutput(connector);
    }
  }
  clearAlarm();
  ASSERT_TRUE(peers_->finishWithin(requester, kPatience, status))
      << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (const char* connector : {"FTSend", "FTReceive"})
    EXPECT_TRUE(within(kPatience, [&] {
      return told(connector, held) == told(connector, cleared);
    })) << connectorOutput(connector);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << connectorOutput("wubxfer") << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_EQ(told("wubxfer", held), told("wubxfer", "cleared; the request goes on"))
      << connectorOutput("wubxfer");
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bin";
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
    EXPECT_EQ(completedFiles(name), 1) << name;
  }
  EXPECT_TRUE(bothRunning()) << connectorOutput("FTSend") << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Starts, BrokerAlarmTransfer,
                         ::testing::Values(AlarmStart{"BeforeTheRequest", 0, 300},
                                           AlarmStart{"DuringTheRequest", 10, 1000}),
                         [](const ::testing::TestParamInfo<AlarmStart>& info) {
                           return std::string(info.param.name);
                         });

// A connector started during an alarm: the broker takes no request until it
// clears, so yixstop ends within its wait saying so, rather than when the
// alarm ends; once it clears the connector answers and stops.
TEST_F(AlarmedBroker, AStopAskedDuringAnAlarmEndsWithinItsWaitAndSaysWhy) {
  ASSERT_TRUE(raiseAlarm()) << "the broker raised no alarm";
  running_[1] = peers_->start("FTReceive", {toolPath("yix"), "FTReceive"});
  const pid_t stop =
      peers_->start("yixstop", {toolPath("yixstop"), "-n", "FTReceive", "-w", "5000"});
  int status = 0;
  ASSERT_TRUE(peers_->finishWithin(stop, std::chrono::seconds(60), status))
      << "yixstop waited for the alarm to clear";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << peers_->output("yixstop");
  EXPECT_NE(peers_->output("yixstop").find("The request could not be sent within 5000 ms"),
            std::string::npos)
      << peers_->output("yixstop");
  clearAlarm();
  EXPECT_TRUE(within(kPatience, [&] {
    return tool("yixstats", {"-n", "FTReceive", "-w", "2000"}).status == 0;
  })) << connectorOutput("FTReceive");
  stopConnector("FTReceive");
}

}  // namespace
}  // namespace ft_process
