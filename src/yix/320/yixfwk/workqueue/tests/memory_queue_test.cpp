// The in-memory work queue over a real connection: its units of work are
// the connection's local syncpoint.
#include <gtest/gtest.h>

#include <string>

#include "workqueue/tests/unit_of_work_checks.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace {

class MemoryQueueTest : public yix_test::WorkQueueTest {
 protected:
  // The records a browse walks over.
  int records() {
    // Flags of 0 match every record. The walk ends at any code other than 0, and peeks take
    // nothing out, so the count can be repeated.
    yix_test::Record probe("", 0, "");
    int found = 0;
    for (int rc = storage_.peek_first(hpyl_, &probe, 0); rc == 0;
         rc = storage_.peek_next(hpyl_, &probe, 0))
      ++found;
    return found;
  }

  // storage_ is given the address of descriptor_, so descriptor_ is declared first and destroyed
  // last.
  yixStorageDescriptor descriptor_{"MEMQ", false, 0, 0};
  yixStorage storage_{&descriptor_};
};

TEST_F(MemoryQueueTest, RolledBackWriteLeavesNothing) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  yix_test::expectRolledBackWriteLeavesNothing(storage_, hpyl_);
  EXPECT_EQ(0, records());
}

TEST_F(MemoryQueueTest, RolledBackReadPutsTheRecordBack) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  yix_test::expectRolledBackReadPutsTheRecordBack(storage_, hpyl_);
}

TEST_F(MemoryQueueTest, CommittedWriteStaysAndReadForUpdateHoldsTheLock) {
  PYLSYNC sync = yix_test::localSync();
  yix_test::Record written("TID-C", 32, "v1");
  // No open comes first: the queue in memory takes writes without one.
  ASSERT_EQ(0, storage_.write(hpyl_, &written, &sync));
  ASSERT_EQ(0, storage_.commit(hpyl_, &sync));
  yix_test::Record taken("TID-C", 32, "");
  // A read for update takes the record out and holds the write lock for this connection beyond the
  // call. The write of v2 joins the same unit, and the commit settles both and frees the lock,
  // leaving one record.
  ASSERT_EQ(0, storage_.read(true, hpyl_, &taken, kYixSelectTid | kYixSelectCid, &sync));
  EXPECT_EQ(hpyl_, descriptor_.lock().writeActive());
  taken.setUserData(2, "v2");
  ASSERT_EQ(0, storage_.write(hpyl_, &taken, &sync));
  ASSERT_EQ(0, storage_.commit(hpyl_, &sync));
  EXPECT_EQ(0u, descriptor_.lock().writeActive());
  yix_test::Record probe("TID-C", 32, "");
  ASSERT_EQ(0, storage_.peek_first(hpyl_, &probe, kYixSelectTid));
  EXPECT_EQ(0, std::memcmp("v2", probe.getUserData(), 2));
  EXPECT_EQ(1u, records());
}

TEST_F(MemoryQueueTest, NullConnectionIsReportedOnce) {
  yix_test::Record written("TID-D", 33, "x");
  EXPECT_EQ(-1, storage_.write(0, &written, nullptr));
  // Comparing the whole list shows that the null connection gave exactly one report.
  EXPECT_EQ(std::vector<std::string>{std::to_string(0x8000000Cu) +
                                     " Unexpected NULL pipe handle for the storage queue"},
            taken());
  EXPECT_EQ(0u, records());
  EXPECT_EQ(-1, storage_.write(hpyl_, nullptr, nullptr));
  EXPECT_EQ(std::to_string(0x8000000Cu) + " Unexpected NULL data to be encoded", taken().back());
}

TEST_F(MemoryQueueTest, CreateTidAlwaysWritesInMemory) {
  yix_test::Record first("TID-E", 34, "1");
  yix_test::Record second("TID-E", 35, "2");
  EXPECT_EQ(0, storage_.createTID(hpyl_, &first, nullptr));
  // A TID that is already present does not stop createTID here, whereas a partitioned queue
  // refuses it with -1.
  EXPECT_EQ(0, storage_.createTID(hpyl_, &second, nullptr));
  EXPECT_EQ(2u, records());
}

// A commit and a rollback the core refuses (a syncpoint record that is
// none) and the error analysis ends the work with: the work queue in memory
// answers -3 as a stored one does, releases its lock, and a good rollback
// then settles the unit.
TEST_F(MemoryQueueTest, ARefusedUnitEndsTheWorkAsOnAStoredWorkQueue) {
  yixStorageDescriptor storedDescriptor("STOREDQ", true, 1, 0);
  yixStorage stored(&storedDescriptor);
  ASSERT_EQ(0, stored.open(hpyl_));
  struct Queue {
    const char* name;
    yixStorage& storage;
    yixStorageDescriptor& descriptor;
  };
  const Queue queues[] = {{"in memory", storage_, descriptor_},
                          {"stored", stored, storedDescriptor}};
  PYLSYNC sync = yix_test::localSync();
  PYLSYNC none = sync;
  // With this Signature the core refuses the syncpoint. Only the copy is changed, so sync stays
  // good for the writes and the last rollback.
  none.Signature = 0;
  for (const Queue& queue : queues) {
    yix_test::Record written("TID-F", 36, "x");
    ASSERT_EQ(0, queue.storage.write(hpyl_, &written, &sync)) << queue.name;
    EXPECT_EQ(-3, queue.storage.commit(hpyl_, &none)) << queue.name;
    EXPECT_EQ(0u, queue.descriptor.lock().writeActive()) << queue.name;
    ASSERT_EQ(0, queue.storage.write(hpyl_, &written, &sync)) << queue.name;
    EXPECT_EQ(-3, queue.storage.rollback(hpyl_, &none)) << queue.name;
    EXPECT_EQ(0u, queue.descriptor.lock().writeActive()) << queue.name;
    // This one rollback drops both writes, the one before the refused commit and the one after it.
    // The count of 0 below confirms that for the queue in memory.
    EXPECT_EQ(0, queue.storage.rollback(hpyl_, &sync)) << queue.name;
  }
  EXPECT_EQ(0, records());
  ASSERT_EQ(0, stored.close(hpyl_));
}

}  // namespace
