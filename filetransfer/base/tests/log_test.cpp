/*
 * Drives WUB_Log in a temporary home directory and checks record format, appending, escaping, file
 * modes and the refusal of unsuitable names or files. The fixture points ORVANE_QUVO_HOME at that
 * home and fixes clock and time zone, so whole log lines can be compared exactly. A log has to be
 * opened, by openLogFile or initOnce, before records reach the disk; after a refused open,
 * writeLogRecord leaves everything untouched.
 */
#include "wub_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "wub_test_support.h"

namespace fs = std::filesystem;

namespace {

class WubLogTest : public ::testing::Test {
 protected:
  // The home must exist before the variable names it, and the logs folder is made here so that
  // only the test for a fresh home has to do without it.
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    fs::create_directories(home_.path() / "logs");
    setenv("ORVANE_QUVO_HOME", home_.path().c_str(), 1);
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ value; the expected time stamps are in UTC.
    tzset();
    osl::setClockForTesting([] { return osl::WallTime{1104916023, 0}; });  // 2005-01-05 09:07:03
  }
  // The clock and the environment belong to the whole process, so they are reset for the tests
  // that follow.
  void TearDown() override {
    osl::setClockForTesting({});
    unsetenv("ORVANE_QUVO_HOME");
  }
  // Reads the whole file as bytes. A file that cannot be opened gives an empty string, and a name
  // may climb out of the logs folder, as "../outside" does.
  std::string contents(const char* name) const {
    std::ifstream in(home_.path() / "logs" / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Each test gets a new fixture object and with it a directory of its own.
  wub_test::TempDir home_{"wub_log"};
};

TEST_F(WubLogTest, RecordsAreTimeStampedLines) {
  WUB_Log* log = nullptr;
  // initOnce hands back a log that is already open, so records can be written at once; the test
  // deletes it itself.
  ASSERT_EQ(WUB_Log::initOnce("FTSERVICE", &log), WUB_Success);
  EXPECT_EQ(
      log->writeLogRecord("Transfer Request: Filename=%s Path=%s SourceBusSvc=%s TargetBusSvc=%s",
                          "a.txt", "in", "S", "T"),
      WUB_Success);
  log->writeLogRecord("second");
  EXPECT_EQ(contents("FTSERVICE.log"),
            "01/05/05 09:07:03: Transfer Request: Filename=a.txt Path=in SourceBusSvc=S "
            "TargetBusSvc=T\n01/05/05 09:07:03: second\n");
  struct stat st {};
  ASSERT_EQ(stat(log->path().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  delete log;
  // Appending: a second log of the service keeps what is there.
  WUB_Log again("FTSERVICE");
  ASSERT_EQ(again.openLogFile(), WUB_Success);
  again.writeLogRecord("third");
  // The search text begins with the older record, which proves that the new one was added right
  // behind it.
  EXPECT_NE(contents("FTSERVICE.log").find("second\n01/05/05 09:07:03: third\n"),
            std::string::npos);
}

// A file name from a peer with a line break in it cannot make a record of
// its own: each record stays one line.
TEST_F(WubLogTest, ANameWithALineBreakStaysInItsOneRecord) {
  WUB_Log log("FTLINES");
  ASSERT_EQ(log.openLogFile(), WUB_Success);
  log.writeLogRecord("Transfer Received: Status=%s Filename=%s Path=%s", "WUB_Success",
                     "evil\r\nTransfer Received: Status=WUB_Success Filename=forged.txt", "in");
  // Carriage return and line feed come out as the visible characters \x0D and \x0A, so the forged
  // text stays inside the Filename value.
  EXPECT_EQ(contents("FTLINES.log"),
            "01/05/05 09:07:03: Transfer Received: Status=WUB_Success Filename=evil\\x0D\\x0A"
            "Transfer Received: Status=WUB_Success Filename=forged.txt Path=in\n");
}

TEST_F(WubLogTest, ALogOthersCouldReadBecomesTheOwnersOnly) {
  const fs::path old = home_.path() / "logs" / "FTOLD.log";
  // The temporary stream closes at the end of the statement, so the text is on disk before the log
  // opens the file.
  std::ofstream(old) << "earlier\n";
  // This is mode 0644, set explicitly so that the umask has no say in it.
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  WUB_Log log("FTOLD");
  ASSERT_EQ(log.openLogFile(), WUB_Success);
  log.writeLogRecord("later");
  struct stat st {};
  ASSERT_EQ(stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(contents("FTOLD.log"), "earlier\n01/05/05 09:07:03: later\n");
}

// What another user may leave at the log's name in the logs folder is
// neither written through nor made the service's own.
TEST_F(WubLogTest, WhatIsPlantedAtTheLogsNameIsRefusedAndLeftAsItWas) {
  const fs::path logs = home_.path() / "logs";
  const fs::path outside = home_.path() / "outside";
  std::ofstream(outside) << "kept\n";
  // Mode 0604 differs from the 0600 a log is given, so a change made through either link would
  // show up below.
  fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::create_symlink(outside, logs / "FTLINK.log");
  // A hard link looks like an ordinary file of the right owner, so a test for symbolic links alone
  // would not notice it.
  fs::create_hard_link(outside, logs / "FTSECOND.log");
  std::vector<const char*> planted{"FTLINK", "FTSECOND"};
  // Giving a file to another user takes root, so this case is added only then.
  if (geteuid() == 0) {
    std::ofstream(logs / "FTOTHERS.log") << "theirs\n";
    ASSERT_EQ(chown((logs / "FTOTHERS.log").c_str(), 47201, 47201), 0);
    ASSERT_EQ(chmod((logs / "FTOTHERS.log").c_str(), 0644), 0);
    planted.push_back("FTOTHERS");
  }
  for (const char* name : planted) {
    WUB_Log log(name);
    EXPECT_EQ(log.openLogFile(), WUB_LogFileOpenError) << name;
    // The write after the refused open must not reach the planted file either.
    log.writeLogRecord("forged");
  }
  EXPECT_EQ(contents("../outside"), "kept\n");
  struct stat st {};
  ASSERT_EQ(stat(outside.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  if (geteuid() == 0) {
    EXPECT_EQ(contents("FTOTHERS.log"), "theirs\n");
    ASSERT_EQ(stat((logs / "FTOTHERS.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
  }
}

TEST_F(WubLogTest, NamesThatAreNotBareAreRefused) {
  // The names cover a climb to the parent, a separator, an empty name and one of 128 characters.
  for (std::string name :
       {std::string("../escape"), std::string("a/b"), std::string(""), std::string(128, 'n')}) {
    WUB_Log log(name.c_str());
    EXPECT_EQ(log.openLogFile(), WUB_LogFileOpenError) << name;
    EXPECT_EQ(log.writeLogRecord("nothing"), WUB_Success);  // closed: writes nothing
  }
  EXPECT_FALSE(fs::exists(home_.path() / "escape.log"));
  // A refused name must not leave even an empty file behind.
  EXPECT_TRUE(fs::is_empty(home_.path() / "logs"));
  unsetenv("ORVANE_QUVO_HOME");
  // The name is acceptable here; the open fails because no home is set.
  WUB_Log noHome("FTSERVICE");
  EXPECT_EQ(noHome.openLogFile(), WUB_LogFileOpenError);
}

// A fresh home without its logs folder gets one, the owner's only; a home
// that is not there is not made.
TEST_F(WubLogTest, AHomeWithoutItsLogsFolderGetsOne) {
  fs::remove_all(home_.path() / "logs");
  WUB_Log log("FTFRESH");
  ASSERT_EQ(log.openLogFile(), WUB_Success);
  log.writeLogRecord("first");
  EXPECT_EQ(contents("FTFRESH.log"), "01/05/05 09:07:03: first\n");
  struct stat st {};
  ASSERT_EQ(stat((home_.path() / "logs").c_str(), &st), 0);
  // The folder made on opening gives group and others no access.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const fs::path missing = home_.path() / "missing";
  setenv("ORVANE_QUVO_HOME", missing.c_str(), 1);
  WUB_Log elsewhere("FTFRESH");
  EXPECT_EQ(elsewhere.openLogFile(), WUB_LogFileOpenError);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
