// A set of many files moved while one connector or the other is killed at
// a random moment and started again: each run ends with every file under
// its final name with its bytes, received once, no temporary left, and the
// requester's answer naming each file once as sent.
#include "file_set.h"

namespace ft_process {
namespace {

constexpr int kRuns = 20;
constexpr int kEarlyRuns = 10;

class KilledInASet : public FileSetConnectors, public ::testing::WithParamInterface<SetRoad> {
 protected:
  pid_t requestSet(const std::string& tag, int waitSeconds) {
    return FileSetConnectors::requestSet(tag, waitSeconds, GetParam().transactional);
  }

  // One request of the whole set, the victim killed once the receive
  // folder holds `point` bytes (or the request ended) and started again.
  void killedRun(int run, const std::string& victim, size_t point) {
    SCOPED_TRACE("run " + std::to_string(run) + ", " + victim + " killed at " +
                 std::to_string(point) + " bytes, draws from " + std::to_string(drawsFrom_));
    const Counts before = startRun();
    const std::string tag = "wubxfer-set" + std::to_string(run);
    const pid_t client = requestSet(tag, 600);
    int status = 0;
    const bool ended = endedBefore(client, point, &status);
    killConnector(victim);
    startConnector(victim);
    if (!ended) status = peers_->finish(client);
    expectWholeSet(status, peers_->output(tag), before, victim);
  }

  // Victims and kill points differ from run to run; the trace names where
  // the draws began, so a failing run can be drawn again.
  const unsigned drawsFrom_ = static_cast<unsigned>(getpid());
  std::mt19937 draws_{drawsFrom_};
};

TEST_P(KilledInASet, EveryFileArrivesOnceWholeAndIsAnsweredAsSent) {
  for (int run = 0; run < kRuns && !HasFailure(); ++run) {
    const std::string victim = draws_() % 2 == 0 ? "FTSend" : "FTReceive";
    killedRun(run, victim, std::uniform_int_distribution<size_t>(0, total_ - 1)(draws_));
  }
}

// The sender killed among the first files, where one the receiver took
// whole may not yet be stored as sent: its restart is answered as
// complete, and the set goes on from the next file.
TEST_P(KilledInASet, ASenderKilledAmongTheFirstFilesGoesOnWithTheNext) {
  for (int run = 0; run < kEarlyRuns && !HasFailure(); ++run)
    killedRun(run, "FTSend", std::uniform_int_distribution<size_t>(1, total_ / 40)(draws_));
}

// The receiver killed in the set and its folder removed, or replaced by an
// empty one, before it starts again: what it had placed or begun is gone
// with the folder. The requester is answered within its wait, and no
// partial file shows under a final name. Removed, the missing folder is the
// failure and nothing is made in its place; replaced, the file begun is
// sent again, and a set placed file by file is answered as sent.
TEST_P(KilledInASet, AReceiveFolderGoneAtTheRestartIsAnsweredAndNoFileIsPartial) {
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    std::filesystem::remove_all(receivePath());
    std::filesystem::create_directories(receivePath());
    const std::string tag = std::string("wubxfer-gone") + (replaced ? "1" : "0");
    const pid_t client = requestSet(tag, 300);
    int status = 0;
    const bool ended = endedBefore(client, total_ / 3, &status);
    killConnector("FTReceive");
    std::filesystem::remove_all(receivePath());
    if (replaced) std::filesystem::create_directories(receivePath());
    startConnector("FTReceive");
    if (!ended) {
      ASSERT_TRUE(peers_->finishWithin(client, std::chrono::seconds(280), status));
    }
    const std::string shown = peers_->output(tag);
    EXPECT_TRUE(WIFEXITED(status)) << shown;
    if (ended) continue;  // the set was through before the kill
    if (replaced) {
      EXPECT_TRUE(GetParam().transactional || WEXITSTATUS(status) == 0) << shown;
      for (int i = 0; i < kSetFiles; ++i) {
        const std::string target = receivePath() + "/" + setFileName(i);
        EXPECT_TRUE(!std::filesystem::exists(target) || holdsBytes(target, contents_[i]));
      }
    } else {
      EXPECT_NE(WEXITSTATUS(status), 0) << shown;
      EXPECT_NE(shown.find("<ReturnCode>WUB_PathNotFound</ReturnCode>"), std::string::npos)
          << shown;
      EXPECT_FALSE(std::filesystem::exists(receivePath()));
    }
    EXPECT_EQ(tool("yixstats", {"-n", "FTReceive", "-w", "2000"}).status, 0)
        << connectorOutput("FTReceive");
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, KilledInASet,
                         ::testing::Values(SetRoad{"Transactional", true},
                                           SetRoad{"FileByFile", false}),
                         [](const ::testing::TestParamInfo<SetRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
