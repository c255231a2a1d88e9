// A set of many files moved while one connector or the other is killed at
// a random moment and started again: each run ends with every file under
// its final name with its bytes, received once, no temporary left, and the
// requester's answer naming each file once as sent.
#include "file_set.h"
#include "restart_passes.h"

namespace ft_process {
namespace {

constexpr int kRuns = 20;
constexpr int kEarlyRuns = 10;
constexpr int kAppendRuns = 3;

std::string roadName(const ::testing::TestParamInfo<SetRoad>& info) { return info.param.name; }

class KilledInASet : public FileSetConnectors, public ::testing::WithParamInterface<SetRoad> {
 protected:
  // wubxfer asking for the whole set, in the road's mode.
  pid_t requestSet(const std::string& tag, int waitSeconds, const std::string& options = "") {
    return FileSetConnectors::requestSet(tag, waitSeconds, GetParam().transactional, options);
  }

  void emptyReceiveFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(receivePath()))
      std::filesystem::remove(entry.path());
  }
  // A count taken of each file of the set, by its name.
  template <typename Count>
  std::vector<int> eachFile(Count count) {
    std::vector<int> counts;
    for (int i = 0; i < kSetFiles; ++i) counts.push_back(count(setFileName(i)));
    return counts;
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

  // The completions of this file the sender took, whatever their status.
  int answered(const std::string& name) {
    std::istringstream log(readAll(folder_ + "/logs/FTSendService.log"));
    int count = 0;
    for (std::string line; std::getline(log, line);)
      if (line.find("Transfer Completed: ") != std::string::npos &&
          line.find(" Filename=" + name + " ") != std::string::npos)
        ++count;
    return count;
  }

  // What a machine stop does to the queue manager's memory: its
  // non-persistent messages are gone at the next start.
  void memoryOfAnEarlierBoot() {
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    ASSERT_FALSE(boot.empty());
    int marked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() != ".mem") continue;
      std::fstream mem(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
      std::string head(4096, '\0');
      mem.read(head.data(), static_cast<std::streamsize>(head.size()));
      const size_t at = head.find(boot);
      if (at == std::string::npos) continue;
      mem.clear();
      mem.seekp(static_cast<std::streamoff>(at));
      mem.put(boot[0] == '0' ? '1' : '0');
      ++marked;
    }
    ASSERT_GT(marked, 0) << "no memory file in " << folder_;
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

// The receiver killed while the files that wait for their set stream in,
// their syncs handed to threads of their own and some still pending: the
// restarted receiver puts what the killed one wrote on the disk before the
// set's placing marks, and the set ends whole.
TEST_P(KilledInASet, AReceiverKilledWithItsFilesSyncsPendingEndsTheSetWhole) {
  for (int run = 0; run < kEarlyRuns && !HasFailure(); ++run)
    killedRun(run, "FTReceive", std::uniform_int_distribution<size_t>(1, total_ / 2)(draws_));
}

// The receiver killed while the set is appended to targets that held bytes
// before, and started again: without OverwriteFiles each target ends with
// what it held and its file's bytes once behind them.
TEST_P(KilledInASet, AReceiverKilledInAnAppendedSetAddsEachFileOnce) {
  for (int run = 0; run < kAppendRuns && !HasFailure(); ++run) {
    const size_t point = std::uniform_int_distribution<size_t>(1, total_ - 1)(draws_);
    SCOPED_TRACE("run " + std::to_string(run) + ", FTReceive killed at " + std::to_string(point) +
                 " bytes, draws from " + std::to_string(drawsFrom_));
    emptyReceiveFolder();
    std::vector<std::string> held;
    size_t heldBytes = 0;
    for (int i = 0; i < kSetFiles; ++i) {
      held.push_back("held by " + setFileName(i) + " before\n");
      std::ofstream(receivePath() + "/" + setFileName(i), std::ios::binary) << held.back();
      heldBytes += held.back().size();
    }
    const std::string tag = "wubxfer-append" + std::to_string(run);
    const pid_t client = requestSet(tag, 600, "<Append>Yes</Append>");
    int status = 0;
    const bool ended = endedBefore(client, heldBytes + point, &status);
    killConnector("FTReceive");
    startConnector("FTReceive");
    if (!ended) status = peers_->finish(client);
    const std::string shown = peers_->output(tag);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << shown << connectorOutput("FTSend") << connectorOutput("FTReceive");
    for (int i = 0; i < kSetFiles; ++i) {
      const std::string name = setFileName(i);
      EXPECT_TRUE(holdsBytes(receivePath() + "/" + name, held[i] + contents_[i]));
      EXPECT_EQ(listedStatus(shown, name), "WUB_Success") << name;
    }
    EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  }
}

// The receiver killed once the sender has taken a first completion of the
// set, while the set's other answers may still be on their way, and started
// again: an answer that went out is not taken again, one that had not goes
// out after the restart, and the set ends whole.
TEST_P(KilledInASet, AReceiverKilledAmongTheSetsAnswersAnswersEachFileOnce) {
  const Counts before = startRun();
  const pid_t client = requestSet("wubxfer-answers", 600);
  int status = 0;
  bool ended = false;
  ASSERT_TRUE(within(kPatience, [&] {
    ended = peers_->finishWithin(client, std::chrono::milliseconds(0), status);
    for (int i = 0; i < kSetFiles && !ended; ++i)
      if (takenCompletions(setFileName(i)) > before.taken[i]) return true;
    return ended;
  }));
  killConnector("FTReceive");
  startConnector("FTReceive");
  if (!ended) status = peers_->finish(client);
  expectWholeSet(status, peers_->output("wubxfer-answers"), before, "FTReceive");
}

// A machine stop in the set: both connectors and the requester end at
// once, and the queue manager's memory is then of an earlier boot, so the
// messages in flight that were not persistent are gone, datagrams and
// completions alike; persistent ones come again, also those of files
// placed already. The restarted sender, hearing nothing for a while, asks
// the receiver again about every file it has no completion of: each
// arrives whole, none fails as a file that exists, and the sender takes a
// completion of each long before the request would expire. A set placed
// as one arrives so too, or, where the stop lost a file the sender had
// sent, fails as one: the receiver refuses the sender's restart naming the
// lost file, and no file of the set shows under its name.
class StoppedMachine : public KilledInASet {
 protected:
  // Holds the connector where it stands: it takes nothing more until it is
  // killed.
  void freeze(const std::string& name) {
    ASSERT_EQ(kill(running_[name == "FTSend" ? 0 : 1], SIGSTOP), 0);
  }
  // The receiver refused the sender's restart of a set placed as one, and
  // what the set had written is gone, its temporaries too.
  bool setRefused(int refusedBefore) {
    return GetParam().transactional &&
           logged("FTReceiveService", "Status=WUB_RestartValidationError") > refusedBefore &&
           std::filesystem::is_empty(receivePath());
  }
};

TEST_P(StoppedMachine, EveryFileOfTheSetIsAnsweredWholeAfterTheRestart) {
  // The quiet the sender waits for before it asks is one dispatch round.
  setenv("WUB_DISPATCHINTERVAL", "5", 1);
  int run = 0;
  for (const bool persistent : {false, true}) {
    for (const size_t point : {total_ / 3, 2 * total_ / 3}) {
      SCOPED_TRACE(std::string(persistent ? "persistent" : "not persistent") + ", stopped at " +
                   std::to_string(point) + " bytes");
      emptyReceiveFolder();
      const std::vector<int> taken =
          eachFile([&](const std::string& name) { return takenCompletions(name); });
      const std::vector<int> answers =
          eachFile([&](const std::string& name) { return answered(name); });
      const int refused = logged("FTSendService", "Status=WUB_OutputFileExists");
      const int restartsRefused = logged("FTReceiveService", "Status=WUB_RestartValidationError");
      const int succeeded = logged("FTSendService", "Status=WUB_Success");
      const pid_t client = requestSet("wubxfer-stop" + std::to_string(run++), 600,
                                      persistent ? "<PersistMessages>Yes</PersistMessages>" : "");
      int status = 0;
      if (endedBefore(client, point, &status)) continue;  // through before the stop
      ASSERT_EQ(kill(client, SIGKILL), 0);
      EXPECT_TRUE(vela_test::killedBy(peers_->finish(client), SIGKILL));
      killConnector("FTSend");
      killConnector("FTReceive");
      memoryOfAnEarlierBoot();
      startBoth();
      const auto everyFileAnswered = [&] {
        for (int i = 0; i < kSetFiles; ++i)
          if (answered(setFileName(i)) == answers[i]) return false;
        return true;
      };
      bool failedAsOne = false;
      EXPECT_TRUE(within(
          kPatience,
          [&] { return everyFileAnswered() || (failedAsOne = setRefused(restartsRefused)); }))
          << connectorOutput("FTSend") << connectorOutput("FTReceive");
      if (failedAsOne) {
        // Only messages that were not persistent are lost.
        EXPECT_FALSE(persistent);
        EXPECT_EQ(logged("FTSendService", "Status=WUB_Success"), succeeded);
        continue;
      }
      for (int i = 0; i < kSetFiles; ++i) {
        EXPECT_TRUE(holdsBytes(receivePath() + "/" + setFileName(i), contents_[i]));
        EXPECT_GT(takenCompletions(setFileName(i)), taken[i]) << setFileName(i);
      }
      EXPECT_EQ(logged("FTSendService", "Status=WUB_OutputFileExists"), refused);
      EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
      if (HasFailure()) return;
    }
  }
}

// A set placed as one, whose answers all go at its end.
class StoppedMachineInASet : public StoppedMachine {};

// The machine stops once the receiver has placed the whole set, while its
// answers are on their way to a sender that can no longer take them: the
// answers go with the queue manager's memory, the set's records went with
// its end. The restarted sender's question about the set finds its files
// placed by this transfer, and every file is answered as sent, none
// refused, none sent again.
TEST_P(StoppedMachineInASet, ASetPlacedBeforeTheStopWhoseAnswersWereLostIsAnsweredWhole) {
  setenv("WUB_DISPATCHINTERVAL", "5", 1);
  // The sender may take the answers before it stops: such a try shows
  // nothing and the next one goes.
  constexpr int kTries = 5;
  bool answersLost = false;
  for (int run = 0; run < kTries && !answersLost && !HasFailure(); ++run) {
    SCOPED_TRACE("try " + std::to_string(run));
    emptyReceiveFolder();
    const std::vector<int> taken =
        eachFile([&](const std::string& name) { return takenCompletions(name); });
    const int received = logged("FTReceiveService", "Transfer Received: Status=WUB_Success");
    const int refused = logged("FTSendService", "Status=WUB_OutputFileExists");
    const pid_t client = requestSet("wubxfer-placed" + std::to_string(run), 600);
    int status = 0;
    if (endedBefore(client, total_, &status)) continue;
    // Every byte is in: the sender hears nothing more, the receiver places
    // the set and answers into the sender's queue.
    freeze("FTSend");
    ASSERT_TRUE(within(kPatience, [&] {
      return logged("FTReceiveService", "Transfer Received: Status=WUB_Success") >=
                 received + kSetFiles &&
             temporaries(receivePath()).empty();
    })) << connectorOutput("FTReceive");
    ASSERT_EQ(kill(client, SIGKILL), 0);
    EXPECT_TRUE(vela_test::killedBy(peers_->finish(client), SIGKILL));
    killConnector("FTSend");
    killConnector("FTReceive");
    for (int i = 0; i < kSetFiles; ++i) answersLost |= takenCompletions(setFileName(i)) == taken[i];
    memoryOfAnEarlierBoot();
    startBoth();
    EXPECT_TRUE(within(kPatience,
                       [&] {
                         for (int i = 0; i < kSetFiles; ++i)
                           if (takenCompletions(setFileName(i)) == taken[i]) return false;
                         return true;
                       }))
        << connectorOutput("FTSend") << connectorOutput("FTReceive");
    for (int i = 0; i < kSetFiles; ++i) {
      EXPECT_TRUE(holdsBytes(receivePath() + "/" + setFileName(i), contents_[i]));
      EXPECT_EQ(takenCompletions(setFileName(i)), taken[i] + 1) << setFileName(i);
    }
    EXPECT_EQ(logged("FTSendService", "Status=WUB_OutputFileExists"), refused);
    EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  }
  EXPECT_TRUE(answersLost) << "in every try the sender took the set's answers before it stopped";
}

INSTANTIATE_TEST_SUITE_P(Sets, StoppedMachineInASet,
                         ::testing::Values(SetRoad{"Transactional", true}), roadName);

INSTANTIATE_TEST_SUITE_P(Sets, StoppedMachine,
                         ::testing::Values(SetRoad{"Transactional", true},
                                           SetRoad{"FileByFile", false}),
                         roadName);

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

// Connectors that tell what their restart passes find.
class KilledThrice : public RestartPasses<KilledInASet> {};

// The receiver killed three times in one request and started again each
// time: once the set ends whole, nothing of it is left for a restart, whose
// pass finds no set to take up again.
TEST_P(KilledThrice, AReceiverKilledThriceLeavesNoSetBehind) {
  for (int run = 0; run < kEarlyRuns && !HasFailure(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", draws from " + std::to_string(drawsFrom_));
    const Counts before = startRun();
    const std::string tag = "wubxfer-thrice" + std::to_string(run);
    const pid_t client = requestSet(tag, 600);
    int status = 0;
    bool ended = false;
    std::vector<size_t> points;
    for (int draw = 0; draw < 3; ++draw)
      points.push_back(std::uniform_int_distribution<size_t>(1, total_ - 1)(draws_));
    std::sort(points.begin(), points.end());
    for (size_t k = 0; k < points.size() && !ended; ++k) {
      ended = endedBefore(client, points[k], &status);
      killConnector("FTReceive");
      startConnector("FTReceive");
    }
    if (!ended) status = peers_->finish(client);
    expectWholeSet(status, peers_->output(tag), before, "FTReceive", 3);
    const std::string output = restarted("FTReceive");
    EXPECT_EQ(timesIn(output, "Restarting Transaction,"), 0) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, KilledThrice,
                         ::testing::Values(SetRoad{"Transactional", true},
                                           SetRoad{"FileByFile", false}),
                         roadName);

INSTANTIATE_TEST_SUITE_P(Sets, KilledInASet,
                         ::testing::Values(SetRoad{"Transactional", true},
                                           SetRoad{"FileByFile", false}),
                         roadName);

}  // namespace
}  // namespace ft_process
