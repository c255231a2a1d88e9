// A registering process (of a build that links its entry before it fills
// it) killed inside its registration, holding the anchor lock, after it
// linked its entry and before it flagged it: the agent's next discovery
// pass gives the entry back, so no kill costs an entry.
#include <gtest/gtest.h>

#include "child_process.h"
#include "hozbase/init_anchor.h"
#include "hozbase/lock.h"
#include "trace_capture.h"

namespace hoz {
namespace {

TEST(TornRegistration, AnEntryLinkedButNeverFlaggedGoesBackToTheFreeList) {
  testing::initializeOwnInstance();
  testing::TraceCapture trace;
  InitAnchor agent(kAgentEntryBytes, 10 * kApplicationEntryBytes, 2 * kSubsystemEntryBytes, 20480,
                   10, 2, 120);
  ASSERT_TRUE(agent.valid);
  const int32_t firstFree = agent.common_shm->free_index;
  testing::ChildProcess registering([&](int report) {
    Lock anchorLock(agent.common_shm->AnchorLock);
    if (!anchorLock.valid || anchorLock.lock() != 0) testing::ChildProcess::say(report, 'x');
    // Where such an exit clears the taken entry before it fills it.
    const int32_t taken = agent.TakeFreeApplication();
    if (taken != firstFree) testing::ChildProcess::say(report, 'x');
    agent.entry_shm->flags = 0;
    testing::ChildProcess::say(report, 'T');
    testing::ChildProcess::linger();
  });
  ASSERT_EQ(registering.next(), 'T');
  registering.end(true);
  ASSERT_EQ(agent.common_shm->active_index, firstFree);

  agent.LookAtTables();
  ASSERT_EQ(agent.WaitForNewInlineService(), 0);
  EXPECT_EQ(agent.common_shm->active_index, kNoEntry);
  EXPECT_EQ(agent.common_shm->free_index, firstFree);
  EXPECT_TRUE(trace.saw("left half registered"));
  // The next registration takes the same entry.
  EXPECT_EQ(agent.TakeFreeApplication(), firstFree);
}

}  // namespace
}  // namespace hoz
