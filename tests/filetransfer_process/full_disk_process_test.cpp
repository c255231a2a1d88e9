// A receive folder on a disk that fills: the transfer fails with a true
// status, nothing is left under the file's name or as a part file, and
// once room comes back a new request goes through. The connectors'
// queue-manager files on a disk that fills: their work queues wait for
// room, and a stop ends that wait.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "transfer_connectors.h"
#include "vela_test/small_disk.h"

namespace ft_process {
namespace {

class FullReceiveDisk : public TransferConnectors {
 protected:
  void SetUp() override {
    // Before anything starts a thread: the disk's mount namespace is the
    // test's and the connectors'.
    disk_.emplace(4 << 20);
    if (!disk_->ready()) GTEST_SKIP() << disk_->why();
    TransferConnectors::SetUp();
    // The receive folder is the small disk.
    ASSERT_EQ(mount(disk_->folder().c_str(), receivePath().c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
  }
  void TearDown() override {
    if (!disk_->ready()) return;
    umount2(receivePath().c_str(), MNT_DETACH);
    TransferConnectors::TearDown();
  }
  // What the receive folder holds, the filler left out.
  std::vector<std::string> received() const { return disk_->names(); }

  std::optional<vela_test::SmallDisk> disk_;
};

TEST_F(FullReceiveDisk, TheTransferFailsTrulyAndLeavesNothingThenANewOneArrives) {
  putFile("full.bin", makeContents(600 * 1024, 71, false));
  putFile("after.bin", makeContents(600 * 1024, 72, false));
  startBoth();
  ASSERT_TRUE(disk_->fill());
  const yix_test::ToolRun failed = transfer("full.bin", 120);
  EXPECT_NE(failed.status, 0) << failed.out;
  EXPECT_EQ(failed.out.find("WUB_Success"), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find(std::strerror(ENOSPC)), std::string::npos) << failed.out;
  EXPECT_EQ(completedFiles("full.bin"), 0);
  EXPECT_EQ(takenCompletions("full.bin"), 0);
  EXPECT_EQ(received(), std::vector<std::string>{}) << connectorOutput("FTReceive");

  disk_->free();
  const yix_test::ToolRun run = transfer("after.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/after.bin", sendPath() + "/after.bin"));
  EXPECT_EQ(received(), std::vector<std::string>{"after.bin"});
}

// A receive folder on a disk mounted read-only: the file fails with the
// system's own words, nothing is left, and the same file arrives once the
// disk takes writes again.
TEST_F(FullReceiveDisk, AReadOnlyReceiveFolderFailsTheFileWithTheSystemsText) {
  putFile("ro.bin", makeContents(600 * 1024, 73, false));
  startBoth();
  ASSERT_EQ(mount(nullptr, disk_->folder().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  const yix_test::ToolRun failed = transfer("ro.bin", 120);
  EXPECT_NE(failed.status, 0) << failed.out;
  EXPECT_NE(failed.out.find("<ReturnCode>WUB_OutputFileOpenError</ReturnCode>"), std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("<ErrorInfo>" + std::string(std::strerror(EROFS)) + "</ErrorInfo>"),
            std::string::npos)
      << failed.out;
  EXPECT_EQ(completedFiles("ro.bin"), 0);
  ASSERT_EQ(mount(nullptr, disk_->folder().c_str(), nullptr, MS_REMOUNT, nullptr), 0)
      << std::strerror(errno);
  EXPECT_EQ(received(), std::vector<std::string>{});
  const yix_test::ToolRun run = transfer("ro.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/ro.bin", sendPath() + "/ro.bin"));
}

// An append that runs out of room fails, and the target is left as it was:
// cut back to what it held, or gone when the append made it; in a set or
// alone.
TEST_F(FullReceiveDisk, AnAppendThatRunsOutOfRoomLeavesTheTargetAsItWas) {
  putFile("more.bin", makeContents((9 << 20) / 2, 76, false));
  const std::string held = makeContents(1 << 20, 77, false);
  startBoth();
  for (const char* transactional : {"No", "Yes"}) {
    for (const bool existed : {true, false}) {
      const std::string target = std::string("to") + transactional + (existed ? "Held" : "New");
      SCOPED_TRACE(target);
      if (existed) std::ofstream(receivePath() + "/" + target, std::ios::binary) << held;
      const yix_test::ToolRun failed =
          runTool(folder_, appendCommand("more.bin", target, transactional, 120));
      EXPECT_NE(failed.status, 0) << failed.out;
      EXPECT_NE(failed.out.find(std::strerror(ENOSPC)), std::string::npos) << failed.out;
      EXPECT_EQ(completedFiles(target), 0);
      const std::vector<std::string> left =
          existed ? std::vector<std::string>{target} : std::vector<std::string>{};
      EXPECT_EQ(received(), left) << connectorOutput("FTReceive");
      if (existed) {
        EXPECT_TRUE(holdsBytes(receivePath() + "/" + target, held));
      }
      // The next case finds the room this one had.
      std::error_code gone;
      std::filesystem::remove(receivePath() + "/" + target, gone);
    }
  }
}

// A receiving connector started under a file-size limit (ulimit -f)
// larger than its queue manager's files: a file that would pass it fails
// saying so, nothing of it stays, and the connector lives on to take the
// next file. The signal such a write raises must not end the connector.
TEST_F(TransferConnectors, AFilePastTheReceiversFileSizeLimitFailsAndTheReceiverLivesOn) {
  constexpr rlim_t kLimit = 28 << 20;
  putFile("large.bin", makeContents(kLimit + (12 << 20), 74, false));
  putFile("small.bin", makeContents(100000, 75, false));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < kLimit) GTEST_SKIP() << "limit too low";
  rlimit limited = saved;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const pid_t receiver = startConnector("FTReceive");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  startConnector("FTSend");
  const yix_test::ToolRun failed = transfer("large.bin", 120);
  EXPECT_NE(failed.status, 0) << failed.out;
  EXPECT_EQ(listedStatus(failed.out, "large.bin"), "WUB_FileIOError") << failed.out;
  EXPECT_EQ(listedField(failed.out, "large.bin", "ErrorInfo"), std::strerror(EFBIG)) << failed.out;
  // The requester's own name, not the temporary the receiver writes under.
  EXPECT_EQ(listedField(failed.out, "large.bin", "ErrorValue"), receivePath() + "/large.bin")
      << failed.out;
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/large.bin"));
  EXPECT_TRUE(within(kPatience, [&] { return temporaries(receivePath()).empty(); }));
  EXPECT_EQ(kill(receiver, 0), 0) << "the receiving connector ended";
  const yix_test::ToolRun run = transfer("small.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/small.bin", sendPath() + "/small.bin"));
}

// Both connectors' queue-manager files on a disk that fills while a file
// is on its way: the work queues' writes wait for room (nothing lost, no
// connector restarted), and once room comes back the job goes on and the
// file arrives whole. A stop while they wait ends the connector at once,
// and its restart delivers the file whole.
class FullQueueManagerDisk : public TransferConnectors {
 protected:
  void SetUp() override {
    disk_.emplace(64 << 20);
    if (!disk_->ready()) GTEST_SKIP() << disk_->why();
    TransferConnectors::SetUp();
    setenv("PYLMQS_QMGRDIR", disk_->folder().c_str(), 1);
    // Every datagram goes to the file, none to the memory of the queue
    // manager.
    setenv("PYLMQS_MEMORY_MB", "0", 1);
  }
  void TearDown() override {
    if (!disk_->ready()) return;
    TransferConnectors::TearDown();
    unsetenv("PYLMQS_MEMORY_MB");
    disk_.reset();
  }

