#include "hozbase/thread_table.h"

#include <gtest/gtest.h>

#include <thread>

#include "thread_probe.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::eventually;
using testing::Probe;
using testing::probeRoutine;

// Starts the probe's routine and waits until it has ended.
hozThreadHandle runToEnd(Probe& probe) {
  hozThreadHandle handle;
  EXPECT_EQ(StartNamedThread(&handle, probeRoutine, &probe, __FILE__, __LINE__, "probe"),
            kThreadOk);
  const int waited = WaitNamedThread(&handle);
  EXPECT_TRUE(waited == kThreadOk || waited == kThreadEnded) << waited;
  EXPECT_TRUE(eventually([&] { return QueryThreadHandle(&handle) == kThreadEnded; }));
  return handle;
}

TEST(ThreadTable, ReusedWorkerKeepsItsThreadAndOldHandlesAreOld) {
  Probe first;
  const hozThreadHandle old = runToEnd(first);
  EXPECT_EQ(first.ownHandleCode, kThreadOk);
  Probe second;
  hozThreadHandle again = runToEnd(second);
  EXPECT_TRUE(pthread_equal(again.self, old.self));
  EXPECT_EQ(again.pThread, old.pThread);
  EXPECT_EQ(second.ranOn.load(), first.ranOn.load());
  hozThreadHandle kept = old;
  EXPECT_EQ(QueryThreadHandle(&kept), kThreadOld);
  EXPECT_EQ(WaitNamedThread(&kept), kThreadOld);
  EXPECT_EQ(WaitNamedThread(&again), kThreadEnded);
  hozThreadHandle stranger;
  EXPECT_EQ(QueryThreadHandle(&stranger), kThreadInvalid);
}

TEST(ThreadTable, WaitReturnsWhenTheRoutineEnds) {
  Probe probe;
  probe.gated = true;
  hozThreadHandle handle;
  ASSERT_EQ(StartNamedThread(&handle, probeRoutine, &probe, __FILE__, __LINE__, "gated"),
            kThreadOk);
  EXPECT_EQ(QueryThreadHandle(&handle), kThreadOk);
  // The gate opens once the wait below is registered with the record.
  std::thread opener([&] {
    ThreadRecord* record = handle.pThread;
    EXPECT_TRUE(eventually([&] {
      record->List->Lock();
      const bool waiting = record->Waiter != nullptr;
      record->List->Unlock();
      return waiting;
    }));
    probe.gate.post();
  });
  EXPECT_EQ(WaitNamedThread(&handle), kThreadOk);
  opener.join();
  EXPECT_NE(probe.ranOn.load(), 0u);
  testing::TraceCapture trace;
  DisplayThreads();
  EXPECT_TRUE(trace.saw(" free"));
}

TEST(ThreadTable, ThreadsTheTableDidNotStartHaveNoHandle) {
  hozThreadHandle handle;
  handle.pThread = reinterpret_cast<ThreadRecord*>(&handle);
  EXPECT_EQ(ReturnThreadHandle(&handle), kThreadEnded);
  EXPECT_EQ(handle.pThread, nullptr);
}

TEST(ThreadTable, AfterStopFreeThreadsAStartMakesANewThread) {
  Probe before;
  runToEnd(before);
  const uint64_t oldThread = before.ranOn;
  ASSERT_EQ(StopFreeThreads(), kThreadOk);
  ASSERT_TRUE(eventually([&] { return !testing::threadExists(oldThread); }));
  Probe after;
  runToEnd(after);
  EXPECT_NE(after.ranOn.load(), oldThread);
}

TEST(ThreadTable, ManyRoutinesAtOnce) {
  constexpr int kRoutines = 12;
  Probe probes[kRoutines];
  hozThreadHandle handles[kRoutines];
  for (int i = 0; i < kRoutines; ++i) {
    probes[i].gated = true;
    ASSERT_EQ(StartNamedThread(&handles[i], probeRoutine, &probes[i], __FILE__, __LINE__, "many"),
              kThreadOk);
  }
  for (int i = 0; i < kRoutines; ++i) probes[i].gate.post();
  for (int i = 0; i < kRoutines; ++i) {
    const int waited = WaitNamedThread(&handles[i]);
    EXPECT_TRUE(waited == kThreadOk || waited == kThreadEnded);
    EXPECT_TRUE(eventually([&] { return probes[i].ranOn.load() != 0; }));
  }
}

}  // namespace
}  // namespace hoz
