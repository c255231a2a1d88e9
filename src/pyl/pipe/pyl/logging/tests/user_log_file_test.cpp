/*
 * Drives pylWriteLogToDisk against real files: failed opens, a lock held elsewhere, and many
 * writers at once. File name, retry count and delay come from the calling thread's context, so the
 * tests steer the writer through those settings. The concurrent tests let threads or processes
 * append numbered lines and then check that the file holds each line whole and in its writer's
 * order.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "core/tests/child_process.h"
#include "logging/tests/user_log_fixture.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// Holds the exclusive lock every writer takes, as another writer would.
class OtherWriter {
 public:
  // A flock lock belongs to the open file, not the process, so this descriptor shuts out a writer
  // in the same process too. Opening also creates the file.
  explicit OtherWriter(const std::string& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  // Closing the sole descriptor drops the lock as well, if release was not called.
  ~OtherWriter() { ::close(fd_); }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;
  void release() { flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

TEST_F(UserLogTest, NoRetriesMeansNoAttempt) {
  context_->userLog.retryCount = 0;
  // With zero attempts allowed the write fails before the file is even created.
  EXPECT_EQ(pylWriteLogToDisk(context_, "x\n", 2), 0);
  EXPECT_RECORDED(PYLRC_RESOURCE_PROBLEM, 2);
  EXPECT_FALSE(std::filesystem::exists(context_->userLog.fileName));
}

TEST_F(UserLogTest, ARepeatedOpenFailureIsRecordedOnce) {
  useLogFile(folder_.file("no/such/folder/pyluser.log"));
  EXPECT_EQ(pylWriteLogToDisk(context_, "x\n", 2), 0);
  EXPECT_RECORDED(PYLRC_RESOURCE_PROBLEM, 2);
  EXPECT_EQ(mainError().errorType, PYLETYPE_ERROR);
  // Without clearing, the first failure's code would still be there and the silent second failure
  // could not be told from a recorded one.
  clearErrors();
  EXPECT_EQ(pylWriteLogToDisk(context_, "x\n", 2), 0);
  EXPECT_EQ(mainError().returnCode, 0u);
  // A success in between makes the next failure worth recording again.
  useLogFile(folder_.file("pyluser.log"));
  EXPECT_EQ(pylWriteLogToDisk(context_, "ok\n", 3), 1);
  useLogFile(folder_.file("no/such/folder/pyluser.log"));
  EXPECT_EQ(pylWriteLogToDisk(context_, "x\n", 2), 0);
  EXPECT_RECORDED(PYLRC_RESOURCE_PROBLEM, 2);
}

// The log's name is a setting and may lie in a shared folder: a link left
// there is not written through, and the failure is recorded.
TEST_F(UserLogTest, ALinkAtTheLogsNameIsNotWrittenThrough) {
  const std::string target = folder_.file("target");
  { std::ofstream(target) << "kept\n"; }
  const std::string link = folder_.file("linked.log");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  useLogFile(link);
  EXPECT_EQ(pylWriteLogToDisk(context_, "forged\n", 7), 0);
  EXPECT_RECORDED(PYLRC_RESOURCE_PROBLEM, 2);
  // The write failed at position 2, like the open failures above, and the link's target keeps its
  // old contents.
  EXPECT_EQ(readFile(target), "kept\n");
}

TEST_F(UserLogTest, ALockedFileIsAccessDeniedAfterEveryRetry) {
  OtherWriter other(context_->userLog.fileName);
  context_->userLog.retryCount = 3;
  context_->userLog.retryDelay = 20;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pylWriteLogToDisk(context_, "x\n", 2), 0);
  // Three attempts, each followed by its wait.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  // A held lock gives position 1 and a transient type, unlike an open failure with position 2 and
  // a plain error.
  EXPECT_RECORDED(PYLRC_RESOURCE_PROBLEM, 1);
  EXPECT_EQ(mainError().errorType, PYLETYPE_TRANSIENT);
  EXPECT_EQ(logged(), "");
}

TEST_F(UserLogTest, AWriterWaitsForTheLockToBeReleased) {
  OtherWriter other(context_->userLog.fileName);
  // 200 tries 5 ms apart allow about a second, far more than the 50 ms the lock is held.
  context_->userLog.retryCount = 200;
  context_->userLog.retryDelay = 5;
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.release();
  });
  EXPECT_EQ(pylWriteLogToDisk(context_, "after\n", 6), 1);
  releaser.join();
  EXPECT_EQ(logged(), "after\n");
}

// Every line written must come back whole: "<writer> <n> " and a fixed tail.
void expectWholeLines(const std::string& contents, const std::set<std::string>& writers,
                      int linesEach) {
  std::istringstream in(contents);
  // A writer's first lookup creates a 0, so its lines must count 0, 1, 2 and so on; a lost,
  // doubled or swapped line breaks the run.
  std::map<std::string, int> next;
  int total = 0;
  for (std::string line; std::getline(in, line); ++total) {
    std::istringstream fields(line);
    std::string writer, tail;
    int n = -1;
    fields >> writer >> n >> tail;
    ASSERT_TRUE(writers.count(writer)) << line;
    ASSERT_EQ(n, next[writer]++) << line;  // each writer's lines in its order
    ASSERT_EQ(tail, std::string(100, 'x')) << line;
  }
  // Catches lines missing at a writer's end, which the running numbers cannot show: eight writers
  // of 200 lines must give 1600.
  EXPECT_EQ(total, static_cast<int>(writers.size()) * linesEach);
}

// False at the first line the log refused.
bool writeLines(const std::string& writer, int count) {
  PylThreadContext* context = pylContextAccess();
  // 10000 tries 1 ms apart give roughly ten seconds, so heavy contention is not mistaken for a
  // refusal.
  context->userLog.retryCount = 10000;
  context->userLog.retryDelay = 1;
  for (int n = 0; n < count; ++n) {
    // The line goes out in one call with its newline, because wholeness is checked for a single
    // write.
    const std::string line = writer + " " + std::to_string(n) + " " + std::string(100, 'x') + "\n";
    if (pylWriteLogToDisk(context, line.data(), static_cast<int>(line.size())) != 1) return false;
  }
  return true;
}

// Shared by the writers and the checks, in the child process too, so the expected totals agree.
constexpr int kLinesEach = 200;

TEST_F(UserLogTest, ThreadsAppendWholeLines) {
  // The fixture set the file name in this thread's context alone; the contexts of new threads take
  // it from the environment.
  ScopedEnv file("PYLLOGFILENAME", context_->userLog.fileName);
  std::set<std::string> writers;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    writers.insert("thread" + std::to_string(t));
    threads.emplace_back([t] {
      onFreshThread([t] { EXPECT_TRUE(writeLines("thread" + std::to_string(t), kLinesEach)); });
    });
  }
  for (auto& thread : threads) thread.join();
  expectWholeLines(logged(), writers, kLinesEach);
}

// Run by the test below in a second process of this test program.
PYL_TEST_CHILD_ROLE(WriteUserLogLines) {
  const char* writer = std::getenv("PYL_TEST_LOG_WRITER");
  return writer && writeLines(writer, kLinesEach) ? 0 : 1;
}

pid_t startChild(const std::string& writer) {
  // Needed just while the child starts and inherits it; the parent's setting ends on return.
  ScopedEnv role("PYL_TEST_LOG_WRITER", writer.c_str());
  return startChildRole(std::filesystem::read_symlink("/proc/self/exe").string(),
                        "WriteUserLogLines");
}

TEST_F(UserLogTest, ProcessesAppendWholeLines) {
  ScopedEnv file("PYLLOGFILENAME", context_->userLog.fileName);
  const pid_t child = startChild("process");
  ASSERT_GT(child, 0);
  onFreshThread([] { EXPECT_TRUE(writeLines("parent", kLinesEach)); });
  // The child must have finished before the file is read, or its last lines could be missing.
  EXPECT_EQ(waitForChild(child), 0);
  expectWholeLines(logged(), {"process", "parent"}, kLinesEach);
}

}  // namespace
}  // namespace pyl::test
