// The queue manager's write lock across processes: a taker that finds it
// held waits (first trying, then asleep) until the holder lets go, and a
// holder that dies leaves it to the next taker.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "shared_state.h"
#include "store_fixture.h"

namespace {

using mqs::SharedState;
using mqs::WriterLock;

// Another process that takes the lock, says so, then lets go when its pipe
// is closed, or is killed holding it.
class Holder {
 public:
  explicit Holder(const std::string& path) {
    int said[2], release[2];
    EXPECT_EQ(pipe(said), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(said[0]);
      close(release[1]);
      SharedState own(path);
      own.lockWriter();
      (void)!write(said[1], "h", 1);
      char none = 0;
      (void)!read(release[0], &none, 1);  // until the test closes its end
      own.unlockWriter();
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

class WriterLockTest : public QmgrFolderTest {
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

class WriterLockEndTest : public WriterLockTest, public ::testing::WithParamInterface<Ends> {};

TEST_P(WriterLockEndTest, ATakerWaitsForTheHolderToEnd) {
  Holder holder(path_);
  std::atomic<bool> taken{false};
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  std::thread taker([&] {
    WriterLock lock(*state_);
    taken = true;
    (void)!write(done[1], "t", 1);
  });
  // Held by a live process: still not taken long after any spin has ended.
  pollfd waiting{done[0], POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 200), 0);
  EXPECT_FALSE(taken);
  if (GetParam() == Ends::LetsGo)
    holder.letGo();
  else
    holder.die();
  EXPECT_EQ(poll(&waiting, 1, 60000), 1);
  taker.join();
  EXPECT_TRUE(taken);
  close(done[0]);
  close(done[1]);
  // And free again afterwards, for this process and others.
  { WriterLock again(*state_); }
  Holder next(path_);
  next.letGo();
}

TEST_F(WriterLockTest, ALockLeftByADeadHolderIsTakenAtOnce) {
  Holder holder(path_);
  holder.die();
  for (int round = 0; round < 2; ++round) WriterLock lock(*state_);
  Holder next(path_);
  next.letGo();
}

INSTANTIATE_TEST_SUITE_P(Holders, WriterLockEndTest, ::testing::Values(Ends::LetsGo, Ends::Dies));

}  // namespace
