#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "agentfw/avo.h"
#include "agentfw/test_driver.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("agentfw_log_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    setenv("AGENTFW_LOG_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("AGENTFW_LOG_DIR");
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(LogTest, AppendsUtcStampedLines) {
  ASSERT_EQ(TAVO_insert_log("juqapipe_error", "Reason(0) RetCode(10080)", "hozapcts"), 0);
  ASSERT_EQ(TAVO_insert_log("juqapipe_error", "two\nlines", "src"), 0);
  const auto lines = agentfw::readLog("juqapipe_error");
  ASSERT_EQ(lines.size(), 2u);
  const std::regex stamped(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z hozapcts: Reason\(0\) RetCode\(10080\))");
  EXPECT_TRUE(std::regex_match(lines[0], stamped)) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" src: two lines")) << lines[1];
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 50; ++i)
        TAVO_insert_log("busy", ("line " + std::to_string(t)).c_str(), "writer");
    });
  for (auto& writer : writers) writer.join();
  const auto lines = agentfw::readLog("busy");
  ASSERT_EQ(lines.size(), 200u);
  for (const auto& line : lines)
    EXPECT_TRUE(std::regex_search(line, std::regex(" writer: line [0-3]$"))) << line;
}

// Line after line for far longer than the limit: the log and the one kept
// before it never pass it, and the newest line is always in the log.
TEST_F(LogTest, ALongLivedLogStaysBounded) {
  constexpr std::uintmax_t kLimit = std::uintmax_t{4} << 20;
  const std::string text(64 * 1024, 'x');
  const std::filesystem::path log = folder_ / "long.log";
  const std::filesystem::path kept = folder_ / "long.log.1";
  for (int i = 0; i < 200; ++i) {
    const std::string numbered = std::to_string(i) + " " + text;
    ASSERT_EQ(TAVO_insert_log("long", numbered.c_str(), "src"), 0);
    EXPECT_LE(std::filesystem::file_size(log), kLimit) << "after line " << i;
    if (std::filesystem::exists(kept)) {
      EXPECT_LE(std::filesystem::file_size(kept), kLimit);
    }
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"long.log", "long.log.1"}));
  const auto lines = agentfw::readLog("long");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" src: 199 x"), std::string::npos);
}

TEST_F(LogTest, NamesThatLeaveTheFolderAreRefused) {
  for (const char* name : {"../escape", "a/b", "a\\b", "..", ".", ""})
    EXPECT_EQ(TAVO_insert_log(name, "x", "y"), 1) << name;
  EXPECT_EQ(TAVO_insert_log(nullptr, "x", "y"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "escape.log"));
}

// A link left at a log's name (the folder may be a shared one) is not
// written through, and a log made anew is its owner's and group's alone,
// whatever the umask.
TEST_F(LogTest, ALinkAtALogsNameIsNotFollowedAndNewLogsAreNotWorldReadable) {
  ASSERT_EQ(TAVO_insert_log("first", "x", "y"), 0);
  const std::filesystem::path target = folder_.string() + ".target";
  std::ofstream(target) << "kept\n";
  std::filesystem::create_symlink(target, folder_ / "planted.log");
  EXPECT_EQ(TAVO_insert_log("planted", "forged", "y"), 1);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
  std::filesystem::remove(target);
  const mode_t old = umask(0);
  EXPECT_EQ(TAVO_insert_log("wide", "x", "y"), 0);
  umask(old);
  struct stat info {};
  ASSERT_EQ(stat((folder_ / "wide.log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