  // Starts both connectors, fills the disk and asks for big.bin; returns
  // the requester's process once one connector waits for room, whose name
  // goes to `waiting`.
  pid_t requestOnAFullDisk(std::string& waiting) {
    receiver_ = startConnector("FTReceive");
    sender_ = startConnector("FTSend");
    EXPECT_TRUE(disk_->fill());
    const pid_t requester = peers_->start("wubxfer", transferCommand("big.bin", 600));
    EXPECT_TRUE(within(kPatience,
                       [&] {
                         for (const char* name : {"FTSend", "FTReceive"})
                           if (connectorOutput(name).find(kWaitBegins) != std::string::npos)
                             waiting = name;
                         return !waiting.empty();
                       }))
        << connectorOutput("FTSend") << connectorOutput("FTReceive");
    return requester;
  }
  // The restarts of a connector, and the ends of its plug-in on a failed
  // shell call, that its output tells of.
  int restarts(const std::string& name) {
    const std::string output = connectorOutput(name);
    int count = 0;
    for (const char* sign : {"no dispatcher runs; the connector restarts", "dispatch error - "})
      for (size_t at = output.find(sign); at != std::string::npos; at = output.find(sign, at + 1))
        ++count;
    return count;
  }
  // The requester's exit status, once it ended within the patience.
  int requesterStatus(pid_t requester) {
    int status = 0;
    if (!peers_->finishWithin(requester, kPatience, status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static constexpr const char* kWaitBegins = "waiting for room, nothing is lost";
  static constexpr const char* kRoomAgain = "room again";
  std::optional<vela_test::SmallDisk> disk_;
  pid_t receiver_ = 0;
  pid_t sender_ = 0;
};

TEST_F(FullQueueManagerDisk, TheJobEndsTrulyAndANewOneGoesThroughWithRoomAgain) {
  const std::string contents = makeContents(24 << 20, 81, false);
  putFile("big.bin", contents);
  putFile("after.bin", makeContents(200 * 1024, 82, false));
  std::string waiting;
  const pid_t requester = requestOnAFullDisk(waiting);
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(restarts("FTSend"), 0) << connectorOutput("FTSend");
  EXPECT_EQ(restarts("FTReceive"), 0) << connectorOutput("FTReceive");

  disk_->free();
  EXPECT_EQ(requesterStatus(requester), 0)
      << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/big.bin", contents));
  EXPECT_NE(connectorOutput(waiting).find(kRoomAgain), std::string::npos)
      << connectorOutput(waiting);
  EXPECT_EQ(restarts("FTSend"), 0) << connectorOutput("FTSend");
  EXPECT_EQ(restarts("FTReceive"), 0) << connectorOutput("FTReceive");
  EXPECT_EQ(kill(receiver_, 0), 0) << connectorOutput("FTReceive");
  EXPECT_EQ(kill(sender_, 0), 0) << connectorOutput("FTSend");

  const yix_test::ToolRun run = transfer("after.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/after.bin", sendPath() + "/after.bin"));
}

// How a test stops the connector that waits for room.
enum class StopBy { Tool, Signal };

class StopWhileWaitingForRoom : public FullQueueManagerDisk,
                                public testing::WithParamInterface<StopBy> {};

TEST_P(StopWhileWaitingForRoom, TheConnectorEndsAtOnceAndItsRestartDeliversTheFileWhole) {
  const std::string contents = makeContents(24 << 20, 83, false);
  putFile("big.bin", contents);
  std::string waiting;
  const pid_t requester = requestOnAFullDisk(waiting);
  ASSERT_FALSE(waiting.empty());
  const pid_t pid = waiting == "FTSend" ? sender_ : receiver_;
  if (GetParam() == StopBy::Tool) {
    // yixstop's own wait is the stop's bound: it answers once the
    // connector has gone.
    const yix_test::ToolRun stopped = tool("yixstop", {"-n", waiting, "-w", "10000"});
    EXPECT_EQ(stopped.status, 0) << stopped.out << stopped.err;
  } else {
    ASSERT_EQ(kill(pid, SIGTERM), 0);
  }
  // The wait and the connector's stop end at once; the process itself may
  // still be giving its queue-manager files back to a full disk.
  EXPECT_TRUE(peers_->waitForOutput(pid, waiting, "a stop ended the wait for room",
                                    std::chrono::seconds(10)))
      << connectorOutput(waiting);
  EXPECT_TRUE(
      peers_->waitForOutput(pid, waiting, "The Connector has exited.", std::chrono::seconds(20)))
      << connectorOutput(waiting);

  disk_->free();
  connectorEnded(waiting);
  startConnector(waiting);
  // The request goes on from the stopped connector's work queue: the file
  // arrives whole, once.
  EXPECT_TRUE(
      within(kPatience,
             [&] { return static_cast<bool>(holdsBytes(receivePath() + "/big.bin", contents)); }))
      << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/big.bin", contents));
  const int requested = requesterStatus(requester);
  // Told of success only with the file whole.
  if (requested == 0) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/big.bin", contents));
  }
  EXPECT_EQ(completedFiles("big.bin"), 1) << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Ways, StopWhileWaitingForRoom,
                         testing::Values(StopBy::Tool, StopBy::Signal),
                         [](const testing::TestParamInfo<StopBy>& info) {
                           return info.param == StopBy::Tool ? "Yixstop" : "Sigterm";
                         });

}  // namespace
}  // namespace ft_process
