// The reader is woken only when it said it waits: no wake may be lost
// against a writer in another process, whatever moment its write lands.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "hozbase/data_queue.h"
#include "queue_ends.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::ChildProcess;
using testing::kRing;
using testing::pattern;
using testing::QueuePair;
using testing::ReaderEnd;
using testing::WriterEnd;

class DataQueueWakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    SetNotifyWaitMillisForTesting(50);
  }
  void TearDown() override { SetNotifyWaitMillisForTesting(5000); }
};

// Whether the reader's event was raised, without waiting for it.
int raisedNow(Notify& event) {
  SetNotifyWaitMillisForTesting(0);
  const int waited = event.wait();
  SetNotifyWaitMillisForTesting(50);
  return waited;
}

TEST_F(DataQueueWakeTest, AWriterRaisesOnlyAReaderThatSaidItWaits) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(40, 1);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
  EXPECT_EQ(raisedNow(q.readerEvent), 3) << "nobody waited, nobody was raised";
  // The records came after the last read: the reader does not sleep.
  EXPECT_EQ(q.reader.read_wait(&q.readerReports, 0), 0);
  EXPECT_FALSE(q.flags() & kDqReaderWaiting);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_EQ(q.drain().size(), 5u);

  auto waited = std::async(std::launch::async, [&] { return q.reader.read_wait(nullptr, 0); });
  bool announced = false;
  for (int poll = 0; poll < 2000 && !announced; ++poll) {
    announced = q.flags() & kDqReaderWaiting;
    if (!announced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(announced);
  ASSERT_EQ(q.writer.write(&q.writerReports, 2, record.data(), 40), 0);
  EXPECT_EQ(waited.get(), 0) << "woken by the write, not timed out";
  EXPECT_FALSE(q.flags() & kDqReaderWaiting) << "the raising writer took the flag";
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_EQ(q.drain().size(), 1u);
  EXPECT_TRUE(q.readerReports.codes.empty());
}

// A reader back from a busy read waits for a batch: a writer raises it once
// half the ring is in use, not for each record; a reader that waits
// for any write is raised by the first.
TEST_F(DataQueueWakeTest, AReaderWaitingForABatchIsRaisedOnceHalfTheRingIsInUse) {
  struct Case {
    const char* name;
    uint32_t waits;
    int records;  // of 40 bytes and their 8 header bytes, into 1000
    bool raised;
  };
  const Case cases[] = {
      {"any write, one record", kDqReaderWaiting, 1, true},
      {"a batch, one record", kDqReaderWaiting | kDqReaderBatch, 1, false},
      {"a batch, 480 bytes", kDqReaderWaiting | kDqReaderBatch, 10, false},
      {"a batch, 528 bytes", kDqReaderWaiting | kDqReaderBatch, 11, true},
      {"nobody waits, 528 bytes", 0, 11, false},
  };
  const auto record = pattern(40, 1);
  for (const Case& c : cases) {
    QueuePair q(kDqLocalQueue | kDqSegments);
    q.lock.lock();
    std::atomic_ref<uint32_t>(q.reader.dqi_ptr->flags).fetch_or(c.waits);
    q.lock.unlock();
    for (int i = 0; i < c.records; ++i)
      ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0) << c.name;
    EXPECT_EQ(raisedNow(q.readerEvent), c.raised ? 0 : 3) << c.name;
    EXPECT_EQ((q.flags() & kDqReaderWaiting) != 0, c.waits != 0 && !c.raised) << c.name;
  }
}

// The reader's next read_wait waits for any write (not for a batch), and
// the next write raises it.
void expectRaisedByAnyWrite(QueuePair& q) {
  auto waited = std::async(std::launch::async, [&] { return q.reader.read_wait(nullptr, 0); });
  bool anyWrite = false;
  for (int poll = 0; poll < 2000 && !anyWrite; ++poll) {
    const uint32_t flags = q.flags();
    anyWrite = (flags & kDqReaderWaiting) && !(flags & kDqReaderBatch);
    if (!anyWrite) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(anyWrite) << "the reader waits for a batch";
  const auto record = pattern(40, 2);
  ASSERT_EQ(q.writer.write(&q.writerReports, 2, record.data(), 40), 0);
  EXPECT_EQ(waited.get(), 0);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_EQ(q.drain().size(), 1u);
}

// A batch that does not come: after a moment the reader looks again and,
// finding nothing, waits for any write, which raises it.
TEST_F(DataQueueWakeTest, AfterAQuietMomentTheReaderWaitsForAnyWrite) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(40, 1);
  ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  ASSERT_EQ(q.drain().size(), 1u);
  expectRaisedByAnyWrite(q);
}

