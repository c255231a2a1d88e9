#include <gtest/gtest.h>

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
  ASSERT_EQ(StartNamedThread(&idleHandle, testing::probeRoutine, &idle, __FILE__, __LINE__, "idle"),
            kThreadOk);
  ASSERT_TRUE(eventually([&] { return idle.ranOn.load() != 0; }));
  ASSERT_EQ(StartNamedThread(&busyHandle, testing::probeRoutine, &busy, __FILE__, __LINE__, "busy"),
            kThreadOk);
  ASSERT_TRUE(eventually([&] { return busy.ownHandleCode.load() != 0; }));
  ASSERT_EQ(StopAllThreads(), kThreadOk);
  busy.gate.post();
  ASSERT_TRUE(eventually([&] { return busy.ranOn.load() != 0; }));
  EXPECT_TRUE(eventually(
      [&] { return !testing::threadExists(idle.ranOn) && !testing::threadExists(busy.ranOn); }));
  hozThreadHandle late;
  EXPECT_EQ(StartNamedThread(&late, testing::probeRoutine, &idle, __FILE__, __LINE__, "late"),
            kThreadInvalid);
  EXPECT_EQ(QueryThreadHandle(&late), kThreadInvalid);
  EXPECT_EQ(ReturnThreadHandle(&late), kThreadEnded);
}

}  // namespace
}  // namespace hoz
