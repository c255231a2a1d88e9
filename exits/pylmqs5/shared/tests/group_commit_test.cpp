// Group commit across threads and processes: a durable commit's wait
// returns only once a flush that began after the commit ended, flushes run
// at most a few at once, and a flush whose process died holds no one up
// for long.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "shared/shared_layout.h"
#include "shared/shared_state.h"
#include "tests/store_fixture.h"

namespace {

using mqs::SharedState;
using mqs::WriterLock;

void raiseTo(std::atomic<uint64_t>& word, uint64_t value) {
  uint64_t seen = word.load();
  while (seen < value && !word.compare_exchange_weak(seen, value)) {
  }
}

// A stand-in for the log: commits are counted as they are written, and a
// flush makes durable what was written when it began.
struct Log {
  std::atomic<uint64_t> written{0};
  std::atomic<uint64_t> durable{0};
  std::atomic<int> running{0};
  std::atomic<int> mostRunning{0};
  std::atomic<uint64_t> flushes{0};

  uint64_t commit(SharedState& state) {
    WriterLock lock(state);
    written.fetch_add(1);
    return state.noteDurableCommit();
  }
  void flush() {
    const int now = running.fetch_add(1) + 1;
    int most = mostRunning.load();
    while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
    }
    const uint64_t covered = written.load();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    raiseTo(durable, covered);
    flushes.fetch_add(1);
    running.fetch_sub(1);
  }
};

class GroupCommitTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    path_ = file("QM.sync");
  }
  std::string path_;
};

TEST_F(GroupCommitTest, EveryWaitEndsWithItsCommitFlushed) {
  SharedState state(path_);
  Log log;
  constexpr int kThreads = 8;
  constexpr int kCommits = 60;
  std::atomic<int> early{0};
  std::vector<std::thread> committers;
  for (int t = 0; t < kThreads; ++t)
    committers.emplace_back([&] {
      for (int c = 0; c < kCommits; ++c) {
        const uint64_t number = log.commit(state);
        state.flushThrough(number, [&] { log.flush(); });
        if (log.durable.load() < number) early.fetch_add(1);
      }
    });
  for (std::thread& committer : committers) committer.join();
  EXPECT_EQ(early.load(), 0);
  EXPECT_LE(log.mostRunning.load(), mqs::kFlushSlots);
  EXPECT_GE(log.mostRunning.load(), 1);
  EXPECT_EQ(state.flushes(), log.flushes.load());
  // Waiting commits share flushes.
  EXPECT_LT(log.flushes.load(), uint64_t{kThreads * kCommits});
}

// A process killed in the middle of a flush that covers a commit of this
// one: the wait for that commit flushes itself after a bounded time, and
// flushes go on as before.
TEST_F(GroupCommitTest, AFlushWhoseProcessDiedIsDoneByTheNextWaiter) {
  SharedState state(path_);
  Log log;
  const uint64_t mine = log.commit(state);
  const pid_t child = fork();
  if (child == 0) {
    SharedState own(path_);
    uint64_t number = 0;
    {
      WriterLock lock(own);
      number = own.noteDurableCommit();
    }
    own.flushThrough(number, [] { raise(SIGKILL); });
    _exit(0);  // never reached: the flush kills the process
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  log.written.fetch_add(1);  // the child's commit is in the log too
  const uint64_t flushesBefore = state.flushes();
  state.flushThrough(mine, [&] { log.flush(); });
  EXPECT_GE(log.durable.load(), mine);
  EXPECT_EQ(state.flushes(), flushesBefore + 1);
  const uint64_t next = log.commit(state);
  state.flushThrough(next, [&] { log.flush(); });
  EXPECT_GE(log.durable.load(), next);
  EXPECT_EQ(log.flushes.load(), 2u);
}

// A commit that an earlier flush already covered waits for nothing.
TEST_F(GroupCommitTest, ACoveredCommitDoesNotFlushAgain) {
  SharedState state(path_);
  Log log;
  const uint64_t first = log.commit(state);
  const uint64_t second = log.commit(state);
  state.flushThrough(second, [&] { log.flush(); });
  state.flushThrough(first, [&] { log.flush(); });
  EXPECT_EQ(log.flushes.load(), 1u);
  EXPECT_GE(log.durable.load(), second);
}

}  // namespace
