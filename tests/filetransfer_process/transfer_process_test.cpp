// Files moved between two real connectors: a request of three files
// arrives byte for byte, over the queue manager and over the broker, and a
// receiving or sending connector killed in the middle of a large file
// takes the transfer up again after its restart without a partial file
// ever showing under the target name; a requester told of success finds
// the file even while the receiver stands still after its answer.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "empty_message.h"
#include "pyl/pyl.h"
#include "shared/shared_state.h"
#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct FileCase {
  const char* name;
  size_t size;
  bool text;
};

const FileCase kThreeFiles[] = {
    {"notes.txt", 20000, true},
    {"empty.bin", 0, false},
    {"image.bin", 3 * 1024 * 1024 + 17, false},
};

// The same request in each mode in which the dispatcher hands events to
// the plug-in, and over the broker.
struct TransferRoad {
  const char* name;
  const char* opMode;
  bool overBroker;
};

// Names the case in test listings (the default shows its raw bytes).
void PrintTo(const TransferRoad& road, std::ostream* os) { *os << road.name; }

class TransferModes : public TransferConnectors,
                      public ::testing::WithParamInterface<TransferRoad> {
 protected:
  TransferModes() {
    opMode_ = GetParam().opMode;
    overBroker_ = GetParam().overBroker;
  }
};

