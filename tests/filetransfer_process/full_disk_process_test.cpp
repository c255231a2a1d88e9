// A receive folder on a disk that fills: the transfer fails with a true
// status, nothing is left under the file's name or as a part file, and
// once room comes back a new request goes through.
#include <signal.h>
#include <sys/mount.h>

#include <cerrno>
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
  EXPECT_EQ(completedFiles("full.bin"), 0);
  EXPECT_EQ(takenCompletions("full.bin"), 0);
  EXPECT_EQ(received(), std::vector<std::string>{}) << connectorOutput("FTReceive");

  disk_->free();
  const yix_test::ToolRun run = transfer("after.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/after.bin", sendPath() + "/after.bin"));
  EXPECT_EQ(received(), std::vector<std::string>{"after.bin"});
}

// Both connectors' queue-manager files on a disk that fills while a file
// is on its way: the job ends with a true status (success only with the
// file whole), neither connector dies,
// and once room comes back a new request goes through.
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
  std::optional<vela_test::SmallDisk> disk_;
};

TEST_F(FullQueueManagerDisk, TheJobEndsTrulyAndANewOneGoesThroughWithRoomAgain) {
  const std::string contents = makeContents(24 << 20, 81, false);
  putFile("big.bin", contents);
  putFile("after.bin", makeContents(200 * 1024, 82, false));
  const pid_t receiver = startConnector("FTReceive");
  const pid_t sender = startConnector("FTSend");
  ASSERT_TRUE(disk_->fill());
  const yix_test::ToolRun first = transfer("big.bin", 60);
  // Told of success only when the file arrived whole.
  if (first.status == 0) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/big.bin", contents)) << first.out;
  } else {
    EXPECT_EQ(first.out.find("WUB_Success"), std::string::npos) << first.out;
    EXPECT_FALSE(std::filesystem::exists(receivePath() + "/big.bin")) << first.out;
  }
  EXPECT_EQ(kill(receiver, 0), 0) << connectorOutput("FTReceive");
  EXPECT_EQ(kill(sender, 0), 0) << connectorOutput("FTSend");

  disk_->free();
  const yix_test::ToolRun run = transfer("after.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/after.bin", sendPath() + "/after.bin"));
  // The first file is either placed whole by the connectors' recovery or
  // not at all.
  if (std::filesystem::exists(receivePath() + "/big.bin")) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/big.bin", contents));
  }
}

}  // namespace
}  // namespace ft_process
