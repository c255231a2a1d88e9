#include "hozbase/data_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <thread>
#include <vector>

#include "child_process.h"
#include "hozbase/cache_item.h"
#include "hozbase/hozrc.h"
#include "hozbase/user_count.h"
#include "oslayer/clock.h"
#include "queue_ends.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::kRing;
using testing::pattern;
using testing::QueuePair;
using testing::ReaderEnd;
using testing::WriterEnd;

class DataQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    SetNotifyWaitMillisForTesting(50);
  }
  void TearDown() override { SetNotifyWaitMillisForTesting(5000); }
};

TEST_F(DataQueueTest, ARecordThatFillsTheEmptyRingIsWrittenWhole) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  ASSERT_TRUE(q.reader.valid && q.writer.valid);
  EXPECT_EQ(q.writer.max, kRing);
  const auto record = pattern(kRing - 8, 1);
  EXPECT_EQ(q.writer.write(&q.writerReports, 3, record.data(), kRing - 8), 0);
  EXPECT_EQ(q.writer.dqi_ptr->room, 0u);
  EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  const auto records = q.drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], record);
  EXPECT_EQ(q.types[0], 3u);
}

TEST_F(DataQueueTest, OneByteMoreIsSegmentedOrRefusedByTheFlags) {
  struct Case {
    uint32_t flags;
    int result;
  };
  for (const Case c : {Case{kDqLocalQueue | kDqSegments, 0}, Case{kDqLocalQueue, 19}}) {
    QueuePair q(c.flags);
    const auto record = pattern(kRing - 7, 9);
    const int written = q.writer.write(&q.writerReports, 5, record.data(), kRing - 7);
    if (c.result == 19) {
      EXPECT_EQ(written, 19);
      EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_TOOSMALL), 1);
      EXPECT_TRUE(q.writer.dqi_ptr->flags & kDqTooSmall);
      q.reader.read_dq(&q.readerReports, 0);
      q.reader.read_dq(&q.readerReports, 0);
      EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_TOOSMALL), 1) << "reported once";
      EXPECT_FALSE(q.reader.dqi_ptr->flags & kDqTooSmall);
      continue;
    }
    // The segments that did not fit wait in the writer's local queue.
    EXPECT_TRUE(written == 0 || written == kDqQueued) << written;
    const uint32_t segment = kRing / 10;
    EXPECT_GE((kRing - 7 + segment - 1) / segment, 10u);
    std::vector<std::vector<unsigned char>> records;
    for (int turn = 0; turn < 50 && records.empty(); ++turn) {
      ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
      records = q.drain();
      q.writer.write_queued(&q.writerReports);
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], record);
    EXPECT_EQ(q.types[0], 5u);
  }
}

TEST_F(DataQueueTest, AFullRingQueuesLocallyAndDeliversLaterInOrder) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  std::vector<std::vector<unsigned char>> sent;
  int queued = 0;
  for (unsigned char i = 0; i < 12; ++i) {
    sent.push_back(pattern(200, i));
    const int result = q.writer.write(&q.writerReports, 1, sent.back().data(), 200);
    ASSERT_TRUE(result == 0 || result == kDqQueued) << result;
    queued += result == kDqQueued;
  }
  EXPECT_GT(queued, 0);
  EXPECT_GT(q.writer.CachedCount(), 0);
  std::vector<std::vector<unsigned char>> received;
  for (int turn = 0; turn < 20 && received.size() < sent.size(); ++turn) {
    q.reader.read_dq(&q.readerReports, 0);
    for (auto& r : q.drain()) received.push_back(r);
    q.writer.write_queued(&q.writerReports);
  }
  EXPECT_EQ(received, sent);
  EXPECT_EQ(q.writer.CachedBytes(), 0u);
}

