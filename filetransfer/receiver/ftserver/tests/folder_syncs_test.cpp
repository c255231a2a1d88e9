// The folders of a set of renames: each synced once, a failed sync named
// by the file whose rename went into that folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// The files of a set that go into one folder share one descriptor of it,
// opened without following a link; a folder opened but renamed into by no
// file is not synced.
TEST_F(FolderSyncsTest, AFolderIsOpenedOnceForAllItsFilesAndSyncedOnlyWhenRenamedInto) {
  struct Case {
    const char* name;
    std::vector<const char*> paths;
    std::vector<bool> renamed;
    int distinct;
    int synced;
  };
  const Case cases[] = {
      {"one folder", {"one/a", "one/b", "one/c"}, {true, true, true}, 1, 1},
      {"two folders in turn", {"one/a", "two/b", "one/c", "two/d"}, {true, true, true, true}, 2, 2},
      {"a folder no rename went into", {"one/a", "two/b"}, {true, false}, 2, 1},
      {"a deeper folder", {"one/a", "one/sub/b"}, {true, true}, 2, 2},
  };
  fs::create_directories(root_ / "one" / "sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WUB_FolderSyncs folders;
    std::vector<int> seen;
    for (size_t i = 0; i < c.paths.size(); ++i) {
      int fd = -1;
      std::string leaf;
      const std::string path = (root_ / c.paths[i]).string();
      ASSERT_EQ(folders.openFolder(root_.c_str(), path.c_str(), &fd, &leaf), WUB_Success);
      EXPECT_EQ(leaf, fs::path(c.paths[i]).filename().string());
      if (std::find(seen.begin(), seen.end(), fd) == seen.end()) seen.push_back(fd);
      if (c.renamed[i]) folders.renamedInto(fd, owner(static_cast<int>(i)));
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.distinct);
    EXPECT_EQ(folders.folders(), static_cast<size_t>(c.synced));
    const int before = wub_test::folderSyncs();
    EXPECT_EQ(folders.syncAll(nullptr), 0);
    EXPECT_EQ(wub_test::folderSyncs() - before, c.synced);
  }
}

// A link at a file's name is refused in a folder opened already as in a
// new one; a folder swapped for a link after it was opened keeps the
// descriptor of the folder checked, so nothing lands where the link leads.
TEST_F(FolderSyncsTest, ALinkIsRefusedAndAFolderSwappedAfterItsOpenLeadsNowhere) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  ASSERT_EQ(symlink(outside.c_str(), (root_ / "one" / "away").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (root_ / "linked").c_str()), 0);
  WUB_FolderSyncs folders;
  int fd = -1;
  std::string leaf;
  for (const char* refused : {"one/away", "linked/a"}) {
    const std::string path = (root_ / refused).string();
    EXPECT_EQ(folders.openFolder(root_.c_str(), path.c_str(), &fd, &leaf), WUB_NoAccess) << refused;
  }
  const std::string first = (root_ / "one" / "a").string();
  ASSERT_EQ(folders.openFolder(root_.c_str(), first.c_str(), &fd, &leaf), WUB_Success);
  const int opened = fd;
  const std::string link = (root_ / "one" / "away").string();
  EXPECT_EQ(folders.openFolder(root_.c_str(), link.c_str(), &fd, &leaf), WUB_NoAccess);
  fs::rename(root_ / "one", root_ / "one.real");
  ASSERT_EQ(symlink(outside.c_str(), (root_ / "one").c_str()), 0);
  const std::string second = (root_ / "one" / "b").string();
  ASSERT_EQ(folders.openFolder(root_.c_str(), second.c_str(), &fd, &leaf), WUB_Success);
  EXPECT_EQ(fd, opened);
  const int file = openat(fd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  close(file);
  EXPECT_TRUE(fs::exists(root_ / "one.real" / "b"));
  EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
