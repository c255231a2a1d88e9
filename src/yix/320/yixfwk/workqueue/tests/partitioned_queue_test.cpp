// The partitioned work queue on real storage queues over pylmqs5.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "workqueue/storage_element.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_storage.h"

namespace {

using yix_test::Record;

class PartitionedQueueTest : public yix_test::WorkQueueTest {
 protected:
  // Fills every partition but one with made-up registrations, so the next
  // new TID goes to that one.
  void steerTo(yixStorageDescriptor& descriptor, int partition) {
    // A new TID goes to the partition with the fewest registrations. One entry in each of the
    // others leaves the chosen one at 0, provided the descriptor held none before. The entries are
    // in the registry only; no record is written.
    for (int p = 0; p < descriptor.count(); ++p) {
      if (p == partition) continue;
      ASSERT_EQ(0, descriptor.write(yix_test::id("STEER" + std::to_string(p)).data(), p));
    }
  }

  // Puts a record on a storage queue outside any work queue, committed.
  void putRaw(const std::string& queue, yixStorable& record) {
    // The scratch descriptor only lends the element a lock and a cache. The work queue under test
    // learns nothing of the record until its own open looks at the queues.
    yixStorageDescriptor scratch("X", true, 1, 0);
    yixStorageElement element(queue.c_str(), true, &scratch.lock(), scratch.cache());
    ASSERT_EQ(0, element.open(hpyl_, false));
    PYLSYNC sync = yix_test::localSync();
    ASSERT_EQ(0, element.write(hpyl_, &record, &sync));
    ASSERT_EQ(0, element.commit(hpyl_, &sync));
    ASSERT_EQ(0, element.close(hpyl_, false));
  }