TEST_P(TransferModes, ThreeFilesArriveByteIdentical) {
  unsigned pattern = 1;
  for (const FileCase& file : kThreeFiles)
    putFile(file.name, makeContents(file.size, pattern++, file.text));
  startBoth();
  const yix_test::ToolRun run = transfer("*");
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_NE(run.out.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos) << run.out;
  for (const FileCase& file : kThreeFiles) {
    EXPECT_TRUE(sameFile(receivePath() + "/" + file.name, sendPath() + "/" + file.name))
        << file.name;
    EXPECT_NE(run.out.find(file.name), std::string::npos) << file.name << " not in the results";
  }
  // Nothing but the three files is left in the receiving folder.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(receivePath()))
    ++entries;
  EXPECT_EQ(entries, std::size(kThreeFiles));
  if (overBroker_) {
    // The files went through the broker's queue of the receiving service. A
    // loaded broker can leave a queue out of one listing: look again.
    const std::string receiving = "QFTRECV@" + qmgr_;
    std::vector<std::string> queues;
    EXPECT_TRUE(within(std::chrono::seconds(30),
                       [&] {
                         queues =
                             rabbitmq_test::listQueues(rabbitmq_test::BrokerServer::shared().dir);
                         return std::find(queues.begin(), queues.end(), receiving) != queues.end();
                       }))
        << receiving << " is not among the broker's " << queues.size() << " queues";
    // The work queues stayed on the connectors' own queue manager.
    for (const std::string& queue : queues)
      EXPECT_FALSE(queue.find("WQ") != std::string::npos && queue.find(qmgr_) != std::string::npos)
          << queue << " is on the broker";
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/QW" + qmgr_ + ".qmgr"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TransferModes,
    ::testing::Values(TransferRoad{"Synchronous", "Synchronous", false},
                      TransferRoad{"Asynchronous", "Asynchronous", false},
                      TransferRoad{"SynchronousOverTheBroker", "Synchronous", true},
                      TransferRoad{"AsynchronousOverTheBroker", "Asynchronous", true}),
    [](const ::testing::TestParamInfo<TransferRoad>& info) {
      return std::string(info.param.name);
    });

// A pause of the receiving dispatcher suspends its plug-in; the transfer
// waits and goes on when the dispatcher continues.
TEST_F(TransferConnectors, APausedReceiverTakesTheTransferUpWhenItContinues) {
  const std::string contents = makeContents(50000, 3, true);
  putFile("paused.txt", contents);
  startBoth();
  const yix_test::ToolRun paused =
      tool("yixctrl", {"-n", "FTReceive", "-r", "FTRD", "-a", "Pause"});
  ASSERT_EQ(paused.status, 0) << paused.out << paused.err;
  const pid_t client = peers_->start("paused-wubxfer", transferCommand("paused.txt", 300));
  ASSERT_TRUE(within(kPatience, [&] {
    return peers_->output("paused-wubxfer").find("Data Submitted") != std::string::npos;
  }));
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/paused.txt"));
  const yix_test::ToolRun resumed =
      tool("yixctrl", {"-n", "FTReceive", "-r", "FTRD", "-a", "Continue"});
  ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
  const int status = peers_->finish(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << peers_->output("paused-wubxfer") << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/paused.txt", sendPath() + "/paused.txt"));
}

// The requester hears of success only once the file stands under its
// name. The receiver logs the file just before its completion response and
// is stopped then, so that what follows the answer does not run: mostly
// the answer is out and the requester, done, must find the file (the stop
// may also fall before the answer; the requester then ends after it).
TEST_F(TransferConnectors, ARequesterToldOfSuccessFindsTheFileWhileTheReceiverStandsStill) {
  const std::string contents = makeContents(2 * 1024 * 1024, 13, false);
  putFile("stopped.bin", contents);
  startBoth();
  const pid_t client = peers_->start("wubxfer-stopped", transferCommand("stopped.bin", 300));
  ASSERT_TRUE(within(kPatience, [&] { return completedFiles("stopped.bin") == 1; }));
  ASSERT_EQ(kill(running_[1], SIGSTOP), 0);
  if (peers_->waitForOutput(client, "wubxfer-stopped", "<ReturnCode>WUB_Success</ReturnCode>",
                            std::chrono::seconds(10))) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/stopped.bin", contents)) << "receiver stopped";
  }
  ASSERT_EQ(kill(running_[1], SIGCONT), 0);
  const int status = peers_->finish(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("wubxfer-stopped");
  EXPECT_TRUE(holdsBytes(receivePath() + "/stopped.bin", contents));
}

// A response on the sender's reply queue that names no transaction of its
// (a late second answer) is jettisoned to the exception service; the
// client goes on and the next transfer completes.
TEST_F(TransferConnectors, AStrayResponseIsJettisonedAndTheSenderGoesOn) {
  const std::string contents = makeContents(30000, 5, true);
  putFile("after.txt", contents);
  startBoth();
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "ClientGroup1");
  HPYL hpyl = 0;
  ASSERT_TRUE(pylClientInitialize(&def, &hpyl));
  PYLSTORQUEUEDEF queue{};
  queue.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  queue.Version = 2;
  queue.Options = PYLSQOPT_OUTPUT;
  std::snprintf(queue.QueueName, sizeof queue.QueueName, "QFTSENDREPLY");
  HSTOREQ reply = 0;
  ASSERT_TRUE(pylOpenStorageQueue(hpyl, &queue, &reply));
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  std::string data = "stray";
  PYLMSG_3 stray = emptyMessage();
  stray.MsgLen = static_cast<int32_t>(data.size());
  stray.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
  ASSERT_TRUE(pylPutToStorageQueue(hpyl, reply, &stray, nullptr, &sync, nullptr));
  ASSERT_TRUE(pylCommit(hpyl, &sync));
  pylCloseStorageQueue(hpyl, &reply);
  pylTerminate(&hpyl);
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find("because the TID or the transaction was invalid") !=
           std::string::npos;
  })) << connectorOutput("FTSend");
  const pid_t client = peers_->start("wubxfer-after", transferCommand("after.txt", 300));
  const int status = peers_->finish(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << peers_->output("wubxfer-after") << connectorOutput("FTSend");
  EXPECT_EQ(connectorOutput("FTSend").find("could not do so"), std::string::npos)
      << connectorOutput("FTSend");
  EXPECT_TRUE(sameFile(receivePath() + "/after.txt", sendPath() + "/after.txt"));
}

// A set of three whose second target exists (transfers are transactional
// unless a request says otherwise): the set fails and leaves only what
// existed; neither the requester's results nor either connector's transfer
// log names a file of it a success.
TEST_F(TransferConnectors, NoFileOfAFailedSetIsNamedASuccess) {
  unsigned pattern = 31;
  for (const char* name : {"a_set.txt", "b_set.txt", "c_set.txt"})
    putFile(name, makeContents(30000, pattern++, true));
  std::ofstream(receivePath() + "/b_set.txt") << "existed before";
  startBoth();
  const yix_test::ToolRun run = transfer("*_set.txt");
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("<ReturnCode>WUB_OutputFileExists</ReturnCode>"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("WUB_Success"), std::string::npos) << run.out;
  for (const char* name : {"a_set.txt", "c_set.txt"}) {
    EXPECT_FALSE(std::filesystem::exists(receivePath() + "/" + name)) << name;
    EXPECT_EQ(completedFiles(name), 0) << name;
    EXPECT_EQ(takenCompletions(name), 0) << name;
  }
  EXPECT_EQ(readAll(receivePath() + "/b_set.txt"), "existed before");
}