// A writer whose reader went gives up its local queue as whole records,
// oldest first, a record queued in segments made of them again; a record
// whose first segments went into the ring cannot be, and is counted.
TEST_F(DataQueueTest, AWriterWhoseReaderWentTakesItsQueuedRecordsWhole) {
  struct Taken {
    uint32_t type;
    std::vector<unsigned char> bytes;
    bool operator==(const Taken&) const = default;
  };
  const auto takeAll = [](DataQueue& writer, std::vector<Taken>& taken) {
    return writer.take_queued([&](uint32_t type, std::span<const RecordPart> parts) {
      Taken record{type, {}};
      for (const RecordPart& part : parts) {
        const auto* bytes = static_cast<const unsigned char*>(part.data);
        record.bytes.insert(record.bytes.end(), bytes, bytes + part.length);
      }
      taken.push_back(std::move(record));
    });
  };
  struct Case {
    bool ringFirst;  // small records fill the ring before the large one
    int broken;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    QueuePair q(kDqLocalQueue | kDqSegments);
    std::vector<Taken> queued;
    unsigned char start = 0;
    const auto send = [&](uint32_t type, uint32_t length) {
      const auto record = pattern(length, ++start);
      const int result = q.writer.write(&q.writerReports, type, record.data(), length);
      ASSERT_TRUE(result == 0 || result == kDqQueued) << result;
      if (result == kDqQueued) queued.push_back({type, record});
    };
    if (c.ringFirst)
      for (int i = 0; i < 12; ++i) send(1, 200);
    // Larger than the ring: it goes in segments.
    send(5, kRing + 300);
    if (!c.ringFirst) queued.clear();  // begun in the ring: not whole here
    send(2, 100);
    send(3, 50);
    ASSERT_GT(q.writer.CachedCount(), 2);
    std::vector<Taken> taken;
    EXPECT_EQ(takeAll(q.writer, taken), c.broken);
    EXPECT_EQ(taken, queued);
    EXPECT_EQ(q.writer.CachedCount(), 0);
    EXPECT_EQ(q.writer.CachedBytes(), 0u);
  }
}

// Memory running out part-way through the hand-over loses the record it
// ran out for, counted; the records behind it are still handed over, and
// the local queue is left empty with its counters true.
TEST_F(DataQueueTest, AHandOverShortOfMemoryCountsTheRecordItCouldNotTake) {
  struct Case {
    const char* name;
    int failing;  // the record, counted from 1, whose taking runs out of memory
  };
  // 36 small records, the large one in segments, one small record more.
  for (const Case c : {Case{"a whole record", 2}, Case{"one in segments", 37}}) {
    SCOPED_TRACE(c.name);
    QueuePair q(kDqLocalQueue | kDqSegments);
    const auto small = pattern(200, 1);
    while (q.writer.CachedCount() < 36)
      ASSERT_GE(q.writer.write(&q.writerReports, 1, small.data(), 200), 0);
    const auto large = pattern(kRing + 300, 2);
    ASSERT_EQ(q.writer.write(&q.writerReports, 2, large.data(), kRing + 300), kDqQueued);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, small.data(), 200), kDqQueued);
    int handed = 0;
    int taken = 0;
    bool failed = false;
    const int lost = q.writer.take_queued([&](uint32_t type, std::span<const RecordPart>) {
      if (++handed == c.failing) {
        failed = true;
        throw std::bad_alloc();
      }
      EXPECT_EQ(type, handed == 37 ? 2u : 1u);
      ++taken;
    });
    EXPECT_TRUE(failed);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(taken, 37);
    EXPECT_EQ(handed, 38);
    EXPECT_EQ(q.writer.CachedCount(), 0);
    EXPECT_EQ(q.writer.CachedBytes(), 0u);
  }
}

