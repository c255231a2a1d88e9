// Another process of the group may cut a channel object short under its
// mappings: the side that touches it next reports the lost memory and
// drops that connection, and nobody ends on SIGBUS.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "hozbase/init_anchor.h"
#include "queue_ends.h"
#include "trace_capture.h"

namespace hoz {
namespace {

void shrinkToNothing(const Shm& memory) {
  const int fd = shm_open(("/" + memory.info.key.text()).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << memory.info.key.name;
  ASSERT_EQ(ftruncate(fd, 0), 0);
  close(fd);
}

TEST(ShrunkMemory, ARingCutShortEndsTheConnectionAtWhicheverEndTouchesItFirst) {
  testing::initializeOwnInstance();
  SetNotifyWaitMillisForTesting(50);
  const auto record = testing::pattern(40, 5);
  for (const bool writerFirst : {true, false}) {
    SCOPED_TRACE(writerFirst ? "writer first" : "reader first");
    testing::QueuePair q(kDqLocalQueue | kDqSegments);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
    ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
    ASSERT_EQ(q.drain().size(), 1u);
    shrinkToNothing(q.memory);
    const auto write = [&] { return q.writer.write(&q.writerReports, 1, record.data(), 40); };
    const auto read = [&] { return q.reader.read_dq(&q.readerReports, 0); };
    if (writerFirst) {
      EXPECT_EQ(write(), 10);
    }
    EXPECT_EQ(read(), 9);
    if (!writerFirst) {
      EXPECT_EQ(write(), 10);
    }
    // Every later call says the same: the connection is gone.
    EXPECT_EQ(read(), 9);
    EXPECT_EQ(q.writer.write_queued(&q.writerReports), 0) << "nothing is queued";
    EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_SHM_WRITE), 1);
    EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_SHM_READ), 2);
    EXPECT_TRUE(q.drain().empty());
  }
  SetNotifyWaitMillisForTesting(5000);
}

// The agent's discovery pass finds its application table cut short at the
// activity check's look, when no process registers, and makes a fresh one
// of the same size with every entry free; a view that touched the old table
// is told it is gone.
TEST(ShrunkMemory, TheAgentMakesAShrunkApplicationTableAfresh) {
  testing::initializeOwnInstance();
  testing::TraceCapture trace;
  InitAnchor agent(kAgentEntryBytes, 10 * kApplicationEntryBytes, 2 * kSubsystemEntryBytes, 20480,
                   10, 2, 120);
  ASSERT_TRUE(agent.valid);
  Anchor view("view");
  ASSERT_TRUE(view.valid);
  ASSERT_EQ(view.TakeFreeApplication(), 0);
  const ShmInfo before = agent.common_shm->ApplicationTable;
  shrinkToNothing(*agent.applicationTable);
  ASSERT_TRUE(view.get_entry(0, 0));
  EXPECT_EQ(view.entry_shm->flags, 0u) << "zeros where the shrunk table was";
  EXPECT_EQ(view.UpdateShm(), 0);
  EXPECT_TRUE(view.MemoryLost());

  agent.LookAtTables();
  EXPECT_EQ(agent.WaitForNewInlineService(), 0);
  EXPECT_TRUE(trace.saw("shrank under its mapping"));
  EXPECT_FALSE(agent.common_shm->ApplicationTable.key == before.key);
  EXPECT_EQ(agent.ApplicationCapacity(), 10u);
  EXPECT_EQ(agent.common_shm->free_index, 0);
  EXPECT_EQ(agent.common_shm->active_index, kNoEntry);
  // A new view registers in the fresh table.
  Anchor again("again");
  ASSERT_TRUE(again.valid);
  EXPECT_EQ(again.TakeFreeApplication(), 0);
  EXPECT_EQ(agent.common_shm->active_index, 0);
  ASSERT_TRUE(agent.get_entry(0, 0));
  EXPECT_EQ(agent.entry_shm->flags, kEntryNew);
  EXPECT_FALSE(agent.MemoryLost());
}

}  // namespace
}  // namespace hoz
