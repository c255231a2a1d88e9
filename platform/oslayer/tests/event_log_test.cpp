#include "oslayer/event_log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class EventLog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("osl_events_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "events.log").string();
    ::setenv(osl::kEventLogFileVariable, file_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv(osl::kEventLogFileVariable);
    fs::remove_all(dir_);
  }
  std::string lines() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string file_;
};

TEST_F(EventLog, EachEntryIsOneLineUnderItsSourceAndType) {
  EXPECT_TRUE(osl::writeEventLog("Vela", 0, "started\n"));
  EXPECT_TRUE(osl::writeEventLog("TestCon", 1, "slow"));
  EXPECT_TRUE(osl::writeEventLog("TestCon", 2, "failed"));
  EXPECT_TRUE(osl::writeEventLog("TestCon", 3, "worse"));
  EXPECT_EQ(lines(),
            "Vela Information,started\nTestCon Warning,slow\nTestCon Error,failed\n"
            "TestCon Error,worse\n");
}

TEST_F(EventLog, AnUnwritableFileIsReported) {
  const std::string missing = (dir_ / "missing" / "events.log").string();
  ::setenv(osl::kEventLogFileVariable, missing.c_str(), 1);
  EXPECT_FALSE(osl::writeEventLog("Vela", 2, "t"));
}

}  // namespace