// A record in pieces reads back as the same record written whole: straight
// into the ring (wrapping round its end), behind a full ring through the
// local queue, and in segments when it is larger than the ring.
TEST_F(DataQueueTest, ARecordInPiecesReadsBackAsTheWholeRecord) {
  struct Case {
    const char* name;
    uint32_t before;  // bytes of a record written first and read, to move the indexes
    uint32_t filler;  // bytes of a record left unread in the ring
    uint32_t data;
    uint32_t zeros;
  };
  const Case cases[] = {
      {"empty ring", 0, 0, 300, 100},
      {"across the ring's end", 700, 0, 300, 100},
      {"zeros only", 0, 0, 0, 64},
      {"behind a full ring", 0, 600, 300, 100},
      {"larger than the ring", 0, 0, 900, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueuePair q(kDqLocalQueue | kDqSegments);
    if (c.before) {
      const auto first = pattern(c.before, 3);
      ASSERT_EQ(q.writer.write(&q.writerReports, 1, first.data(), c.before), 0);
      ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
      ASSERT_EQ(q.drain().size(), 1u);
    }
    std::vector<std::vector<unsigned char>> sent;
    if (c.filler) {
      sent.push_back(pattern(c.filler, 5));
      ASSERT_EQ(q.writer.write(&q.writerReports, 1, sent.back().data(), c.filler), 0);
    }
    const auto data = pattern(c.data, 11);
    const RecordPart parts[] = {{data.data(), c.data}, {nullptr, c.zeros}};
    const int result = q.writer.write(&q.writerReports, 6, parts);
    ASSERT_TRUE(result == 0 || result == kDqQueued) << result;
    std::vector<unsigned char> whole = data;
    whole.resize(c.data + c.zeros, 0);
    sent.push_back(whole);
    std::vector<std::vector<unsigned char>> received;
    for (int turn = 0; turn < 50 && received.size() < sent.size(); ++turn) {
      ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
      for (auto& r : q.drain()) received.push_back(r);
      q.writer.write_queued(&q.writerReports);
    }
    EXPECT_EQ(received, sent);
    EXPECT_EQ(q.types.back(), 6u);
    EXPECT_EQ(q.writer.CachedBytes(), 0u);
  }
}

// Three records of 100, 200 and 300 bytes written into the ring; only
// those the writer took.
std::vector<std::vector<unsigned char>> writeThree(WriterEnd& w) {
  std::vector<std::vector<unsigned char>> sent;
  for (const auto& record : {pattern(100, 1), pattern(200, 2), pattern(300, 3)})
    if (w.writer.write(&w.writerReports, 1, record.data(), record.size()) == 0)
      sent.push_back(record);
  return sent;
}

// The writer that writes from inside the reader's walk, and what it got.
WriterEnd* writerInWalk = nullptr;
int writeInWalk = -1;

SingleUserItem* itemWhileAWriterWrites() {
  if (writerInWalk && writeInWalk == -1) {
    const auto record = pattern(30, 9);
    writeInWalk = writerInWalk->writer.write(&writerInWalk->writerReports, 7, record.data(), 30);
  }
  return MakeCacheItem();
}

// The reader copies records out without the queue lock: a write that lands
// in the middle of its walk (here from its item factory, on the reader's
// own thread, where a held lock would refuse it) goes through at once,
// leaves the records being read intact and comes with the next read.
TEST_F(DataQueueTest, AWriteDuringTheReadersWalkNeitherWaitsNorDisturbsIt) {
  ReaderEnd r(kDqLocalQueue, 1, itemWhileAWriterWrites);
  WriterEnd w(r);
  const std::vector<std::vector<unsigned char>> sent = writeThree(w);
  ASSERT_EQ(sent.size(), 3u);
  writerInWalk = &w;
  writeInWalk = -1;
  EXPECT_EQ(r.reader.read_dq(&r.readerReports, 0), 0);
  writerInWalk = nullptr;
  EXPECT_EQ(writeInWalk, 0);
  EXPECT_EQ(r.drain(), sent);
  EXPECT_EQ(r.reader.dqi_ptr->room, kRing - 38) << "only the new record is left";
  EXPECT_EQ(r.reader.read_wait(&r.readerReports, 0), 0) << "the new record is news";
  EXPECT_EQ(r.reader.read_dq(&r.readerReports, 0), 0);
  EXPECT_EQ(r.drain(), std::vector<std::vector<unsigned char>>{pattern(30, 9)});
  EXPECT_EQ(r.types.back(), 7u);
  EXPECT_EQ(r.reader.dqi_ptr->room, kRing);
  EXPECT_TRUE(r.readerReports.codes.empty());
  EXPECT_TRUE(w.writerReports.codes.empty());
}

// Items the reader's factory still makes before memory runs short (-1: no
// end), and how many it was asked for.
int itemsBeforeShortage = -1;
int itemsAsked = 0;

SingleUserItem* itemWhileMemoryLasts() {
  ++itemsAsked;
  if (itemsBeforeShortage == 0) return nullptr;
  if (itemsBeforeShortage > 0) --itemsBeforeShortage;
  return MakeCacheItem();
}

// Memory that runs short partway through a read leaves the rest in the
// ring: that is no news to look at again at once (a reader would spin on
// it while memory stays short), the next wait backs off, and once memory
// is back the rest is read whole and in order.
TEST_F(DataQueueTest, MemoryShortPartwayThroughAReadIsNotLookedAtAgainAtOnce) {
  ReaderEnd r(kDqLocalQueue, 1, itemWhileMemoryLasts);
  WriterEnd w(r);
  const std::vector<std::vector<unsigned char>> sent = writeThree(w);
  ASSERT_EQ(sent.size(), 3u);
  itemsBeforeShortage = 1;
  itemsAsked = 0;
  EXPECT_EQ(r.reader.read_dq(&r.readerReports, 0), 0);
  EXPECT_EQ(r.drain(), std::vector<std::vector<unsigned char>>{sent[0]});
  EXPECT_EQ(r.readerReports.count(HOZRC_FAILED_ALLOCATION), 1);
  EXPECT_EQ(itemsAsked, 2);
  EXPECT_FALSE(r.reader.HasNews()) << "records memory could not take are news again at once";
  EXPECT_EQ(r.reader.read_wait(&r.readerReports, 0), 0);
  EXPECT_EQ(itemsAsked, 2) << "the wait read";
  itemsBeforeShortage = -1;
  EXPECT_EQ(r.reader.read_dq(&r.readerReports, 0), 0);
  EXPECT_EQ(r.drain(), (std::vector<std::vector<unsigned char>>{sent[1], sent[2]}));
  EXPECT_EQ(r.reader.dqi_ptr->room, kRing);
  EXPECT_EQ(r.readerReports.count(HOZRC_FAILED_ALLOCATION), 1);
}

// A writer that closes with records queued behind a full ring hands them
// over while the reader drains; without a reader it gives up in time.
TEST_F(DataQueueTest, AClosingWriterFlushesItsLocalQueueWhileTheReaderDrains) {
  QueuePair q(kDqLocalQueue);
  std::vector<std::vector<unsigned char>> sent;
  for (unsigned char i = 0; i < 12; ++i) {
    sent.push_back(pattern(200, i));
    const int result = q.writer.write(&q.writerReports, 1, sent.back().data(), 200);
    ASSERT_TRUE(result == 0 || result == kDqQueued) << result;
  }
  ASSERT_GT(q.writer.CachedCount(), 0);
  std::vector<std::vector<unsigned char>> received;
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (received.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
      if (q.reader.read_wait(&q.readerReports, 0) != 0) continue;
      q.reader.read_dq(&q.readerReports, 0);
      for (auto& r : q.drain()) received.push_back(r);
    }
  });
  EXPECT_EQ(q.writer.flush_queued(&q.writerReports, 60), 0);
  reader.join();
  EXPECT_EQ(q.writer.CachedCount(), 0);
  EXPECT_EQ(received, sent);

  // Nobody reads now: the ring fills, the flush ends within its limit and
  // says records are left.
  const auto record = pattern(200, 99);
  while (q.writer.write(&q.writerReports, 1, record.data(), 200) == 0) {
  }
  ASSERT_GT(q.writer.CachedCount(), 0);
  EXPECT_EQ(q.writer.flush_queued(&q.writerReports, 1), kDqQueued);
  const int held = q.writer.CachedCount();
  EXPECT_GT(held, 0);
  // What the flush left is dropped as lost, and the reader says so once.
  EXPECT_EQ(q.writer.drop_queued(&q.writerReports), held);
  EXPECT_EQ(q.writer.CachedCount(), 0);
  EXPECT_EQ(q.writer.CachedBytes(), 0u);
  EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_NOROOM), 1);
  EXPECT_EQ(q.writer.drop_queued(&q.writerReports), 0);
  q.reader.read_dq(&q.readerReports, 1);
  q.reader.read_dq(&q.readerReports, 1);
  EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_NOROOM), 1);
}

