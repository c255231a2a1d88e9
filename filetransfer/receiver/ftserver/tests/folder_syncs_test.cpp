// The folders of a set of renames: each synced once, a failed sync named
// by the file whose rename went into that folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_sync_counts.h"
#include "wub_folder_syncs.h"

namespace {

namespace fs = std::filesystem;

class FolderSyncsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("wub_folder_syncs_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "one");
    fs::create_directories(root_ / "two");
  }
  void TearDown() override { fs::remove_all(root_); }
  int open(const char* folder) const {
    return ::open((root_ / folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  fs::path root_;
};

// Owners only stand for the files; they are never called.
WUB_VelaFTServer* owner(int n) { return reinterpret_cast<WUB_VelaFTServer*>(0x1000 + 0x10 * n); }

TEST_F(FolderSyncsTest, EachFolderIsSyncedOnceWhateverTheRenamesIntoIt) {
  struct Case {
    const char* name;
    std::vector<const char*> renamedInto;
    int folders;
  };
  const Case cases[] = {{"one file", {"one"}, 1},
                        {"three files of one folder", {"one", "one", "one"}, 1},
                        {"two folders in turn", {"one", "two", "one", "two"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WUB_FolderSyncs folders;
    for (size_t i = 0; i < c.renamedInto.size(); ++i) {
      const int fd = open(c.renamedInto[i]);
      ASSERT_GE(fd, 0);
      folders.keep(fd, owner(static_cast<int>(i)));
    }
    EXPECT_EQ(folders.folders(), static_cast<size_t>(c.folders));
    const int before = wub_test::folderSyncs();
    WUB_VelaFTServer* failed = nullptr;
    EXPECT_EQ(folders.syncAll(&failed), 0);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(wub_test::folderSyncs() - before, c.folders);
    EXPECT_EQ(folders.folders(), 0u);
  }
}

// A descriptor that cannot be synced (a pipe's end) fails with its errno
// and names its own owner; the folder kept beside it is synced all the same.
TEST_F(FolderSyncsTest, AFailedSyncNamesItsOwnerAndTheOthersAreStillSynced) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  WUB_FolderSyncs folders;
  folders.keep(ends[0], owner(1));
  const int fd = open("one");
  ASSERT_GE(fd, 0);
  folders.keep(fd, owner(2));
  const int before = wub_test::folderSyncs();
  WUB_VelaFTServer* failed = nullptr;
  EXPECT_EQ(folders.syncAll(&failed), EINVAL);
  EXPECT_EQ(failed, owner(1));
  EXPECT_EQ(wub_test::folderSyncs() - before, 1);
  close(ends[1]);
}

}  // namespace