// The file list's checkpoint (16 bytes and 1,084 per file) outgrows the
// work queue's first receive area from eight files on; three hundred keep
// the suite's time.
// Each file arrives no more open than its source was when it was opened,
// the receiver's umask narrowing it further: the sender announces the
// permission bits of the file it opened.
TEST_F(TransferConnectors, EachFileArrivesWithItsSourcesPermissionBits) {
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t modes[] = {0400, 0600, 0640, 0604};
  for (const mode_t mode : modes) {
    const std::string name = "mode" + std::to_string(mode) + ".bin";
    putFile(name, makeContents(4096, static_cast<int>(mode), false));
    ASSERT_EQ(chmod((sendPath() + "/" + name).c_str(), mode), 0);
  }
  startBoth();
  const yix_test::ToolRun run = transfer("mode*.bin");
  ASSERT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  for (const mode_t mode : modes) {
    const std::string name = "mode" + std::to_string(mode) + ".bin";
    struct stat arrived {};
    ASSERT_EQ(stat((receivePath() + "/" + name).c_str(), &arrived), 0) << name;
    EXPECT_EQ(arrived.st_mode & 0777, mode & ~mask & 0777) << name;
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
  }
}

TEST_F(TransferConnectors, ManySmallFilesAndALargerOneArriveEachOnce) {
  constexpr int kSmallFiles = 300;
  for (int i = 0; i < kSmallFiles; ++i)
    putFile("s" + std::to_string(i) + ".txt", makeContents(1 + i % 300, i, true));
  putFile("big.bin", makeContents(3 * 1024 * 1024, 99, false));
  startBoth();
  const yix_test::ToolRun run = transfer("*", 900);
  ASSERT_EQ(run.status, 0) << connectorOutput("FTSend") << connectorOutput("FTReceive");
  size_t identical = 0, single = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sendPath())) {
    const std::string name = entry.path().filename().string();
    if (sameFile(receivePath() + "/" + name, entry.path().string())) ++identical;
    if (listedOnce(run.out, name)) ++single;
  }
  EXPECT_EQ(identical, kSmallFiles + 1u);
  EXPECT_EQ(single, kSmallFiles + 1u);
}

// What a file of a request costs the queue manager, as the bench counts it
// (the counters of its .sync file): over one queue manager a file of a
// transactional set that is not its last costs no durable commit of its
// own. Its records wait for none: the last file's durable commits carry
// them to the disk. So go the sender's request and datagram with their
// commits and the transaction it creates for the datagram, which a
// machine stop leaves unsent, as a kill after an earlier file would (the
// restart sends them again); the sender's record of a response's arrival, and
// the commit that takes the response while more answers of the request
// are to come (the take of the last one follows), its checkpoint of a file
// sent, which the next file's request or a response's take follows, and,
// for a file of a set that goes on, the receiver's takes of its request and
// of its last datagram with the records that count it: nothing of such a
// file leaves the receiver before the set's end stores its placing marks in
// a durable unit; then its answer, which the answer that ends the set
// follows. Over the broker those takes wait for the disk, with the answers,
// which go a few dozen to a unit: commits on the queue manager of the work
// queues, the records there on a connection of their own, whose commit
// comes before the broker's lets the message go. Persistent messages change none of it: their puts
// too leave their flush to the commit that ends their unit. Flushes, which commits may share, are
// no more. Commits of either kind a file, of both connectors, are bounded too: the receiver takes a
// set file's last datagram in the unit that stores the records counting the file, and completes the
// set's files together at its end, a few dozen to a unit. The difference of two requests leaves out
// what a request costs whatever its size.
struct CostRoad {
  const char* name;
  bool overBroker;
  // The request's options (as XML text); none for wubxfer's own request.
  const char* options;
  uint64_t commitsAFile;
  // Both connectors' puts and commits of units a file, on the queue
  // manager of the work queues. A file's request and its datagram go in
  // one unit of the sender; a datagram's transaction leaves the work
  // queue with the unit that sends it and with the unit that takes it,
  // except over the broker, where those units' records are committed
  // before their messages.
  double mostPutsAFile;
  double mostUnitsAFile;
  // The receiving dispatcher's mode. Asynchronous, its importer stores
  // each message and commits as it arrives, in the unit that takes it; the
  // plug-in's records and the COMPLETE it stores follow as the plug-in asks,
  // so that a file costs no durable commit there either.
  const char* receiverOpMode = "Synchronous";
};

void PrintTo(const CostRoad& road, std::ostream* os) { *os << road.name; }

