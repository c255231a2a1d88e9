// Sleeping gets in separate processes: every wake a new message owes
// reaches a get that can use it. A lost wake shows as a sleeper that runs
// out its whole minute instead of being woken.
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "oslayer/answer_pace.h"
#include "oslayer/spin_wait.h"
#include "oslayer/wait_cancel.h"
#include "shared/shared_state.h"
#include "shared/waiter_table.h"
#include "tests/store_fixture.h"
#include "vela_test/blocked_syscall.h"
#include "vela_test/holding_child.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace {

using mqs::QueueWait;
using mqs::SharedState;

constexpr int64_t kLongSleepMillis = 60000;

// A get of another process: arms, says 'a', sleeps, then says 'w' (woken)
// or 't' (its time ran out), and leaves at once or when the test ends.
struct Sleeper {
  pid_t pid = -1;
  int answers = -1;
  int stay = -1;  // closed: leave
};

enum class Leaves { AtOnce, AtTheEnd };

// How a sleeper watches its entry without sleeping: as every get of a
// process that has learnt nothing yet, never (it sleeps in the kernel at
// once), from the start until woken, or after a first sleep of half a
// second until woken (a watch that missed the wake would outlast the
// answer's wait).
using Plan = osl::AnswerPace::Plan;
constexpr int64_t kHour = 3600 * int64_t{1000000};
constexpr Plan kProcessPace{-1, -1};
constexpr Plan kNoLook{0, 0};
constexpr Plan kLookUntilWoken{0, kHour};
constexpr Plan kSleepThenLook{500000, kHour};

bool isProcessPace(const Plan& plan) { return plan.sleepMicros < 0; }

// Whether the process's main thread waits on a futex in the kernel.
bool inFutexWait(pid_t pid) { return vela_test::blockedSyscall(pid) == SYS_futex; }

// Two names whose fallback words are one.
std::pair<std::string, std::string> namesOfOneSlot() {
  const uint32_t wanted = SharedState::slotOf("A0");
  for (int n = 1;; ++n) {
    const std::string other = "A" + std::to_string(n);
    if (SharedState::slotOf(other) == wanted) return {"A0", other};
  }
}

class QueueWaitTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    path_ = file("QM.sync");
    state_ = std::make_unique<SharedState>(path_);
  }
  void TearDown() override {
    for (const Sleeper& sleeper : sleepers_) {
      kill(sleeper.pid, SIGKILL);
      waitpid(sleeper.pid, nullptr, 0);
      close(sleeper.answers);
      close(sleeper.stay);
    }
    state_.reset();
    QmgrFolderTest::TearDown();
  }

  // Returns once the sleeper is armed.
  size_t startSleeper(const std::string& queue, bool selective, Leaves leaves = Leaves::AtTheEnd,
                      Plan plan = kProcessPace) {
    int channel[2];
    int stay[2];
    EXPECT_EQ(pipe(channel), 0);
    EXPECT_EQ(pipe(stay), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      close(stay[1]);
      {
        SharedState own(path_);
        QueueWait wait(own, queue, selective);
        wait.arm();
        osl::AnswerPace pace(plan);
        (void)!write(channel[1], "a", 1);
        const bool woken =
            isProcessPace(plan) ? wait.sleep(kLongSleepMillis) : wait.sleep(kLongSleepMillis, pace);
        (void)!write(channel[1], woken ? "w" : "t", 1);
        char none;
        if (leaves == Leaves::AtTheEnd) (void)!read(stay[0], &none, 1);
      }
      _exit(0);
    }
    close(channel[1]);
    close(stay[0]);
    sleepers_.push_back({child, channel[0], stay[1]});
    EXPECT_EQ(answer(sleepers_.size() - 1), 'a');
    return sleepers_.size() - 1;
  }
  // '?' when none came within two sleeps' time.
  char answer(size_t sleeper) {
    pollfd answers{sleepers_[sleeper].answers, POLLIN, 0};
    char said = 0;
    return poll(&answers, 1, static_cast<int>(2 * kLongSleepMillis)) == 1 &&
                   read(sleepers_[sleeper].answers, &said, 1) == 1
               ? said
               : '?';
  }

  // Gets of two queues of one slot: a message on each wakes its own.
  void expectEachQueueWakesItsOwn(bool secondSelective) {
    const auto [a, b] = namesOfOneSlot();
    const size_t onA = startSleeper(a, false);
    const size_t onB = startSleeper(b, secondSelective);
    state_->signal(b, 1);
    EXPECT_EQ(answer(onB), 'w');
    state_->signal(a, 1);
    EXPECT_EQ(answer(onA), 'w');
  }

  std::string path_;
  std::unique_ptr<SharedState> state_;
  std::vector<Sleeper> sleepers_;
};

TEST_F(QueueWaitTest, ANewMessageWakesAPlainGetBesideASelectiveOne) {
  const size_t selective = startSleeper("Q", true);
  const size_t plain = startSleeper("Q", false);
  state_->signal("Q", 1);
  EXPECT_EQ(answer(selective), 'w');
  EXPECT_EQ(answer(plain), 'w');
}