// The batch wait alone, for a reader that hands on what it holds before it
// sleeps: news at once, quiet when no batch is due or none came, and the
// wait that follows a quiet one is for any write.
TEST_F(DataQueueWakeTest, TheBatchWaitAloneSaysQuietInsteadOfWaitingForTheNextWrite) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(40, 1);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_FALSE(q.reader.ExpectsBatch()) << "the read found nothing";
  EXPECT_EQ(q.reader.read_wait_for_batch(&q.readerReports), kDqQuiet);
  EXPECT_FALSE(q.flags() & kDqReaderWaiting) << "nothing announced: no batch was due";

  ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
  EXPECT_EQ(q.reader.read_wait_for_batch(&q.readerReports), kDqOk) << "news since the last read";
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  ASSERT_EQ(q.drain().size(), 1u);
  EXPECT_TRUE(q.reader.ExpectsBatch());
  EXPECT_EQ(q.reader.read_wait_for_batch(&q.readerReports), kDqQuiet) << "the batch did not come";
  EXPECT_FALSE(q.reader.ExpectsBatch());

  expectRaisedByAnyWrite(q);
  EXPECT_TRUE(q.readerReports.codes.empty());
}

// A read that filled the cache left records in the ring, and the writer
// has stopped: once the cache is taken they are news without any write,
// so a reader that hands its cache on never sleeps on a full ring.
TEST_F(DataQueueWakeTest, RecordsAFullCacheLeftInTheRingAreNewsOnceTheCacheIsTaken) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(40, 1);
  constexpr size_t kPerRing = kRing / (40 + kDqItemHeaderBytes);
  for (size_t i = 0; i < kPerRing; ++i)
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  ASSERT_FALSE(q.reader.CacheFull());
  for (size_t i = 0; i < kPerRing; ++i)
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  ASSERT_TRUE(q.reader.CacheFull());
  EXPECT_FALSE(q.reader.HasNews()) << "a full cache takes nothing more";
  const size_t first = q.drain().size();
  ASSERT_LT(first, 2 * kPerRing) << "the read stopped at the cache's bound";
  EXPECT_TRUE(q.reader.HasNews());
  EXPECT_EQ(q.reader.read_wait(&q.readerReports, 0), kDqOk);
  EXPECT_FALSE(q.flags() & kDqReaderWaiting) << "it did not say it waits";
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_EQ(first + q.drain().size(), 2 * kPerRing);
  EXPECT_FALSE(q.reader.HasNews()) << "the ring is read to its end";
  expectRaisedByAnyWrite(q);
  EXPECT_TRUE(q.readerReports.codes.empty());
}

TEST_F(DataQueueWakeTest, AWriterFlagLeftSinceTheLastReadKeepsTheReaderAwake) {
  QueuePair q(kDqLocalQueue);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  const auto record = pattern(kRing, 3);
  ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), kRing), 19);
  EXPECT_EQ(q.reader.read_wait(&q.readerReports, 0), 0);
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_TOOSMALL), 1);
}

// The record of round i, the same on both sides.
uint32_t lengthOf(uint32_t i, uint32_t longest) { return (i * 7919u) % longest + 1; }
std::vector<unsigned char> recordOf(uint32_t i, uint32_t longest) {
  return pattern(lengthOf(i, longest), static_cast<unsigned char>(i));
}

// A writer in a thread of this process over the reader's own mapping of
// the ring (events and lock opened from their names): the thread sanitizer
// sees both sides' accesses to the same bytes.
struct ThreadWriterEnd {
  explicit ThreadWriterEnd(ReaderEnd& from, uint32_t waitLimit)
      : readerEventOpened(testing::infoOf(from.readerEvent)),
        writerEventOpened(testing::infoOf(from.writerEvent)),
        lockOpened(testing::infoOf(from.lock)),
        writer(nullptr, &from.memory, 0, &readerEventOpened, &writerEventOpened, &lockOpened, 0,
               waitLimit) {}
  Notify readerEventOpened;
  Notify writerEventOpened;
  Lock lockOpened;
  DataQueue writer;
  testing::Reports writerReports;
};

// Room equal to the ring under the writer's lock: the reader took all.
template <class End>
bool ringEmpty(End& end) {
  end.lockOpened.lock();
  // Atomic: the reader gives room back while a writer without the lock
  // may look.
  const bool empty = std::atomic_ref<uint32_t>(end.writer.dqi_ptr->room).load() == end.writer.max;
  end.lockOpened.unlock();
  return empty;
}

