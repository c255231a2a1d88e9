// Robust process-shared locks: a holder that dies leaves the lock taken and
// consistent for the next taker, who is told; an ordinary take is not.
#include "oslayer/robust_mutex.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

// A lock in memory a forked child shares.
// A lock in memory a forked child shares, and a word its holder sets just
// before it lets go.
class SharedLock {
 public:
  SharedLock() {
    void* memory =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(memory, MAP_FAILED);
    shared_ = static_cast<Shared*>(memory);
    osl::initRobustMutex(&shared_->mutex);
  }
  ~SharedLock() { munmap(shared_, sizeof(Shared)); }
  pthread_mutex_t* get() { return &shared_->mutex; }
  uint32_t& lettingGo() { return shared_->lettingGo; }

 private:
  struct Shared {
    pthread_mutex_t mutex;
    uint32_t lettingGo;
  };
  Shared* shared_;
};

void holdFor(int64_t micros) {
  timespec pause{static_cast<time_t>(micros / 1000000), static_cast<long>(micros % 1000000) * 1000};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

TEST(RobustMutex, PlainTakeAndRelease) {
  SharedLock lock;
  for (auto take :
       {osl::lockRobust, +[](pthread_mutex_t* m) { return osl::lockRobustSoon(m, 5); }}) {
    const osl::RobustTake taken = take(lock.get());
    EXPECT_EQ(taken.error, 0);
    EXPECT_FALSE(taken.ownerDied);
    EXPECT_EQ(pthread_mutex_unlock(lock.get()), 0);
  }
}

TEST(RobustMutex, HolderThatDiesLeavesItToTheNextTaker) {
  for (bool soon : {false, true}) {
    SharedLock lock;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      osl::lockRobust(lock.get());
      _exit(0);  // dies holding it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const osl::RobustTake taken =
        soon ? osl::lockRobustSoon(lock.get(), 20) : osl::lockRobust(lock.get());
    EXPECT_EQ(taken.error, 0);
    EXPECT_TRUE(taken.ownerDied);
    EXPECT_EQ(pthread_mutex_unlock(lock.get()), 0);
    // Made consistent: the next take is an ordinary one.
    const osl::RobustTake again = osl::lockRobust(lock.get());
    EXPECT_EQ(again.error, 0);
    EXPECT_FALSE(again.ownerDied);
    EXPECT_EQ(pthread_mutex_unlock(lock.get()), 0);
  }
}

// Another process holds the lock while the taker tries: it is taken only
// once the holder let it go (or died), whether that came within the spin or
// after the taker went to sleep on it.
TEST(RobustMutex, SoonTakeWaitsForTheHolder) {
  struct Case {
    const char* what;
    int64_t holdMicros;
    int64_t spinMicros;
    bool dies;
  };
  const Case cases[] = {
      {"released within the spin", 200, 100000, false},
      {"released after the spin", 20000, 50, false},
      {"no spin at all", 2000, 0, false},
      {"dies within the spin", 200, 100000, true},
      {"dies after the spin", 20000, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedLock lock;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      osl::lockRobust(lock.get());
      const char held = 1;
      if (write(ready[1], &held, 1) != 1) _exit(2);
      holdFor(c.holdMicros);
      __atomic_store_n(&lock.lettingGo(), 1, __ATOMIC_SEQ_CST);
      if (!c.dies) pthread_mutex_unlock(lock.get());
      _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    const osl::RobustTake taken = osl::lockRobustSoon(lock.get(), c.spinMicros);
    EXPECT_EQ(taken.error, 0);
    EXPECT_EQ(taken.ownerDied, c.dies);
    EXPECT_EQ(__atomic_load_n(&lock.lettingGo(), __ATOMIC_SEQ_CST), 1u);
    EXPECT_EQ(pthread_mutex_unlock(lock.get()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(ready[1]);
  }
}

}  // namespace