class RequestCosts : public TransferConnectors, public ::testing::WithParamInterface<CostRoad> {
 protected:
  RequestCosts() {
    overBroker_ = GetParam().overBroker;
    receiverOpMode_ = GetParam().receiverOpMode;
  }
};

TEST_P(RequestCosts, EachFileOfARequestCostsItsDurableCommits) {
  constexpr int kFewer = 5;
  constexpr int kMore = 15;
  for (int i = 0; i < kMore; ++i) {
    if (i < kFewer) putFile("f" + std::to_string(i) + ".bin", makeContents(4096, i, false));
    putFile("m" + std::to_string(i) + ".bin", makeContents(4096, 100 + i, false));
  }
  putFile("w.bin", makeContents(4096, 99, false));
  startBoth();
  const std::string workQueues = GetParam().overBroker ? "QW" + qmgr_ : qmgr_;
  const mqs::SharedState counts(folder_ + "/" + workQueues + ".sync");
  struct Cost {
    uint64_t commits;
    uint64_t flushes;
    mqs::SharedState::Traffic traffic;
  };
  const auto costOf = [&](const std::string& pattern) {
    const uint64_t commits = counts.durableCommits();
    const uint64_t flushes = counts.flushes();
    const mqs::SharedState::Traffic traffic = counts.traffic();
    const std::string options = GetParam().options;
    const yix_test::ToolRun run = options.empty()
                                      ? transfer(pattern)
                                      : runTool(folder_, documentCommand(pattern, 300, options));
    EXPECT_EQ(run.status, 0) << pattern << connectorOutput("FTSend")
                             << connectorOutput("FTReceive");
    const mqs::SharedState::Traffic after = counts.traffic();
    return Cost{
        counts.durableCommits() - commits,
        counts.flushes() - flushes,
        {after.puts - traffic.puts, after.gets - traffic.gets, after.commits - traffic.commits}};
  };
  costOf("w.bin");  // the first request also sets up what later ones find
  const Cost fewer = costOf("f*.bin");
  const Cost more = costOf("m*.bin");
  EXPECT_EQ(more.commits - fewer.commits, GetParam().commitsAFile * (kMore - kFewer));
  EXPECT_LE(more.flushes, more.commits);
  // Both connectors' puts, gets and commits: a record rewritten unchanged
  // or a unit that could have gone with another shows here.
  const auto aFile = [&](uint64_t later, uint64_t earlier) {
    return static_cast<double>(later - earlier) / (kMore - kFewer);
  };
  const double puts = aFile(more.traffic.puts, fewer.traffic.puts);
  const double gets = aFile(more.traffic.gets, fewer.traffic.gets);
  const double units = aFile(more.traffic.commits, fewer.traffic.commits);
  std::printf("a file: %.1f puts, %.1f gets, %.1f commits\n", puts, gets, units);
  EXPECT_LE(puts, GetParam().mostPutsAFile);
  EXPECT_LE(units, GetParam().mostUnitsAFile);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RequestCosts,
    ::testing::Values(CostRoad{"OnOneQueueManager", false, "", 0, 21, 7},
                      CostRoad{"PersistentMessages", false,
                               "<PersistMessages>Yes</PersistMessages>", 0, 21, 7},
                      CostRoad{"OverTheBroker", true, "", 4, 21, 10},
                      CostRoad{"ReceiverAsynchronous", false, "", 0, 26, 15, "Asynchronous"}),
    [](const ::testing::TestParamInfo<CostRoad>& info) { return std::string(info.param.name); });

// Polls the receiving folder while a transfer runs: the target name must
// only ever hold the whole file.
class TargetWatcher {
 public:
  TargetWatcher(std::string target, const std::string* expected)
      : target_(std::move(target)), expected_(expected), thread_([this] { watch(); }) {}
  ~TargetWatcher() {
    done_ = true;
    thread_.join();
  }
  bool sawPartial() const { return partial_; }