struct Road {
  const char* name;
  uint32_t flags;
  uint32_t rounds;
  uint32_t longest;
  // The writer waits for the ring to be empty before each record, then
  // writes after a pause of up to 3.5 ms that differs round by round: its
  // write lands while the reader waits for a batch, as it goes to wait for
  // any write and after.
  bool oneAtATime;
};

// Polls with yields until `done`, for at most 20 s.
template <class Done>
bool polled(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    sched_yield();
  }
  return true;
}

// The writer's process: 0 when every write went in whole, 4 when the ring
// never emptied (the reader slept through a write), else the first
// result that was neither 0 nor queued.
// Odd rounds go in two pieces, as the exit hands its records over.
template <class End>
int writeRoad(End& end, const Road& road) {
  if (!end.writer.valid) return 5;
  for (uint32_t i = 0; i < road.rounds; ++i) {
    if (road.oneAtATime) {
      if (!polled([&] { return ringEmpty(end); })) return 4;
      const auto pause = std::chrono::steady_clock::now() + std::chrono::microseconds(i % 50 * 70);
      polled([&] { return std::chrono::steady_clock::now() >= pause; });
    }
    const auto record = recordOf(i, road.longest);
    const uint32_t half = static_cast<uint32_t>(record.size() / 2);
    const RecordPart pieces[2] = {
        {record.data(), half}, {record.data() + half, static_cast<uint32_t>(record.size()) - half}};
    const int written = i % 2 ? end.writer.write(&end.writerReports, i % 6 + 1, pieces)
                              : end.writer.write(&end.writerReports, i % 6 + 1, record.data(),
                                                 static_cast<uint32_t>(record.size()));
    if (written != 0 && written != kDqQueued) return written;
    if (written == kDqQueued && (road.flags & kDqBlocking)) return 6;
  }
  if (!polled([&] { return end.writer.write_queued(&end.writerReports) != kDqQueued; })) return 7;
  end.writer.raiseTerminate();
  return 0;
}

const Road kRoads[] = {
    {"one record at a time", kDqLocalQueue | kDqSegments, 3000, 300, true},
    {"bursts into a blocking ring", kDqBlocking | kDqLocalQueue | kDqSegments, 3000, 1500, false},
    {"bursts queued locally", kDqLocalQueue | kDqSegments, 3000, 400, false},
};

// Reads until the writer ends; every record arrives once, whole, in order.
// `start` sets the writer going and gives what waits for its result.
template <class Start>
void readRoad(const Road& road, Start start) {
  ReaderEnd r(road.flags, 20);
  ASSERT_TRUE(r.reader.valid);
  auto writerResult = start(r);
  std::vector<std::vector<unsigned char>> received;
  int waited = 0;
  while (waited == 0) {
    ASSERT_EQ(r.reader.read_dq(&r.readerReports, 0), 0);
    for (auto& record : r.drain()) received.push_back(std::move(record));
    // Bounded: a wake the writer skipped ends this wait at the limit.
    waited = r.reader.read_wait(&r.readerReports, 0);
  }
  EXPECT_EQ(waited, kDqWriterEnded) << "after " << received.size() << " records";
  ASSERT_EQ(r.reader.read_dq(&r.readerReports, 1), 0);
  for (auto& record : r.drain()) received.push_back(std::move(record));
  EXPECT_EQ(writerResult(), 0);
  ASSERT_EQ(received.size(), road.rounds);
  for (uint32_t i = 0; i < road.rounds; ++i) {
    ASSERT_EQ(received[i], recordOf(i, road.longest)) << "record " << i;
    ASSERT_EQ(r.types[i], i % 6 + 1) << "record " << i;
  }
  EXPECT_TRUE(r.readerReports.codes.empty());
}

TEST_F(DataQueueWakeTest, NoWakeIsLostAgainstAWriterInAnotherProcess) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    readRoad(road, [&](ReaderEnd& r) {
      auto writer = std::make_shared<ChildProcess>([&](int) {
        WriterEnd end(r, 20);
        _exit(writeRoad(end, road));
      });
      return [writer] { return writer->end(false); };
    });
  }
}

// The writer fills the ring without the lock: in one process, over one
// mapping, every byte it writes is ordered before the reader's copy.
TEST_F(DataQueueWakeTest, NoWakeIsLostAgainstAWriterThreadOverTheSameMapping) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    readRoad(road, [&](ReaderEnd& r) {
      auto result = std::make_shared<std::future<int>>(std::async(std::launch::async, [&r, &road] {
        ThreadWriterEnd end(r, 20);
        return writeRoad(end, road);
      }));
      return [result] { return result->get(); };
    });
  }
}

}  // namespace
}  // namespace hoz