TEST_F(DataQueueTest, MoreThanTheLocalLimitIsLostAndFlagged) {
  QueuePair q(kDqLocalQueue);
  const auto record = pattern(900, 3);
  int result = 0;
  int writes = 0;
  while (result != 18 && writes < 2000) {
    result = q.writer.write(&q.writerReports, 1, record.data(), 900);
    ++writes;
  }
  EXPECT_EQ(result, 18);
  EXPECT_LE(q.writer.CachedBytes(), kDqLocalQueueLimit);
  EXPECT_GT(q.writer.CachedBytes() + 900, kDqLocalQueueLimit);
  EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_QUEUE_TOO_BIG), 1);
  EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_NOROOM), 1);
  EXPECT_TRUE(q.writer.dqi_ptr->flags & kDqLost);
  q.reader.read_dq(&q.readerReports, 0);
  EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_NOROOM), 1);
}

TEST_F(DataQueueTest, ABlockedWriterWithoutAReaderTimesOutAndQueues) {
  QueuePair q(kDqBlocking | kDqLocalQueue, 1);
  const auto record = pattern(400, 5);
  EXPECT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 400), 0);
  EXPECT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 400), 0);
  EXPECT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 400), kDqQueued);
  EXPECT_TRUE(q.writer.dqi_ptr->flags & kDqTimedOut);
  EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_WAIT), 1);
  EXPECT_EQ(q.writer.CachedCount(), 1);
}