 private:
  void watch() {
    while (!done_) {
      std::error_code error;
      const auto size = std::filesystem::file_size(target_, error);
      if (!error && size != expected_->size()) partial_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::string target_;
  const std::string* expected_;
  std::atomic<bool> done_{false};
  std::atomic<bool> partial_{false};
  std::thread thread_;
};

constexpr int kKillRuns = 5;

// A random point inside the large file, at which a kill falls.
size_t killPoint(std::mt19937& random) {
  return std::uniform_int_distribution<size_t>(1, kLargeFile - 1)(random);
}

// The sender's runs begin with a kill at the file's start, soon after the
// connector started (a restart in that same second once repeated its
// transaction ids), and one near its end, when the sender has sent all and
// the receiver answers the restart with the completion right behind; the
// others fall anywhere.
size_t senderKillPoint(int run, std::mt19937& random) {
  if (run == 0) return std::uniform_int_distribution<size_t>(1, kLargeFile / 50)(random);
  if (run == 1)
    return std::uniform_int_distribution<size_t>(kLargeFile - kLargeFile / 30,
                                                 kLargeFile - 1)(random);
  return killPoint(random);
}

// How the requester sends the large file to connectors of which one is
// killed in it: the checkpoint interval (0: the command line's default) and
// the order of the datagrams. Out of order, the receiver keeps the early
// ones and replays them once the last is in, so a kill falls between the
// replay of a kept datagram and the checkpoint that names it written.
struct KillRoad {
  const char* name;
  int checkpointInterval;
  bool outOfOrder;
  bool overBroker = false;
  int runs = kKillRuns;
  // WUB_USEREQUESTTID: the datagrams go on the file's own transaction,
  // whose request is committed on its own before them.
  bool onRequestTID = false;
};

void PrintTo(const KillRoad& road, std::ostream* os) { *os << road.name; }

std::string roadName(const ::testing::TestParamInfo<KillRoad>& info) { return info.param.name; }

class KilledConnectors : public TransferConnectors, public ::testing::WithParamInterface<KillRoad> {
 protected:
  // The connectors take the environment of the test when they start.
  KilledConnectors() {
    overBroker_ = GetParam().overBroker;
    if (GetParam().onRequestTID) setenv("WUB_USEREQUESTTID", "Y", 1);
  }
  ~KilledConnectors() override { unsetenv("WUB_USEREQUESTTID"); }
  std::vector<std::string> command(const std::string& pattern, int waitSeconds) {
    const KillRoad& road = GetParam();
    if (road.checkpointInterval == 0) return transferCommand(pattern, waitSeconds);
    return documentCommand(
        pattern, waitSeconds,
        "<CheckpointInterval>" + std::to_string(road.checkpointInterval) + "</CheckpointInterval>",
        road.outOfOrder ? "<RandomDatagramSequencing>Yes</RandomDatagramSequencing>" : "");
  }
};

TEST_P(KilledConnectors, ReceiverKilledInALargeFileCompletesItFromItsCheckpoint) {
  const std::string contents = makeContents(kLargeFile, 7, false);
  putFile("large.bin", contents);
  std::mt19937 random(static_cast<unsigned>(getpid()));
  startConnector("FTSend");
  // Each run kills the receiver its previous run restarted: a stop between
  // runs would only wait for the connector's threads.
  startConnector("FTReceive");
  for (int run = 0; run < GetParam().runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::filesystem::remove(receivePath() + "/large.bin");
    TargetWatcher watcher(receivePath() + "/large.bin", &contents);
    const pid_t client = peers_->start("wubxfer" + std::to_string(run), command("large.bin", 600));
    const size_t point = killPoint(random);
    within(kPatience, [&] { return largestFile(receivePath()) >= point; });
    killConnector("FTReceive");
    startConnector("FTReceive");
    const int status = peers_->finish(client);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << peers_->output("wubxfer" + std::to_string(run)) << connectorOutput("FTReceive");
    EXPECT_TRUE(listedOnce(peers_->output("wubxfer" + std::to_string(run)), "large.bin"))
        << peers_->output("wubxfer" + std::to_string(run));
    EXPECT_TRUE(holdsBytes(receivePath() + "/large.bin", contents));
    EXPECT_FALSE(watcher.sawPartial());
    EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  }
}

TEST_P(KilledConnectors, SenderKilledInALargeFileCompletesTheTransferAfterItsRestart) {
  const std::string contents = makeContents(kLargeFile, 11, false);
  putFile("large.bin", contents);
  std::mt19937 random(static_cast<unsigned>(getpid()) + 1);
  startConnector("FTReceive");
  // As above, each run kills the sender its previous run restarted.
  startConnector("FTSend");
  for (int run = 0; run < GetParam().runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::filesystem::remove(receivePath() + "/large.bin");
    TargetWatcher watcher(receivePath() + "/large.bin", &contents);
    const std::string tag = "wubxfer-send" + std::to_string(run);
    const pid_t client = peers_->start(tag, command("large.bin", 600));
    const size_t point = senderKillPoint(run, random);
    within(kPatience, [&] { return largestFile(receivePath()) >= point; });
    killConnector("FTSend");
    startConnector("FTSend");
    const int status = peers_->finish(client);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << peers_->output(tag) << connectorOutput("FTSend");
    // The one results message the requester waited for.
    const std::string shown = peers_->output(tag);
    EXPECT_EQ(shown.find("Response:"), shown.rfind("Response:")) << shown;
    EXPECT_TRUE(listedOnce(shown, "large.bin")) << shown;
    EXPECT_TRUE(holdsBytes(receivePath() + "/large.bin", contents));
    EXPECT_FALSE(watcher.sawPartial());
    // Written once: the receiver completed the one file of each run once.
    EXPECT_EQ(completedFiles("large.bin"), run + 1) << connectorOutput("FTReceive");
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, KilledConnectors,
                         ::testing::Values(KillRoad{"InOrder", 0, false},
                                           KillRoad{"OutOfOrderCheckpointEach", 1, true},
                                           KillRoad{"OutOfOrderCheckpointEvery5", 5, true},
                                           KillRoad{"OverTheBroker", 5, true, true, 3}),
                         roadName);

// Datagrams on the file's own transaction (WUB_USEREQUESTTID): the restarted
// sender sends the file's rest on the transaction its restart answer came
// on, and still takes the completion that follows.
INSTANTIATE_TEST_SUITE_P(OnTheRequestsTransaction, KilledConnectors,
                         ::testing::Values(KillRoad{"InOrder", 0, false, false, kKillRuns, true}),
                         roadName);

// The sending yix killed once it has taken the completion of the first
// file of three and is at the second's, while the receiver is held before
// the third: started again, it takes the request up from what it stored,
// passes over the completed file, matches the other files' completions to
// the requests it sent before the kill, and the requester gets one answer.
// The request is not transactional: a file of a transactional set is
// answered only at the set's end.
TEST_F(TransferConnectors, SenderKilledBetweenCompletionsPassesOverTheCompletedFile) {
  const FileCase files[] = {{"a_first.txt", 20000, true},
                            {"b_second.bin", 200000, false},
                            {"c_third.bin", 24 * 1024 * 1024, false}};
  unsigned pattern = 21;
  for (const FileCase& file : files)
    putFile(file.name, makeContents(file.size, pattern++, file.text));
  startBoth();
  const pid_t client = peers_->start(
      "wubxfer-resumed", documentCommand("*", 600, "<Transactional>No</Transactional>"));
  ASSERT_TRUE(within(kPatience, [&] { return completedFiles("b_second.bin") == 1; }))
      << connectorOutput("FTReceive");
  const yix_test::ToolRun paused =
      tool("yixctrl", {"-n", "FTReceive", "-r", "FTRD", "-a", "Pause"});
  ASSERT_EQ(paused.status, 0) << paused.out << paused.err;
  // The third file is still to come when the sender stops.
  ASSERT_EQ(completedFiles("c_third.bin"), 0);
  ASSERT_TRUE(within(kPatience, [&] { return takenCompletions("b_second.bin") == 1; }))
      << connectorOutput("FTSend");
  killConnector("FTSend");
  setenv("WUB_CONSOLE", "Y", 1);
  startConnector("FTSend");
  unsetenv("WUB_CONSOLE");
  const yix_test::ToolRun resumed =
      tool("yixctrl", {"-n", "FTReceive", "-r", "FTRD", "-a", "Continue"});
  ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
  const int status = peers_->finish(client);
  const std::string shown = peers_->output("wubxfer-resumed");
  const std::string restarted = connectorOutput("FTSend");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown << restarted;
  EXPECT_EQ(shown.find("Response:"), shown.rfind("Response:")) << shown;
  EXPECT_NE(shown.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos) << shown;
  EXPECT_NE(restarted.find("Bypassing completed transfer of a_first.txt"), std::string::npos)
      << restarted;
  // Nothing is sent again: the second file's completion, taken or not
  // when the kill came, and the third's answer the requests sent before.
  EXPECT_EQ(restarted.find("Sending Request"), std::string::npos) << restarted;
  EXPECT_EQ(restarted.find("Response.requestTimestamp ignored"), std::string::npos) << restarted;
  for (const FileCase& file : files) {
    EXPECT_TRUE(sameFile(receivePath() + "/" + file.name, sendPath() + "/" + file.name))
        << file.name;
    EXPECT_EQ(completedFiles(file.name), 1) << file.name;
  }
}

}  // namespace
}  // namespace ft_process