// A wake while the get watches its entry ends the watch (the waker does not
// wait for it), also a watch after a first sleep; one while it sleeps in the
// kernel, first or at once, wakes it there.
TEST_F(QueueWaitTest, AWakeDuringTheWatchEndsIt) {
  const size_t watching = startSleeper("Q", false, Leaves::AtTheEnd, kLookUntilWoken);
  state_->signal("Q", 1);
  EXPECT_EQ(answer(watching), 'w');
}

TEST_F(QueueWaitTest, AWakeDuringTheWatchAfterAFirstSleepEndsIt) {
  // A process that may run on one CPU never watches: its get sleeps in the
  // kernel throughout, which AWakeAfterTheGetSleepsInTheKernelWakesIt covers.
  if (!osl::spinCanPay()) GTEST_SKIP() << "gets on one CPU never watch their entry";
  const size_t watching = startSleeper("Q", false, Leaves::AtTheEnd, kSleepThenLook);
  // In its first sleep, then past it: running, not in the kernel's wait.
  ASSERT_TRUE(vela_test::waitUntil([&] { return inFutexWait(sleepers_[watching].pid); }));
  ASSERT_TRUE(vela_test::waitUntil([&] {
    std::ifstream calls("/proc/" + std::to_string(sleepers_[watching].pid) + "/syscall");
    std::string word;
    return calls >> word && word == "running";
  }));
  state_->signal("Q", 1);
  EXPECT_EQ(answer(watching), 'w');
}

TEST_F(QueueWaitTest, AWakeAfterTheGetSleepsInTheKernelWakesIt) {
  for (const Plan plan : {kNoLook, Plan{30 * int64_t{1000000}, 30 * int64_t{1000000} + 1}}) {
    const size_t asleep = startSleeper("Q", false, Leaves::AtTheEnd, plan);
    ASSERT_TRUE(vela_test::waitUntil([&] { return inFutexWait(sleepers_[asleep].pid); }));
    state_->signal("Q", 1);
    EXPECT_EQ(answer(asleep), 'w') << plan.sleepMicros;
  }
}

// A get that waits on an idle queue, in steps as a long get does, after a
// pace learnt from quick answers: each step that runs out is one sleep in
// the kernel, not a short first sleep and a second one, whatever the runs
// out taught.
TEST_F(QueueWaitTest, WaitsThatRunOutSleepOncePerStep) {
  if (!osl::spinCanPay()) GTEST_SKIP() << "gets on one CPU never plan a first sleep";
  constexpr int kSteps = 40;
  constexpr int64_t kStepMillis = 20;
  osl::AnswerPace pace(mqs::WaiterTable::kMostLookMicros);
  for (int i = 0; i < 16; ++i) pace.answered(20);
  QueueWait wait(*state_, "IDLE", false);
  const pid_t self = gettid();
  const int64_t before = vela_test::threadWakeups(self);
  for (int step = 0; step < kSteps; ++step) {
    wait.arm();
    EXPECT_FALSE(wait.sleep(kStepMillis, pace)) << step;
  }
  const int64_t woken = vela_test::threadWakeups(self) - before;
  EXPECT_LE(woken, kSteps + kSteps / 8);
}

// A run-out that ends the wait teaches the pace that answers are not due
// (an idle queue: it learns afresh); a slice of a wait that goes on, as an
// endless get sleeps in, keeps what the pace learnt.
TEST_F(QueueWaitTest, OnlyTheRunOutThatEndsTheWaitTeachesThePace) {
  const struct {
    bool endsWait;
    bool keepsLearnt;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    osl::AnswerPace pace(mqs::WaiterTable::kMostLookMicros);
    for (int i = 0; i < 16; ++i) pace.answered(20);
    QueueWait wait(*state_, "IDLE", false);
    ASSERT_TRUE(wait.inTable());
    wait.arm();
    EXPECT_FALSE(wait.sleep(20, pace, c.endsWait));
    EXPECT_EQ(pace.typicalMicros() == 20, c.keepsLearnt) << "ends the wait: " << c.endsWait;
  }
}

