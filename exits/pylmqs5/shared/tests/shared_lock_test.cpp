// The queue manager's shared locks across processes (the write lock and
// the lock of the held messages): a taker that finds one held waits (first
// trying, then asleep) until the holder lets go, and a holder that dies
// leaves it to the next taker.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "shared/shared_state.h"
#include "tests/store_fixture.h"

namespace {

using mqs::Claims;
using mqs::SharedState;
using mqs::WriterLock;

enum class Lock { Writer, Claims };

// Holds the lock while it lives.
class Taken {
 public:
  Taken(SharedState& state, Lock lock) {
    if (lock == Lock::Writer)
      writer_.emplace(state);
    else
      claims_.emplace(state);
  }

 private:
  std::optional<WriterLock> writer_;
  std::optional<Claims> claims_;
};

// Another process that takes the lock, says so, then lets go when its pipe
// is closed, or is killed holding it.
class Holder {
 public:
  Holder(const std::string& path, Lock lock) {
    int said[2], release[2];
    EXPECT_EQ(pipe(said), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(said[0]);
      close(release[1]);
      SharedState own(path);
      {
        Taken taken(own, lock);
        (void)!write(said[1], "h", 1);
        char none = 0;
        (void)!read(release[0], &none, 1);  // until the test closes its end
      }
      _exit(0);
    }
    close(said[1]);
    close(release[0]);
    release_ = release[1];
    char answer = 0;
    EXPECT_EQ(read(said[0], &answer, 1), 1);
    close(said[0]);
  }
  ~Holder() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  void letGo() {
    close(release_);
    release_ = -1;
  }
  void die() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

class SharedLockTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    path_ = file("QM.sync");
    state_ = std::make_unique<SharedState>(path_);
  }
  std::string path_;
  std::unique_ptr<SharedState> state_;
};

enum class Ends { LetsGo, Dies };

class SharedLockEndTest : public SharedLockTest,
                          public ::testing::WithParamInterface<std::tuple<Lock, Ends>> {};

TEST_P(SharedLockEndTest, ATakerWaitsForTheHolderToEnd) {
  const auto [which, ends] = GetParam();
  Holder holder(path_, which);
  std::atomic<bool> taken{false};
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  std::thread taker([&, which = which] {
    Taken lock(*state_, which);
    taken = true;
    (void)!write(done[1], "t", 1);
  });
  // Held by a live process: still not taken long after any spin has ended.
  pollfd waiting{done[0], POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 200), 0);
  EXPECT_FALSE(taken);
  if (ends == Ends::LetsGo)
    holder.letGo();
  else
    holder.die();
  EXPECT_EQ(poll(&waiting, 1, 60000), 1);
  taker.join();
  EXPECT_TRUE(taken);
  close(done[0]);
  close(done[1]);
  // And free again afterwards, for this process and others.
  { Taken again(*state_, which); }
  Holder next(path_, which);
  next.letGo();
}

class SharedLockLeftTest : public SharedLockTest, public ::testing::WithParamInterface<Lock> {};

TEST_P(SharedLockLeftTest, ALockLeftByADeadHolderIsTakenAtOnce) {
  Holder holder(path_, GetParam());
  holder.die();
  for (int round = 0; round < 2; ++round) Taken lock(*state_, GetParam());
  Holder next(path_, GetParam());
  next.letGo();
}

INSTANTIATE_TEST_SUITE_P(Holders, SharedLockEndTest,
                         ::testing::Combine(::testing::Values(Lock::Writer, Lock::Claims),
                                            ::testing::Values(Ends::LetsGo, Ends::Dies)));
INSTANTIATE_TEST_SUITE_P(Holders, SharedLockLeftTest,
                         ::testing::Values(Lock::Writer, Lock::Claims));

}  // namespace
