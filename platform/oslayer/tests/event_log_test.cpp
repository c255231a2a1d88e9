/*
 * Writes entries with osl::writeEventLog and compares the resulting file text, then points the
 * file variable at a path that cannot be opened and at a link, where the call has to return false.
 */
#include "oslayer/event_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "oslayer/event_log_file.h"

namespace {

class EventLog : public ::testing::Test {
 protected:
  osl::testing::EventLogFile log_{"osl_events"};
};

TEST_F(EventLog, EachEntryIsOneLineUnderItsSourceAndType) {
  // A newline already ending the text is not doubled: "started\n" and "slow" each give one line.
  EXPECT_TRUE(osl::writeEventLog("Vela", 0, "started\n"));
  EXPECT_TRUE(osl::writeEventLog("TestCon", 1, "slow"));
  EXPECT_TRUE(osl::writeEventLog("TestCon", 2, "failed"));
  // Types 2 and 3 both come out as Error.
  EXPECT_TRUE(osl::writeEventLog("TestCon", 3, "worse"));
  EXPECT_EQ(log_.lines(),
            "Vela Information,started\nTestCon Warning,slow\nTestCon Error,failed\n"
            "TestCon Error,worse\n");
}

TEST_F(EventLog, AnUnwritableFileIsReported) {
  // The folder "missing" is never created, so no file can be made in it.
  const std::string missing = (log_.folder() / "missing" / "events.log").string();
  ::setenv(osl::kEventLogFileVariable, missing.c_str(), 1);
  EXPECT_FALSE(osl::writeEventLog("Vela", 2, "t"));
}

// The file's name is a setting and may lie in a shared folder: a link left
// there is not written through.
TEST_F(EventLog, ALinkAtTheFilesNameIsNotWrittenThrough) {
  const std::filesystem::path target = log_.folder() / "target";
  std::ofstream(target) << "kept\n";
  const std::filesystem::path link = log_.folder() / "linked.log";
  std::filesystem::create_symlink(target, link);
  ::setenv(osl::kEventLogFileVariable, link.c_str(), 1);
  EXPECT_FALSE(osl::writeEventLog("Vela", 2, "forged"));
  // The false result alone would not show that the target kept its contents, so they are read
  // back.
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
}

}  // namespace