// Two processes pass a turn back and forth, each waiting for its own as a
// get does (arm, look, sleep), so wakes meet gets in every step: spinning,
// marking themselves sleeping, in the kernel. A wake lost anywhere shows as
// a sleep that runs out.
TEST_F(QueueWaitTest, TurnsPassedQuicklyLoseNoWake) {
  constexpr uint32_t kTurns = 1000;
  constexpr int64_t kTurnMillis = 10000;
  // Besides the fixed plans, a pace that learns from the turns themselves.
  const Plan learning{-2, -2};
  for (const Plan plan : {kNoLook, Plan{0, 20}, Plan{50, 200}, kLookUntilWoken, learning}) {
    void* shared =
        mmap(nullptr, sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    uint32_t* turn = static_cast<uint32_t*>(shared);
    // Plays every other turn, from `first`; how many sleeps ran out.
    const auto play = [&](SharedState& state, const char* mine, const char* other, uint32_t first) {
      osl::AnswerPace fixed(plan);
      osl::AnswerPace learnt(mqs::WaiterTable::kMostLookMicros);
      osl::AnswerPace& pace = plan.sleepMicros == learning.sleepMicros ? learnt : fixed;
      int lapsed = 0;
      for (uint32_t next = first; next < 2 * kTurns; next += 2) {
        QueueWait wait(state, mine, false);
        for (;;) {
          wait.arm();
          if (__atomic_load_n(turn, __ATOMIC_ACQUIRE) == next) break;
          if (!wait.sleep(kTurnMillis, pace)) ++lapsed;
        }
        __atomic_store_n(turn, next + 1, __ATOMIC_RELEASE);
        state.signal(other, 1);
      }
      return lapsed;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SharedState own(path_);
      _exit(play(own, "PONG", "PING", 1));
    }
    EXPECT_EQ(play(*state_, "PING", "PONG", 0), 0) << plan.sleepMicros << "/" << plan.spinUntil;
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << plan.sleepMicros << " " << status;
    munmap(shared, sizeof(uint32_t));
  }
}

TEST_F(QueueWaitTest, EveryMessageWakesAGetOfItsOwn) {
  const size_t first = startSleeper("Q", false);
  const size_t second = startSleeper("Q", false);
  state_->signal("Q", 1);
  state_->signal("Q", 1);
  EXPECT_EQ(answer(first), 'w');
  EXPECT_EQ(answer(second), 'w');
}

// The first woken leaves without taking anything: the wake goes on.
TEST_F(QueueWaitTest, AGetThatLeavesPassesItsWakeOn) {
  const size_t first = startSleeper("Q", false, Leaves::AtOnce);
  const size_t second = startSleeper("Q", false);
  state_->signal("Q", 1);
  EXPECT_EQ(answer(first), 'w');
  EXPECT_EQ(answer(second), 'w');
}

// The first queue's get sleeps first, so it is the one a wake that mixed
// the queues up would reach.
TEST_F(QueueWaitTest, QueuesOfOneSlotWakeOnlyTheirOwnGets) { expectEachQueueWakesItsOwn(false); }

// With every entry held, gets sleep on their queue's slot word.
TEST_F(QueueWaitTest, AFullTableStillWakesEveryGet) {
  std::vector<std::unique_ptr<QueueWait>> holders;
  for (uint32_t i = 0; i < mqs::WaiterTable::kEntries; ++i)
    holders.push_back(std::make_unique<QueueWait>(*state_, "HELD", false));
  expectEachQueueWakesItsOwn(true);
}

TEST_F(QueueWaitTest, ADeadGetsEntryIsNotWoken) {
  const size_t dead = startSleeper("Q", false);
  kill(sleepers_[dead].pid, SIGKILL);
  waitpid(sleepers_[dead].pid, nullptr, 0);
  const size_t live = startSleeper("Q", false);
  state_->signal("Q", 1);
  EXPECT_EQ(answer(live), 'w');
}

// The entries of processes that died are taken back when the table is full.
TEST_F(QueueWaitTest, DeadProcessesEntriesAreTakenBack) {
  const vela_test::HoldingChild child = vela_test::forkHolding([&](auto tell) {
    SharedState own(path_);
    std::vector<std::unique_ptr<QueueWait>> held;
    for (uint32_t i = 0; i < mqs::WaiterTable::kEntries; ++i)
      held.push_back(std::make_unique<QueueWait>(own, "HELD", false));
    tell('h');
  });
  ASSERT_EQ(child.said, 'h');
  const pid_t holder = child.pid;
  EXPECT_FALSE(QueueWait(*state_, "Q", false).inTable());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(QueueWait(*state_, "Q", false).inTable());
}

// A cancel that lands after a cancellable get's last look at it, just
// before it sleeps, ends the sleep at once: in its entry of the table, and
// on its queue's slot word when the table is full.
class CancelledSleepTest : public QueueWaitTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    osl::setBeforeCancellableSleepForTesting(nullptr);
    osl::resumeWaits();
    QueueWaitTest::TearDown();
  }
};

TEST_P(CancelledSleepTest, ACancelJustBeforeTheSleepEndsIt) {
  const bool fullTable = GetParam();
  std::vector<std::unique_ptr<QueueWait>> holders;
  if (fullTable)
    for (uint32_t i = 0; i < mqs::WaiterTable::kEntries; ++i)
      holders.push_back(std::make_unique<QueueWait>(*state_, "HELD", false));
  QueueWait wait(*state_, "Q", false, true);
  ASSERT_EQ(!fullTable, wait.inTable());
  wait.arm();
  osl::setBeforeCancellableSleepForTesting([] { osl::cancelWaits(); });
  osl::AnswerPace pace(kNoLook);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wait.sleep(kLongSleepMillis, pace));
  // A sleep the cancel missed runs its whole minute.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(kLongSleepMillis / 2));
}

INSTANTIATE_TEST_SUITE_P(InTableOrOnTheSlotWord, CancelledSleepTest, ::testing::Bool());

}  // namespace
