// A set of small files, each file's request and datagram in one unit of
// the sender, over a broker of the test's own whose memory alarm holds the
// sender's unit open (its messages put, its commit unanswered): the sender
// killed there and started again once the alarm clears, every file arrives
// whole and is received once, and the requester's one answer names each
// file once as sent.
#include "broker_alarm.h"
#include "file_set.h"

namespace ft_process {
namespace {

constexpr int kUnitFiles = 300;

// One datagram each.
size_t unitFileSize(int i) { return 500 + (i * 97) % 3500; }

class KilledInAUnit : public FileSetConnectors, public ::testing::WithParamInterface<SetRoad> {
 protected:
  KilledInAUnit() : FileSetConnectors(unitFileSize, kUnitFiles) {
    overBroker_ = true;
    ownBroker_ = &broker_.settings();
  }
  void TearDown() override {
    clearAlarm(broker_);
    FileSetConnectors::TearDown();
  }

  rabbitmq_test::BrokerServer broker_;
};

TEST_P(KilledInAUnit, ASenderKilledWithItsUnitOpenSendsEveryFileOnce) {
  const Counts before = startRun();
  const pid_t client = requestSet("wubxfer-unit", 600, GetParam().transactional);
  int status = 0;
  ASSERT_FALSE(endedBefore(client, total_ / 10, &status)) << "the request ended first";
  // Raising the alarm takes the broker seconds, longer than the rest of the
  // set: the sender holds still meanwhile, and its next unit then waits.
  const pid_t sender = running_[0];
  ASSERT_EQ(kill(sender, SIGSTOP), 0);
  const bool raised = raiseAlarm(broker_);
  ASSERT_EQ(kill(sender, SIGCONT), 0);
  ASSERT_TRUE(raised) << "the broker raised no alarm";
  ASSERT_TRUE(within(kPatience, [&] {
    return timesTold(connectorOutput("FTSend"), kAlarmHeld) > 0;
  })) << connectorOutput("FTSend");
  ASSERT_LT(bytesIn(receivePath()), total_) << "the set was through before the alarm";
  killConnector("FTSend");
  clearAlarm(broker_);
  startConnector("FTSend");
  status = peers_->finish(client);
  expectWholeSet(status, peers_->output("wubxfer-unit"), before, "FTSend");
}

INSTANTIATE_TEST_SUITE_P(Sets, KilledInAUnit,
                         ::testing::Values(SetRoad{"Transactional", true},
                                           SetRoad{"FileByFile", false}),
                         [](const ::testing::TestParamInfo<SetRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
