// A receive folder on a disk that fills: the transfer fails with a true
// status, nothing is left under the file's name or as a part file, and
// once room comes back a new request goes through.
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

}  // namespace
}  // namespace ft_process
