// A set placed as one of some hundreds of files, one connector killed
// once a first 64 of the set's answers are through and before the last,
// then started again: every file arrives whole, its completion is taken
// once, and the requester's one answer names each file once as sent. What
// one unit of the receiver's answers commits (one answer, or a few dozen
// together) is either through or answered again after the restart.
#include "file_set.h"

namespace ft_process {
namespace {

// Answers through before the kill, and the set: three times as many and a
// few more.
constexpr int kFirstAnswers = 64;
constexpr int kUnitsFiles = 3 * kFirstAnswers + 8;
// Runs until a kill falls inside the answers; each that does not is still
// checked whole.
constexpr int kTries = 6;

size_t smallFileSize(int i) { return 100 + (i * 131) % 1900; }

class KilledBetweenAnswerUnits : public FileSetConnectors,
                                 public ::testing::WithParamInterface<const char*> {
 protected:
  KilledBetweenAnswerUnits() : FileSetConnectors(smallFileSize, kUnitsFiles) {}

  // Files of any name logged so by the victim: the receiver logs a set's
  // file received as it answers it, the sender each completion it takes.
  int answersSeen(const std::string& victim) {
    return victim == "FTReceive"
               ? logged("FTReceiveService", "Transfer Received: Status=WUB_Success Filename=")
               : logged("FTSendService", "Transfer Completed: Status=WUB_Success Filename=");
  }
};

TEST_P(KilledBetweenAnswerUnits, EveryFileIsAnsweredOnceAndNothingIsLost) {
  const std::string victim = GetParam();
  bool landed = false;
  for (int run = 0; run < kTries && !landed && !HasFailure(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Counts before = startRun();
    const int seenBefore = answersSeen(victim);
    const std::string tag = "wubxfer-units" + std::to_string(run);
    const pid_t client = requestSet(tag, 600, true);
    int status = 0;
    bool ended = false;
    int seen = 0;
    ASSERT_TRUE(within(kPatience, [&] {
      ended = peers_->finishWithin(client, std::chrono::milliseconds(0), status);
      seen = answersSeen(victim) - seenBefore;
      return ended || seen >= kFirstAnswers;
    }));
    landed = !ended && seen < kUnitsFiles;
    killConnector(victim);
    startConnector(victim);
    if (!ended) status = peers_->finish(client);
    expectWholeSet(status, peers_->output(tag), before, victim);
  }
  EXPECT_TRUE(landed) << "no kill fell between the first answers and the last";
}

INSTANTIATE_TEST_SUITE_P(Victims, KilledBetweenAnswerUnits,
                         ::testing::Values("FTReceive", "FTSend"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace ft_process
