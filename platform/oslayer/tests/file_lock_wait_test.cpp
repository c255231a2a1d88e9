#include "oslayer/file_lock_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "vela_test/ldif_directory.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace osl {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Two opens of one file: flock locks of separate opens exclude each other,
// in one process as between two.
struct HeldFile {
  vela_test::TempFolder folder{"osl-lock-wait"};
  std::string path = folder.path() + "/locked";
  int holder = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  int waiter = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  HeldFile() { EXPECT_EQ(::flock(holder, LOCK_EX), 0); }
  ~HeldFile() {
    if (holder >= 0) ::close(holder);
    if (waiter >= 0) ::close(waiter);
  }
};

// A waiter behind a long holder is woken a few times a second, not at
// every few milliseconds, and takes the lock soon once it is let go.
TEST(FileLockWait, AWaiterBehindALongHolderIsSeldomWoken) {
  HeldFile file;
  std::atomic<pid_t> waiterThread{0};
  std::atomic<bool> taken{false};
  std::thread waiter([&] {
    waiterThread = gettid();
    taken = lockExclusiveWithin(file.waiter, std::chrono::seconds(60));
  });
  ASSERT_TRUE(vela_test::waitUntil([&] { return waiterThread != 0; }));
  // Past the first short pauses, then one measured second of holding.
  std::this_thread::sleep_for(milliseconds(500));
  const int64_t before = vela_test::threadWakeups(waiterThread);
  std::this_thread::sleep_for(milliseconds(1000));
  const int64_t after = vela_test::threadWakeups(waiterThread);
  const auto released = steady_clock::now();
  ::close(std::exchange(file.holder, -1));
  waiter.join();
  EXPECT_TRUE(taken);
  EXPECT_LT(steady_clock::now() - released, std::chrono::seconds(5));
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 30) << "woken that often in one second of holding";
}

// The bound still holds: the wait ends at it, saying the lock is taken.
TEST(FileLockWait, TheWaitEndsAtItsBound) {
  HeldFile file;
  const auto start = steady_clock::now();
  errno = 0;
  EXPECT_FALSE(lockExclusiveWithin(file.waiter, milliseconds(700)));
  EXPECT_EQ(errno, EWOULDBLOCK);
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(700));
  EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(FileLockWait, AFreeLockIsTakenAtOnceAndABadDescriptorSaysSo) {
  HeldFile file;
  ::close(std::exchange(file.holder, -1));
  EXPECT_TRUE(lockExclusiveWithin(file.waiter, milliseconds(0)));
  errno = 0;
  EXPECT_FALSE(lockExclusiveWithin(-1, std::chrono::seconds(10)));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace osl
