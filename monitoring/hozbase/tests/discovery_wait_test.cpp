// The agent's discovery passes sleep until something raises them: a
// registration, the terminate, or the activity check's look at the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "hozbase/init_anchor.h"
#include "trace_capture.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace hoz {
namespace {

// Three and a half seconds in which nothing registers: a pass that looked
// at its table every second woke three times in them.
TEST(DiscoveryWait, APassSleepsUntilRaised) {
  testing::initializeOwnInstance();
  InitAnchor agent(kAgentEntryBytes, 10 * kApplicationEntryBytes, 2 * kSubsystemEntryBytes, 20480,
                   10, 2, 120);
  ASSERT_TRUE(agent.valid);
  std::atomic<pid_t> tid{0};
  std::atomic<int> passes{0};
  std::atomic<int> ended{-1};
  std::thread discovery([&] {
    tid = gettid();
    int result = 0;
    while ((result = agent.WaitForNewInlineService()) == 0) ++passes;
    ended = result;
  });
  ASSERT_TRUE(vela_test::waitUntil([&] { return tid != 0 && vela_test::threadSleeps(tid); }));
  const int passesBefore = passes;
  const int64_t before = vela_test::threadWakeups(tid);
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  const int64_t after = vela_test::threadWakeups(tid);
  const int passesQuiet = passes;
  agent.LookAtTables();
  EXPECT_TRUE(vela_test::waitUntil([&] { return passes > passesQuiet; }))
      << "the activity check's look ran no pass";
  agent.Terminate();
  discovery.join();
  EXPECT_EQ(ended, 3);
  ASSERT_GE(before, 0);
  EXPECT_EQ(passesQuiet, passesBefore) << "a pass ran while nothing was raised";
  EXPECT_LE(after - before, 1) << "the pass woke while nothing was raised";
}

}  // namespace
}  // namespace hoz
