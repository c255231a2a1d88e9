#include <gtest/gtest.h>

#include <chrono>

#include "hozbase/thread_table.h"
#include "thread_probe.h"

namespace hoz {
namespace {

using testing::eventually;
using testing::Probe;

// In a test program of its own: no table operation may follow.
TEST(ThreadTableStop, StopAllThreadsEndsEveryWorker) {
  Probe idle;
  Probe busy;
  busy.gated = true;
  hozThreadHandle idleHandle;
  hozThreadHandle busyHandle;
  // The busy one first: the idle one then gets a thread of its own.
  ASSERT_EQ(StartNamedThread(&busyHandle, testing::probeRoutine, &busy, __FILE__, __LINE__, "busy"),
            kThreadOk);
  ASSERT_TRUE(eventually([&] { return busy.ownHandleCode.load() != 0; }));
  ASSERT_EQ(StartNamedThread(&idleHandle, testing::probeRoutine, &idle, __FILE__, __LINE__, "idle"),
            kThreadOk);
  ASSERT_TRUE(eventually([&] { return idle.ranOn.load() != 0; }));
  ASSERT_EQ(StopAllThreads(), kThreadOk);
  // The idle one is joined; the busy one works on past a short patience.
  EXPECT_EQ(WaitStoppedThreads(std::chrono::milliseconds(20)), 1);
  EXPECT_FALSE(testing::threadExists(idle.ranOn));
  busy.gate.post();
  // Once the wait returns no worker is left, not even one mid-exit.
  EXPECT_EQ(WaitStoppedThreads(std::chrono::seconds(60)), 0);
  ASSERT_NE(busy.ranOn.load(), 0u);
  EXPECT_FALSE(testing::threadExists(busy.ranOn));
  EXPECT_EQ(WaitStoppedThreads(std::chrono::seconds(60)), 0);
  hozThreadHandle late;
  EXPECT_EQ(StartNamedThread(&late, testing::probeRoutine, &idle, __FILE__, __LINE__, "late"),
            kThreadInvalid);
  EXPECT_EQ(QueryThreadHandle(&late), kThreadInvalid);
  EXPECT_EQ(ReturnThreadHandle(&late), kThreadEnded);
}

}  // namespace
}  // namespace hoz