TEST_F(DataQueueTest, ACorruptLengthWordIsRefusedWithoutAllocating) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(50, 2);
  ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 50), 0);
  const uint32_t huge = 0x7FFFFFF0;
  std::memcpy(reinterpret_cast<unsigned char*>(q.writer.dqi_ptr) + kDqHeaderBytes, &huge, 4);
  EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 12);
  EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_READ), 1);
  EXPECT_TRUE(q.drain().empty());
  EXPECT_EQ(q.reader.dqi_ptr->room, kRing) << "the ring starts afresh";
  ASSERT_EQ(q.writer.write(&q.writerReports, 2, record.data(), 50), 0);
  q.reader.read_dq(&q.readerReports, 0);
  EXPECT_EQ(q.drain().size(), 1u);
}

// One wrong write index puts every later record where the reader never
// looks: the reader delivers none of the bytes it walks instead, and takes
// the ring for out of step once the gap has stood for a while (a gap of
// one moment is a write between its two steps).
TEST_F(DataQueueTest, AWriteIndexOutOfStepStartsTheRingAfresh) {
  int64_t now = 1'000'000;
  osl::setClockForTesting([&] { return osl::WallTime{now / 1000, uint32_t(now % 1000)}; });
  for (const uint32_t wrong : {100u, 1u, kRing - 8}) {
    QueuePair q(kDqLocalQueue | kDqSegments);
    const auto record = pattern(40, 3);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
    ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
    ASSERT_EQ(q.drain().size(), 1u);
    q.writer.dqi_ptr->w_index = (q.writer.dqi_ptr->w_index + wrong) % kRing;
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
    EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 0) << wrong;
    EXPECT_TRUE(q.drain().empty()) << wrong << ": bytes the writer never wrote were delivered";
    now += kDqOutOfStepMillis / 2;
    EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 0) << wrong;
    now += kDqOutOfStepMillis / 2;
    EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 12) << wrong;
    EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_READ), 1) << wrong;
    EXPECT_TRUE(q.drain().empty()) << wrong;
    ASSERT_EQ(q.writer.write(&q.writerReports, 2, record.data(), 40), 0);
    ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0) << wrong;
    const auto after = q.drain();
    ASSERT_EQ(after.size(), 1u) << wrong;
    EXPECT_EQ(after[0], record);
  }
  osl::setClockForTesting({});
}

// Another process that holds the queue lock (stopped, or slow) holds the
// writer up only a moment: a record that needs the lock is queued at home,
// or lost and flagged when the queue has no local queue.
TEST_F(DataQueueTest, AWriterDoesNotWaitLongForALockAnotherProcessHolds) {
  struct Case {
    uint32_t flags;
    int result;
    int queued;
  };
  for (const Case c : {Case{kDqLocalQueue | kDqSegments, kDqQueued, 1}, Case{0, 18, 0}}) {
    QueuePair q(c.flags);
    const auto filler = pattern(kRing - 8, 4);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, filler.data(), kRing - 8), 0);
    testing::ChildProcess holder(testing::holdsTheLock(testing::infoOf(q.lock)));
    ASSERT_EQ(holder.next(), 'L');
    std::atomic<int> result{-1};
    const auto record = pattern(50, 6);
    std::thread writer([&] { result = q.writer.write(&q.writerReports, 2, record.data(), 50); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (result.load() == -1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int written = result.load();
    holder.end(true);
    writer.join();
    EXPECT_EQ(written, c.result) << "-1: the write still waited for the lock";
    EXPECT_EQ(q.writer.CachedCount(), c.queued);
    if (c.queued == 0) {
      EXPECT_TRUE(q.flags() & kDqLost);
      EXPECT_EQ(q.writerReports.count(HOZRC_FAILED_DQ_NOROOM), 1);
    }
  }
}

// The reader's side of the same: a writer that holds the queue lock past the
// reader's bound fails the read (the agent then drops that service) instead
// of holding the reader's thread.
TEST_F(DataQueueTest, AReaderDoesNotWaitForEverForALockAnotherProcessHolds) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  const auto record = pattern(50, 7);
  ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 50), 0);
  // Read once: with nothing new in the ring a wait must look under the lock.
  ASSERT_EQ(q.reader.read_dq(&q.readerReports, 0), 0);
  ASSERT_EQ(q.drain().size(), 1u);
  testing::ChildProcess holder(testing::holdsTheLock(testing::infoOf(q.lock)));
  ASSERT_EQ(holder.next(), 'L');
  for (const bool waits : {false, true}) {
    std::atomic<int> result{-1};
    std::thread reader([&] {
      result =
          waits ? q.reader.read_wait(&q.readerReports, 1) : q.reader.read_dq(&q.readerReports, 0);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (result.load() == -1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int got = result.load();
    if (got == -1) {
      // Let the reader go (a record wakes one left waiting), and stop here.
      holder.end(true);
      q.writer.write(&q.writerReports, 1, record.data(), 50);
    }
    reader.join();
    ASSERT_EQ(got, waits ? 16 : 14) << "-1: the reader still waited for the lock";
  }
  EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_LOCK), 2);
  EXPECT_TRUE(q.drain().empty()) << "nothing read while the lock was held";
}

