// A set of some hundreds of small files, one datagram each, the receiver
// killed while its importer takes the set's files one after another and
// started again, over the broker and over one queue manager: every file
// arrives whole, is received once (the restarted receiver may say once
// more what it did again), and the requester's one answer names each file
// once as sent. Whatever units the importer takes its messages in, a kill
// inside one gives each of them back, and nothing is placed or answered
// twice.
#include "file_set.h"

namespace ft_process {
namespace {

constexpr int kTakesFiles = 240;
// Runs of each road; every run is checked whole, and one at least must
// fall while files are still coming.
constexpr int kRuns = 3;

// One datagram each.
size_t takenFileSize(int i) { return 300 + (i * 89) % 3700; }

struct TakesRoad {
  const char* name;
  bool overBroker;
  bool transactional;
};

void PrintTo(const TakesRoad& road, std::ostream* os) { *os << road.name; }

class KilledAmidTheTakes : public FileSetConnectors,
                           public ::testing::WithParamInterface<TakesRoad> {
 protected:
  KilledAmidTheTakes() : FileSetConnectors(takenFileSize, kTakesFiles) {
    overBroker_ = GetParam().overBroker;
  }
};

TEST_P(KilledAmidTheTakes, AReceiverKilledAmidItsTakesReceivesAndAnswersEveryFileOnce) {
  std::mt19937 draws(static_cast<unsigned>(getpid()));
  bool landed = false;
  for (int run = 0; run < kRuns && !HasFailure(); ++run) {
    const size_t point = std::uniform_int_distribution<size_t>(total_ / 8, total_ / 2)(draws);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed at " + std::to_string(point) + " bytes");
    const Counts before = startRun();
    const std::string tag = "wubxfer-takes" + std::to_string(run);
    const pid_t client = requestSet(tag, 600, GetParam().transactional);
    int status = 0;
    const bool ended = endedBefore(client, point, &status);
    const size_t atKill = bytesIn(receivePath());
    killConnector("FTReceive");
    landed = landed || (!ended && atKill < total_);
    startConnector("FTReceive");
    if (!ended) status = peers_->finish(client);
    expectWholeSet(status, peers_->output(tag), before, "FTReceive");
  }
  EXPECT_TRUE(landed) << "no kill fell while the set's files were still coming";
}

INSTANTIATE_TEST_SUITE_P(Roads, KilledAmidTheTakes,
                         ::testing::Values(TakesRoad{"OverTheBroker", true, true},
                                           TakesRoad{"FileByFileOverTheBroker", true, false},
                                           TakesRoad{"OnOneQueueManager", false, true},
                                           TakesRoad{"FileByFileOnOneQueueManager", false, false}),
                         [](const ::testing::TestParamInfo<TakesRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
