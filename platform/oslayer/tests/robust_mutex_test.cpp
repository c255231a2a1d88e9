// Robust process-shared locks: a holder that dies leaves the lock taken and
// consistent for the next taker, who is told; an ordinary take is not.
#include "oslayer/robust_mutex.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A lock in memory a forked child shares.
class SharedLock {
 public:
  SharedLock() {
    void* memory = mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(memory, MAP_FAILED);
    mutex_ = static_cast<pthread_mutex_t*>(memory);
    osl::initRobustMutex(mutex_);
  }
  ~SharedLock() { munmap(mutex_, sizeof(pthread_mutex_t)); }
  pthread_mutex_t* get() { return mutex_; }

 private:
  pthread_mutex_t* mutex_;
};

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

}  // namespace
