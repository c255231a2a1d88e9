#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "oslayer/named_object.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace osl {
namespace {

// A wait without a limit sleeps until the event is set: an agent's thread
// that waits for commands for days is not woken while none comes.
TEST(NamedEventWait, AWaitWithoutLimitIsNotWokenUntilSet) {
  const std::string base = "osltest" + std::to_string(getpid()) + "-";
  NamedEvent awaited;
  NamedEvent quiet;
  bool existed = false;
  ASSERT_EQ(NamedEvent::create(base + "awaited", false, NamedAccess{}, awaited, existed), 0);
  ASSERT_EQ(NamedEvent::create(base + "quiet", false, NamedAccess{}, quiet, existed), 0);
  std::atomic<pid_t> waiterThread{0};
  int result = -1;
  std::thread waiter([&] {
    waiterThread = gettid();
    result = awaited.wait(-1);
  });
  ASSERT_TRUE(vela_test::waitUntil(
      [&] { return waiterThread != 0 && vela_test::threadSleeps(waiterThread); }));
  const int64_t before = vela_test::threadWakeups(waiterThread);
  // Three and a half seconds in which nobody sets the event.
  EXPECT_EQ(quiet.wait(3500), ETIMEDOUT);
  const int64_t after = vela_test::threadWakeups(waiterThread);
  ASSERT_EQ(awaited.set(), 0);
  waiter.join();
  EXPECT_EQ(result, 0);
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 1) << "the waiter was woken while nothing was set";
  unlinkNamed(base + "awaited");
  unlinkNamed(base + "quiet");
}

}  // namespace
}  // namespace osl