  bool queueExists(const std::string& queue) {
    yixStorageDescriptor scratch("X", true, 1, 0);
    yixStorageElement element(queue.c_str(), true, &scratch.lock(), scratch.cache());
    // With true the open demands that the queue is there already; with false it would create it,
    // and every name would seem to exist. Any failure to open counts as absent.
    if (element.open(hpyl_, true) != 0) return false;
    element.close(hpyl_, false);
    return true;
  }
};

struct SizeCase {
  // Size of the encoded record, 16 bytes more than its user data.
  uint32_t recordBytes;
  uint32_t receiveBytes;
};

class ReceiveAreaTest : public PartitionedQueueTest,
                        public ::testing::WithParamInterface<SizeCase> {};

// The area starts at 8000 and grows to the next multiple of 8000 that holds the record: 20000
// needs 24000, 16000 fits exactly without a further step, and 100 leaves the 8000 alone.
TEST_P(ReceiveAreaTest, GrowsInStepsOfEightThousand) {
  yixStorageDescriptor descriptor("BIG", true, 1, 0);
  const uint32_t userBytes = GetParam().recordBytes - 16;
  Record big("BIGTID", 40, std::string(userBytes, 'b'));
  {
    yixStorageElement writer("BIG_0", true, &descriptor.lock(), descriptor.cache());
    ASSERT_EQ(0, writer.open(hpyl_, false));
    ASSERT_EQ(0, writer.write(hpyl_, &big, nullptr));
    ASSERT_EQ(GetParam().recordBytes, big.msg().size());
    ASSERT_EQ(0, writer.close(hpyl_, false));
  }
  // The writer is closed and gone by now; the reader is a new element whose area has not grown
  // yet.
  yixStorageElement reader("BIG_0", true, &descriptor.lock(), descriptor.cache());
  ASSERT_EQ(0, reader.open(hpyl_, false));
  EXPECT_EQ(8000u, reader.receiveSize());
  Record back("", 0, "");
  ASSERT_EQ(0, reader.read(false, hpyl_, &back, 0, nullptr)) << yix_test::lastErrorText();
  EXPECT_EQ(GetParam().receiveBytes, reader.receiveSize());
  EXPECT_EQ(userBytes, back.getUserDataLength());
  EXPECT_EQ(0u, descriptor.lock().writeActive());
  // 257 is the answer for no record found. The lock must be free after it, as after a successful
  // read.
  EXPECT_EQ(257, reader.read(false, hpyl_, &back, 0, nullptr)) << "empty queue";
  EXPECT_EQ(0u, descriptor.lock().writeActive());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReceiveAreaTest,
                         ::testing::Values(SizeCase{20000, 24000}, SizeCase{16000, 16000},
                                           SizeCase{100, 8000}));

TEST_F(PartitionedQueueTest, ElementRefusesReopenAndClosedUse) {
  yixStorageDescriptor descriptor("RE", true, 1, 0);
  yixStorageElement element("RE_0", true, &descriptor.lock(), descriptor.cache());
  Record record("T", 40, "x");
  EXPECT_EQ(-1, element.write(hpyl_, &record, nullptr));
  ASSERT_EQ(0, element.open(hpyl_, false));
  EXPECT_EQ(-1, element.open(hpyl_, false));
  EXPECT_TRUE(element.isOpen());
  yixStorageElement unnamed(nullptr, true, &descriptor.lock(), descriptor.cache());
  EXPECT_EQ(-1, unnamed.open(hpyl_, false));
  // The codes follow the order of the calls: use while closed, open while already open, open
  // without a name.
  EXPECT_EQ((std::vector<std::string>{std::to_string(0x8000001Du) + " ",
                                      std::to_string(0x8000001Cu) + " ",
                                      std::to_string(0x8000001Au) + " "}),
            taken());
}

TEST_F(PartitionedQueueTest, OneRecordInPartitionFiveIsFoundAndThenNothing) {
  yixStorageDescriptor descriptor("P5", true, 8, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  steerTo(descriptor, 5);
  Record record("ONLY", 40, "five");
  ASSERT_EQ(0, storage.write(hpyl_, &record, nullptr));
  EXPECT_EQ(5, descriptor.peek(record.mid()));

  for (uint32_t cacheSize : {100000u, 0u}) {
    // A new descriptor has none of the steering entries, so its 5 comes from the record found in
    // the queue.
    yixStorageDescriptor reopened("P5", true, 8, cacheSize);
    yixStorage front(&reopened);
    ASSERT_EQ(0, front.open(hpyl_));
    EXPECT_EQ(5, reopened.peek(record.mid())) << "the opening scan registered it";
    Record probe("", 0, "");
    ASSERT_EQ(0, front.peek_first(hpyl_, &probe, 0));
    EXPECT_EQ(5, front.peekPartition());
    EXPECT_EQ("five", probe.text());
    EXPECT_EQ(257, front.peek_next(hpyl_, &probe, 0));
    ASSERT_EQ(0, front.close(hpyl_));
  }
  // The first front's cache holds the record; a peek still names its
  // partition.
  Record probe("", 0, "");
  ASSERT_EQ(0, storage.peek_first(hpyl_, &probe, 0));
  EXPECT_EQ(5, storage.peekPartition());
}

TEST_F(PartitionedQueueTest, ReadForUpdateWriteAndCommitKeepPartitionAndCount) {
  yixStorageDescriptor descriptor("UPD", true, 4, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  steerTo(descriptor, 2);
  PYLSYNC sync = yix_test::localSync();
  Record record("UTID", 41, "v1");
  ASSERT_EQ(0, storage.write(hpyl_, &record, &sync));
  ASSERT_EQ(0, storage.commit(hpyl_, &sync));
  ASSERT_EQ(2, descriptor.peek(record.mid()));
  ASSERT_EQ(1, descriptor.references(record.mid()));

  Record update("UTID", 41, "");
  // The read for update holds the lock for hpyl_ until the commit. Taking the record and writing
  // it again cancel out, so the TID ends with one reference, still in partition 2.
  ASSERT_EQ(0, storage.read(true, hpyl_, &update, kYixSelectTid | kYixSelectCid, &sync));
  EXPECT_EQ("v1", update.text());
  EXPECT_EQ(hpyl_, descriptor.lock().writeActive());
  update.setUserData(2, "v2");
  ASSERT_EQ(0, storage.write(hpyl_, &update, &sync));
  ASSERT_EQ(0, storage.commit(hpyl_, &sync));
  EXPECT_EQ(0u, descriptor.lock().writeActive());
  EXPECT_EQ(2, descriptor.peek(record.mid()));
  EXPECT_EQ(1, descriptor.references(record.mid()));
  EXPECT_EQ(1, descriptor.load(2));

  Record consumed("UTID", 41, "");
  ASSERT_EQ(0, storage.read(false, hpyl_, &consumed, kYixSelectTid, nullptr));
  EXPECT_EQ("v2", consumed.text());
  // The last record of a TID takes the registration with it, and -1 stands for no partition.
  EXPECT_EQ(-1, descriptor.peek(record.mid()));
  EXPECT_EQ(257, storage.read(false, hpyl_, &consumed, kYixSelectTid, nullptr));
}

TEST_F(PartitionedQueueTest, RollbackRestoresTheRegistry) {
  yixStorageDescriptor descriptor("RB", true, 2, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  PYLSYNC sync = yix_test::localSync();
  Record fresh("NEW", 42, "n");
  ASSERT_EQ(0, storage.write(hpyl_, &fresh, &sync));
  // The write registers the TID at once, before any commit, so a rollback has to take back the
  // entry as well as the record.
  EXPECT_GE(descriptor.peek(fresh.mid()), 0);
  ASSERT_EQ(0, storage.rollback(hpyl_, &sync));
  EXPECT_EQ(-1, descriptor.peek(fresh.mid()));
  Record probe("NEW", 42, "");
  EXPECT_EQ(257, storage.peek_first(hpyl_, &probe, kYixSelectTid));

  Record kept("KEPT", 43, "k");
  ASSERT_EQ(0, storage.write(hpyl_, &kept, nullptr));
  const int partition = descriptor.peek(kept.mid());
  Record taken("KEPT", 43, "");
  ASSERT_EQ(0, storage.read(false, hpyl_, &taken, kYixSelectTid, &sync));
  EXPECT_EQ(-1, descriptor.peek(kept.mid()));
  ASSERT_EQ(0, storage.rollback(hpyl_, &sync));
  // The read dropped the entry at once too. The rollback must restore the same partition, since
  // the record returns to that queue and a read by TID would otherwise look in the wrong one.
  EXPECT_EQ(partition, descriptor.peek(kept.mid()));
  ASSERT_EQ(0, storage.peek_first(hpyl_, &probe, 0));
  EXPECT_EQ("k", probe.text());
}

TEST_F(PartitionedQueueTest, PeekNextWithoutPeekFirstIsRefused) {
  yixStorageDescriptor descriptor("PN", true, 2, 0);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  Record probe("", 0, "");
  // peek_next goes on from the place peek_first found, so without one it has nowhere to start and
  // answers -1.
  EXPECT_EQ(-1, storage.peek_next(hpyl_, &probe, 0));
  EXPECT_EQ(std::to_string(0x8000000Cu) + " Unexpected peek next", taken().back());
}

TEST_F(PartitionedQueueTest, CreateTidOfARegisteredTidWritesNothing) {
  yixStorageDescriptor descriptor("CT", true, 2, 0);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  Record first("CTID", 44, "1");
  ASSERT_EQ(0, storage.createTID(hpyl_, &first, nullptr));
  Record second("CTID", 45, "2");
  // The TID alone decides: kind 45 is new, yet the call is refused. It must add neither a
  // reference nor a record, so the reads below find the first record and then nothing.
  EXPECT_EQ(-1, storage.createTID(hpyl_, &second, nullptr));
  EXPECT_EQ(1, descriptor.references(first.mid()));
  Record probe("", 0, "");
  ASSERT_EQ(0, storage.read(false, hpyl_, &probe, 0, nullptr));
  EXPECT_EQ("1", probe.text());
  EXPECT_EQ(257, storage.read(false, hpyl_, &probe, 0, nullptr));
}

TEST_F(PartitionedQueueTest, LegacyQueuesMoveIntoThePartitions) {
  Record fromNext("LEGACY-A", 46, "a");
  Record fromNext2("LEGACY-B", 47, "b");
  Record fromPlain("LEGACY-C", 48, "c");
  Record untouched("LEGACY-D", 49, "d");
  putRaw("LQ_8", fromNext);
  putRaw("LQ_8", fromNext2);
  putRaw("LQ", fromPlain);
  putRaw("LQ_9", untouched);
  yixStorageDescriptor descriptor("LQ", true, 8, 0);
  yixStorage storage(&descriptor);
  // With 8 partitions, numbered from 0, the open looks for the plain name and for the one with the
  // count as its suffix, LQ_8. It moves their records into the partitions and removes both queues.
  // LQ_9 is neither name and stays as it is.
  ASSERT_EQ(0, storage.open(hpyl_));
  for (Record* moved : {&fromNext, &fromNext2, &fromPlain}) {
    const int partition = descriptor.peek(moved->mid());
    ASSERT_GE(partition, 0) << moved->text();
    // The id is read as a C string, which works because these TIDs are shorter than 24 characters
    // and zero bytes follow. The kind 0 is only a filler; the next line puts in the original CID
    // bytes, which the match on both ids needs.
    Record back(std::string(reinterpret_cast<const char*>(moved->mid())), 0, "");
    back.setCIDBytes(moved->cid());
    ASSERT_EQ(0, storage.read(false, hpyl_, &back, kYixSelectTid | kYixSelectCid, nullptr));
    EXPECT_EQ(moved->text(), back.text());
    EXPECT_EQ(0, std::memcmp(moved->cid(), back.cid(), 24));
  }
  EXPECT_EQ(-1, descriptor.peek(untouched.mid()));
  EXPECT_FALSE(queueExists("LQ_8"));
  EXPECT_FALSE(queueExists("LQ"));
  EXPECT_TRUE(queueExists("LQ_9"));
}

// A read of a TID's record that is not there, on another connection: the
// kind it asks for, and whether it first peeks (reading where the peek
// stands) or names the record.
struct MissingTake {
  const char* name;
  bool afterPeek;
};

// Names the case in test listings (the default shows its raw bytes).
void PrintTo(const MissingTake& take, std::ostream* os) { *os << take.name; }

class MissingTakeTest : public PartitionedQueueTest,
                        public ::testing::WithParamInterface<MissingTake> {};

// While the read waits for the queue's lock, the TID it found nothing of
// stays registered, so a peek by any other thread (the dispatcher routing
// the transaction's next event) still finds the transaction.
TEST_P(MissingTakeTest, KeepsTheTidRegisteredWhileItWaits) {
  // A made-up handle that serves only as an owner of the lock; no core call gets it.
  constexpr HPYL kHolder = 0x7777;
  yixStorageDescriptor descriptor("MT", true, 2, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  Record kept("MTID", 41, "kept");
  ASSERT_EQ(0, storage.write(hpyl_, &kept, nullptr));
  const int partition = descriptor.peek(kept.mid());
  ASSERT_GE(partition, 0);

  // ready says the reader is set up, go that the lock has been dealt with, done that its read came
  // back. Reading before go could get through without any wait.
  std::atomic<bool> ready{false}, go{false}, done{false};
  std::atomic<int> result{0};
  std::thread reader([&] {
    HPYL own = yix_test::connectClient("YIXWQCLIENT2");
    // The front is the reader's own but works on the shared descriptor, so both threads use one
    // registry and one lock.
    yixStorage front(&descriptor);
    EXPECT_EQ(0, front.open(own));
    if (GetParam().afterPeek) {
      Record probe("MTID", 0, "");
      EXPECT_EQ(0, front.peek_first(own, &probe, kYixSelectTid));
    }
    ready = true;
    pollUntil([&] { return go.load(); });
    // The TID is there with kind 41 only, so kind 99 finds nothing.
    Record missing("MTID", 99, "");
    result = GetParam().afterPeek
                 ? front.read_peeked(false, own, &missing, nullptr)
                 : front.read(false, own, &missing, kYixSelectTid | kYixSelectCid, nullptr);
    done = true;
    front.close(own);
    pylTerminate(&own);
  });
  const bool started = pollUntil([&] { return ready.load(); });
  // Another connection's unit of work holds the lock: the read waits in it.
  const bool locked = started && descriptor.lock().writelock(kHolder) == 0;
  // go is set even when a step failed, and the fatal checks come after the join: leaving the test
  // with the thread still joinable would end the program.
  go = true;
  const bool waiting = locked && pollUntil([&] { return descriptor.lock().writersWaiting() == 1; });
  // The reader now counts as a waiting writer, so it is inside its read. Both values are taken at
  // this moment and compared after the join.
  const int seen = descriptor.peek(kept.mid());
  const int references = descriptor.references(kept.mid());
  // The lock is given back before the join, or the reader would wait for the lock and the join for
  // the reader.
  if (locked) {
    EXPECT_EQ(0, descriptor.lock().writeunlock(kHolder));
  }
  reader.join();
  ASSERT_TRUE(started);
  ASSERT_TRUE(locked);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(partition, seen);
  EXPECT_EQ(1, references);
  ASSERT_TRUE(done.load());
  EXPECT_EQ(257, result.load());
  // Nothing was taken: the registration and the record are as they were.
  EXPECT_EQ(partition, descriptor.peek(kept.mid()));
  EXPECT_EQ(1, descriptor.references(kept.mid()));
  Record back("MTID", 41, "");
  ASSERT_EQ(0, storage.read(false, hpyl_, &back, kYixSelectTid | kYixSelectCid, nullptr));
  EXPECT_EQ("kept", back.text());
  EXPECT_EQ(-1, descriptor.peek(kept.mid()));
}

INSTANTIATE_TEST_SUITE_P(Reads, MissingTakeTest,
                         ::testing::Values(MissingTake{"Named", false},
                                           MissingTake{"AfterAPeek", true}),
                         [](const ::testing::TestParamInfo<MissingTake>& info) {
                           // gtest allows only letters, digits and underscores here, so the names
                           // in the table must keep to them and differ.
                           return std::string(info.param.name);
                         });

}  // namespace
