// Sleeping gets in separate processes: every wake a new message owes
// reaches a get that can use it. A lost wake shows as a sleeper that runs
// out its whole minute instead of being woken.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/shared_state.h"
#include "shared/waiter_table.h"
#include "tests/store_fixture.h"
#include "vela_test/holding_child.h"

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
  size_t startSleeper(const std::string& queue, bool selective, Leaves leaves = Leaves::AtTheEnd) {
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
        (void)!write(channel[1], "a", 1);
        const bool woken = wait.sleep(kLongSleepMillis);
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
  char answer(size_t sleeper) {
    char said = 0;
    return read(sleepers_[sleeper].answers, &said, 1) == 1 ? said : '?';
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

}  // namespace
