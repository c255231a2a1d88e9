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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/shared_layout.h"
#include "shared/shared_memory.h"
#include "shared/shared_state.h"
#include "tests/store_fixture.h"
#include "vela_test/holding_child.h"
#include "vela_test/shell_command.h"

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

// The file's bytes as another process of the queue manager sees them.
class SyncView {
 public:
  explicit SyncView(const std::string& path) {
    osl::MappedFile::SetUp how;
    how.leastBytes = sizeof(SharedState::Layout);
    how.usable = [](void*, size_t) { return true; };
    file_ = mqs::mapShared(path, how);
  }
  mqs::GroupCommit& commits() { return static_cast<SharedState::Layout*>(file_.data())->commits; }
  int marked() {
    return __builtin_popcountll(__atomic_load_n(&commits().waiters.marked, __ATOMIC_SEQ_CST));
  }
  uint64_t followerWaits() { return __atomic_load_n(&commits().flushRounds, __ATOMIC_SEQ_CST); }

 private:
  osl::MappedFile file_;
};

// Flushes that run until the test lets them end, each on a thread of its
// own; let end and joined at the latest when this goes.
struct HeldFlushes {
  explicit HeldFlushes(Log& flushed) : log(flushed) {}
  ~HeldFlushes() { end(); }
  Log& log;
  std::atomic<bool> open{false};
  std::vector<std::thread> threads;
  void start(SharedState& state) {
    threads.emplace_back([this, &state] {
      const uint64_t number = log.commit(state);
      state.flushThrough(number, [this] { run(); });
    });
  }
  void end() {
    open.store(true);
    for (std::thread& thread : threads) thread.join();
    threads.clear();
  }
  void run() {
    log.running.fetch_add(1);
    const uint64_t covered = log.written.load();
    while (!open.load()) std::this_thread::yield();
    raiseTo(log.durable, covered);
    log.flushes.fetch_add(1);
    log.running.fetch_sub(1);
  }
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
  EXPECT_EQ(state.durableCommits(), uint64_t{kThreads * kCommits});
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

// A flush whose caller is not the only one waiting does not wait for
// followers; once a waiter is killed in its wait, a lone caller's flush
// waits for them again (the dead one is not counted).
TEST_F(GroupCommitTest, AWaiterKilledInItsWaitLeavesTheLoneFlushItsFollowers) {
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();  // before any thread of the test starts
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char none = 0;
    if (read(go[0], &none, 1) != 1) _exit(1);
    SharedState own(path_);
    uint64_t number = 0;
    {
      WriterLock lock(own);
      number = own.noteDurableCommit();
    }
    // Both flush slots are held: this caller waits for one of them.
    own.flushThrough(number, [] {});
    _exit(0);  // reached only when a flush covered the commit
  }
  close(go[0]);
  SharedState state(path_);
  SyncView view(path_);
  Log log;
  HeldFlushes held(log);
  // Two flushes run and hold both slots; only the first is a lone waiter.
  for (int i = 0; i < mqs::kFlushSlots; ++i) {
    held.start(state);
    ASSERT_TRUE(vela_test::waitUntil([&] { return log.running.load() == i + 1; }));
  }
  EXPECT_EQ(view.followerWaits(), 1u);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  ASSERT_TRUE(vela_test::waitUntil([&] { return view.marked() == mqs::kFlushSlots + 1; }));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  log.written.fetch_add(1);  // the child's commit is in the log too
  held.end();
  const uint64_t before = view.followerWaits();
  const uint64_t number = log.commit(state);
  state.flushThrough(number, [&] { log.flush(); });
  EXPECT_EQ(view.followerWaits(), before + 1);
  EXPECT_GE(log.durable.load(), number);
  EXPECT_EQ(view.marked(), 0);
}

// Another process waiting for a flush counts while it lives; killed in its
// wait it counts no longer, and its mark is cleared by the look.
TEST_F(GroupCommitTest, OnlyLivingWaitersCountAsOthers) {
  struct Case {
    bool killed;
    bool othersWait;
  };
  const Case cases[] = {{false, true}, {true, false}};
  SharedState state(path_);
  SyncView view(path_);
  for (const Case& c : cases) {
    const vela_test::HoldingChild held = vela_test::forkHolding([&](auto tell) {
      const mqs::FlushWaiting waiting(view.commits().waiters);
      tell('w');
    });
    ASSERT_EQ(held.said, 'w');
    const pid_t child = held.pid;
    {
      const mqs::FlushWaiting mine(view.commits().waiters);
      if (c.killed) {
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
      }
      EXPECT_EQ(mine.othersWait(), c.othersWait) << "killed " << c.killed;
    }
    if (!c.killed) {
      kill(child, SIGKILL);
      ASSERT_EQ(waitpid(child, nullptr, 0), child);
    }
  }
  EXPECT_EQ(view.marked(), 0);
}

// A caller that finds every slot held counts as one among others.
TEST_F(GroupCommitTest, AWaiterWithoutASlotSeesOthers) {
  SharedState state(path_);
  SyncView view(path_);
  std::vector<std::unique_ptr<mqs::FlushWaiting>> held;
  for (int i = 0; i < mqs::FlushWaiters::kSlots; ++i)
    held.push_back(std::make_unique<mqs::FlushWaiting>(view.commits().waiters));
  EXPECT_EQ(view.marked(), mqs::FlushWaiters::kSlots);
  EXPECT_TRUE(mqs::FlushWaiting(view.commits().waiters).othersWait());
  held.clear();
  EXPECT_EQ(view.marked(), 0);
  EXPECT_FALSE(mqs::FlushWaiting(view.commits().waiters).othersWait());
}

// A lone flush waits for followers only after a flush long enough to be
// worth sharing; after a short one it starts at once. The wait here sees no
// follower, which the file counts.
TEST_F(GroupCommitTest, OnlyALongLastFlushMakesALoneFlushWaitForFollowers) {
  struct Case {
    int64_t lastFlushMicros;
    uint32_t missesAfter;
  };
  const Case cases[] = {{500, 0}, {4000, 1}};
  int run = 0;
  for (const Case& c : cases) {
    const std::string path = file("QM" + std::to_string(run++) + ".sync");
    SharedState state(path);
    SyncView view(path);
    __atomic_store_n(&view.commits().lastFlushMicros, c.lastFlushMicros, __ATOMIC_SEQ_CST);
    Log log;
    const uint64_t number = log.commit(state);
    state.flushThrough(number, [&] { log.flush(); });
    EXPECT_GE(log.durable.load(), number);
    EXPECT_EQ(__atomic_load_n(&view.commits().followerMisses, __ATOMIC_SEQ_CST), c.missesAfter)
        << "last flush " << c.lastFlushMicros << " us";
  }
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