// A walk whose bytes in use end inside an item's header is no whole walk.
TEST_F(DataQueueTest, BytesInUseThatEndInsideAHeaderAreRefused) {
  for (const uint32_t extra : {1u, 4u, 7u}) {
    QueuePair q(kDqLocalQueue | kDqSegments);
    const auto record = pattern(40, 5);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, record.data(), 40), 0);
    q.writer.dqi_ptr->room -= extra;
    q.writer.dqi_ptr->w_index += extra;
    EXPECT_EQ(q.reader.read_dq(&q.readerReports, 0), 12) << extra;
    EXPECT_EQ(q.readerReports.count(HOZRC_FAILED_DQ_READ), 1) << extra;
    EXPECT_EQ(q.reader.dqi_ptr->room, kRing) << "the ring starts afresh";
  }
}

TEST_F(DataQueueTest, AnItemWhoseHeaderStraddlesTheEndIsReadBack) {
  QueuePair q(kDqLocalQueue | kDqSegments);
  // 3 x (8 + 322) = 990: the fourth item's header starts 10 bytes before the end.
  for (unsigned char i = 0; i < 3; ++i) {
    const auto filler = pattern(322, i);
    ASSERT_EQ(q.writer.write(&q.writerReports, 1, filler.data(), 322), 0);
  }
  q.reader.read_dq(&q.readerReports, 0);
  ASSERT_EQ(q.drain().size(), 3u);
  EXPECT_EQ(q.writer.dqi_ptr->w_index, 990u);
  const auto record = pattern(100, 77);
  ASSERT_EQ(q.writer.write(&q.writerReports, 4, record.data(), 100), 0);
  q.reader.read_dq(&q.readerReports, 0);
  const auto records = q.drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], record);
}

TEST_F(DataQueueTest, AnItemNobodyKeptIsFreedAtTheEndOfItsWindow) {
  auto* item = static_cast<CacheItem*>(MakeCacheItem());
  CacheItem* held = item;
  BeginAddUsers(&item);
  IncrementUsers(&item);
  IncrementUsers(&item);
  EndAddUsers(&item);
  ASSERT_EQ(item, held);
  EXPECT_EQ(item->users, 2);
  DecrementUsers(&item);
  EXPECT_EQ(item, held);
  DecrementUsers(&item);
  EXPECT_EQ(item, nullptr);
  auto* unkept = static_cast<CacheItem*>(MakeCacheItem());
  BeginAddUsers(&unkept);
  EndAddUsers(&unkept);
  EXPECT_EQ(unkept, nullptr);
}

// A holder on another thread that lets go while the window is still open
// does not free the item: the window's owner frees it as it closes.
TEST_F(DataQueueTest, AHolderLettingGoInsideTheWindowLeavesTheItemToItsOwner) {
  auto* item = static_cast<CacheItem*>(MakeCacheItem());
  CacheItem* held = item;
  BeginAddUsers(&item);
  IncrementUsers(&item);
  std::thread other([held] {
    CacheItem* mine = held;
    DecrementUsers(&mine);
    EXPECT_EQ(mine, held);
  });
  other.join();
  ASSERT_EQ(item, held);
  EXPECT_EQ(item->users, user_count::kWindow);
  EndAddUsers(&item);
  EXPECT_EQ(item, nullptr);
}

}  // namespace
}  // namespace hoz
