// The queue-manager file and SQLite's side files are their owner's only,
// even under a umask that lets everyone read.
#include <sys/stat.h>

#include <filesystem>

#include "file_store/qmgr_schema.h"
#include "tests/store_fixture.h"

namespace {

using FileModeTest = QmgrFolderTest;

// Keeps the permission bits and drops the file type: 0100600 becomes 0600.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(FileModeTest, TheFileAndItsWalAndShmAreCreatedOwnerOnly) {
  // Under 022 a file created with 0666 would end as 0644, so 0600 cannot come from the umask.
  const mode_t previous = ::umask(022);
  {
    auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
    // The write brings the side files into being; they are checked while db is open, since the
    // last connection to close normally removes them.
    db->exec("CREATE TABLE mode_probe(x); INSERT INTO mode_probe VALUES(1);");
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::string path = file(std::string("QM.qmgr") + suffix);
      ASSERT_TRUE(std::filesystem::exists(path)) << path;
      EXPECT_EQ(modeOf(path), 0600u) << path;
    }
  }
  ::umask(previous);
}

TEST_F(FileModeTest, AnExistingFileKeepsItsMode) {
  { mqs::openQueueManagerFile(file("QM.qmgr"), "QM"); }
  // 0640 differs from the mode at creation, so a second open that set it again would show.
  ASSERT_EQ(::chmod(file("QM.qmgr").c_str(), 0640), 0);
  { mqs::openQueueManagerFile(file("QM.qmgr"), "QM"); }
  EXPECT_EQ(modeOf(file("QM.qmgr")), 0640u);
}

}  // namespace
