// The ring queue in shared memory through which one writer process sends
// its monitoring records to the agent. The writer queues records locally
// or splits them into segments when the ring cannot take them; the reader
// copies whole records out into its cache list and joins segments again.
// One thread at a time uses a DataQueue object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "hozbase/channel_report.h"
#include "hozbase/generic_list.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/shm.h"

namespace hoz {

inline constexpr uint32_t kDqHeaderBytes = 156;
inline constexpr uint32_t kDqNameBytes = 136;
inline constexpr uint32_t kDqItemHeaderBytes = 8;
inline constexpr uint32_t kDqLocalQueueLimit = 0xFFFFF;
// The largest record the reader joins from segments: a bound on what a
// corrupt or hostile writer can make the reader allocate.
inline constexpr uint32_t kDqMaxRecordBytes = 16u << 20;

// Queue flags.
inline constexpr uint32_t kDqBlocking = 0x01;
inline constexpr uint32_t kDqBlocked = 0x02;
inline constexpr uint32_t kDqTimedOut = 0x04;
inline constexpr uint32_t kDqTooSmall = 0x08;
inline constexpr uint32_t kDqLost = 0x10;
inline constexpr uint32_t kDqLocalQueue = 0x20;
inline constexpr uint32_t kDqSegments = 0x40;
// The reader waits for the next write: set by the reader under the queue
// lock before it sleeps on dq_reader, taken by the writer that raises it.
// A writer raises no other reader: one that is busy finds the records when
// it looks again, so a steady stream of records costs the writer no
// cross-process wake for each.
inline constexpr uint32_t kDqReaderWaiting = 0x80;
// Set with kDqReaderWaiting by a reader whose last read found records: it
// waits for a batch, and a writer raises it only once half the ring is in
// use (or its record had to be queued at home): each wake of the agent's
// threads costs more than the records it brings, and the other half is
// room for the time the reader takes to come. The reader looks again after
// kDqBatchWaitMillis in any case; a look that found nothing new makes it
// wait for the next write.
inline constexpr uint32_t kDqReaderBatch = 0x100;
inline constexpr int64_t kDqBatchWaitMillis = 2;
// The longest a writer waits for the queue lock: a process that holds it
// (stopped, or slow) must not hold up the messaging call. The record is
// then queued at home, or lost and flagged.
inline constexpr int64_t kDqWriterLockMillis = 10;
// The longest the agent's reader waits for the queue lock: a writer that
// holds it longer (stopped, or stuck) has its service dropped rather than
// hold the reader's thread for ever.
inline constexpr int64_t kDqReaderLockMillis = 1000;
// How long the write index may stand ahead of the bytes given up by the
// same gap before the reader takes the ring for out of step.
inline constexpr int64_t kDqOutOfStepMillis = 1000;
// A read that memory failed partway leaves its records in the ring; the
// reader looks again after this long (or the next raise), not at once.
inline constexpr int64_t kDqShortOfMemoryMillis = 50;

// Segment kinds in the top bits of the type word.
inline constexpr uint32_t kDqTypeMask = 0x0FFFFFFF;
inline constexpr uint32_t kDqSegmentFirst = 0x10000000;
inline constexpr uint32_t kDqSegmentMiddle = 0x20000000;
inline constexpr uint32_t kDqSegmentLast = 0x40000000;
inline constexpr uint32_t kDqSegmentMask = 0xF0000000;

// Status codes of the queue's operations.
inline constexpr int kDqOk = 0;
inline constexpr int kDqWriterEnded = 3;
inline constexpr int kDqQueued = 87;
// read_wait_for_batch: no batch is due, or it did not come in time.
inline constexpr int kDqQuiet = 88;

struct DqHeader {
  uint32_t r_index;
  uint32_t w_index;
  uint32_t room;
  uint32_t size;
  uint32_t flags;
  char name[kDqNameBytes];
};
static_assert(sizeof(DqHeader) == kDqHeaderBytes);

// One record in process memory; owns its bytes.
class SingleUserItem {
 public:
  SingleUserItem() = default;
  virtual ~SingleUserItem();
  SingleUserItem(const SingleUserItem&) = delete;
  SingleUserItem& operator=(const SingleUserItem&) = delete;
  // Frees the bytes and clears data.
  void FreeData();
  // Room for `bytes` at data, of which the first `keep` stay: the buffer
  // there is kept when it is large enough. False when memory fails (data
  // then null).
  bool Reserve(uint32_t bytes, uint32_t keep = 0);
  virtual void Print() const;

  GenericItem item;
  uint32_t length = 0;
  uint32_t dataType = 0;  // the type word (writer) or the data type (reader)
  unsigned char* data = nullptr;
  uint32_t capacity = 0;  // the bytes at data when Reserve made them, else 0
};

// A named list that owns its items, oldest first.
class ItemList {
 public:
  explicit ItemList(const char* name);
  ~ItemList();
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;
  void Append(SingleUserItem* owned);
  // The oldest item, now the caller's; null when empty.
  SingleUserItem* PopFront();
  SingleUserItem* Front() const;
  int Count() const { return list.Count(); }
  void Clear();

 private:
  GenericList list;
};

// One piece of a record written in pieces: `length` bytes at `data`, or
// `length` zero bytes when `data` is null.
struct RecordPart {
  const void* data;
  uint32_t length;
};

// Makes the reader's items (null when memory fails).
using ItemFactory = SingleUserItem* (*)();

class DataQueue {
 public:
  // Create form (size > 0) or open form (size 0: taken from the header).
  // The objects passed stay the caller's.
  DataQueue(const char* name, Shm* shm, uint32_t size, Notify* reader, Notify* writer, Lock* lock,
            uint32_t flags, uint32_t waitLimitSeconds, ItemFactory factory = nullptr);
  ~DataQueue();
  DataQueue(const DataQueue&) = delete;
  DataQueue& operator=(const DataQueue&) = delete;

  void Clean();
  void RemoveList();
  int get_dqi();
  int put_dqi();

  // Writer side.
  int write(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length);
  // The record made of `parts` one after the other, as write() would put
  // it; while nothing waits in the local queue and the ring has room, the
  // parts go straight into the ring, without a copy of the whole first.
  // A record that fits goes in without the queue lock: only one writer
  // fills a ring, into the room the reader left, and it gives the room up
  // with one atomic step after the bytes are there.
  int write(ChannelReporter* context, uint32_t typeWord, std::span<const RecordPart> parts);
  int write_queued(ChannelReporter* context);
  // A writer whose reader is gone: each record of the local queue, oldest
  // first, handed to `take` in its pieces (a record queued in segments is
  // made of them again), and the local queue emptied. A record whose first
  // segments went into the ring cannot be made whole, and one that memory
  // ran out for (here or in `take`, by std::bad_alloc) is not handed over:
  // the count of those.
  using QueuedRecordTaker =
      std::function<void(uint32_t dataType, std::span<const RecordPart> parts)>;
  int take_queued(const QueuedRecordTaker& take);
  // Records the writer lost before they reached the queue: the lost flag
  // tells the reader, as for a record a full ring lost.
  void FlagLost() { word(dqi_ptr->flags).fetch_or(kDqLost); }
  // A closing writer's last flush: the local queue goes into the ring while
  // the reader makes room, for at most limitSeconds. 0 when all of it was
  // written; kDqQueued when records are still held (the caller drops them).
  int flush_queued(ChannelReporter* context, uint32_t limitSeconds);
  // A closing writer whose last flush left records: they are lost as the
  // full ring's are, flagged so that the reader reports the loss, and
  // dropped. Their count.
  int drop_queued(ChannelReporter* context);
  int raiseTerminate();
  // Bytes held in the local queue (writer) or the cache list (reader).
  uint32_t CachedBytes() const { return cache_size; }
  int CachedCount() const { return cache->Count(); }
  // Reader: the cache list holds a ring's worth, and read_dq takes no more
  // until it is handed over.
  bool CacheFull() const { return cache_size >= max; }
  // Reader: whether a read now would find something, without the lock or
  // a wait (a failed look says no).
  bool HasNews() {
    bool news = false;
    return !shortOfMemory_ && lookForNews(nullptr, 0, &news) == 0 && news;
  }

  // Reader side.
  // Returns at once when the ring changed since the last read_dq, the cache
  // has room for records that read left in the ring (or a writer flag waits
  // to be reported); otherwise tells the writer that it
  // waits (for a batch after a busy read, see kDqReaderBatch) and waits
  // for dq_reader.
  int read_wait(ChannelReporter* context, int waitForever);
  // Only the first half of read_wait: returns at once on news, waits for a
  // batch after a busy read, and gives kDqQuiet where read_wait would go on
  // to wait for the next write (a reader that holds records hands them on
  // first). The read_wait that follows then waits for the next write.
  int read_wait_for_batch(ChannelReporter* context);
  // Reader: the last read found records, so the next wait is for a batch.
  bool ExpectsBatch() const { return lastReadFound_; }
  int read_dq(ChannelReporter* context, int flush);
  // The cache list when it holds items (a new one takes its place, or
  // `spare` when the caller has an empty list to give back), else none. 0.
  int read_cache(std::unique_ptr<ItemList>* out, std::unique_ptr<ItemList>* spare = nullptr);
  // Moves the cache list's items, in order, to the end of `onto`.
  void MoveCacheTo(ItemList& onto);

  void Print() const;

  DqHeader* dqi_ptr = nullptr;
  int valid = 0;
  uint32_t size = 0;
  uint32_t max = 0;
  uint32_t dqi_offset = 0;
  uint32_t dqd_offset = kDqHeaderBytes;

 private:
  // The header's words are shared with the other process, and a writer
  // touches them without the lock: every access is atomic.
  static std::atomic_ref<uint32_t> word(uint32_t& field) {
    return std::atomic_ref<uint32_t>(field);
  }
  uint32_t load(uint32_t& field, std::memory_order order = std::memory_order_relaxed) const {
    return word(field).load(order);
  }
  bool headerSound() const {
    return load(dqi_ptr->size) == size && load(dqi_ptr->r_index) < max &&
           load(dqi_ptr->w_index) < max && load(dqi_ptr->room) <= max;
  }
  int put_dqd(const void* buffer, uint32_t length);
  // The parts copied in from `at`: the index behind them.
  uint32_t put_parts(uint32_t at, std::span<const RecordPart> parts);
  // The record written into the room the reader left, without the lock;
  // false (nothing written) when it does not fit or the header is unsound.
  bool put_free(uint32_t typeWord, std::span<const RecordPart> parts, uint32_t total);
  // After a write without the lock: raises a reader that said it waits. 0.
  int wakeWaitingReader(ChannelReporter* context);
  int writeWhole(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length);
  // The used part of the ring a read found: the reader walks it without
  // the lock, since a writer only ever fills the free part.
  struct ReadCursor {
    uint32_t at;
    uint32_t used;
  };
  int get_dqd(ReadCursor& cursor, void* buffer, uint32_t length) const;
  int skip_dqd(ReadCursor& cursor, uint32_t length) const;
  int QueueData(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length);
  int SegmentData(ChannelReporter* context, uint32_t type, const void* data, uint32_t length,
                  int result);
  int WriteDirect(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length,
                  int noQueue);
  int BlockQueueOrError(ChannelReporter* context, uint32_t typeWord, const void* data,
                        uint32_t length, int noQueue);
  int WriteData(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length);
  int write2(ChannelReporter* context, int code, int wait, int raise);
  int lose(ChannelReporter* context);
  // The ring's object shrank under the mapping: what it holds now is
  // nobody's, and the connection ends. Reported as a failed read (9) or
  // write (10) of shared memory.
  int ringLost(ChannelReporter* context, bool writing) const;
  // writeWhole, then whether the ring was lost meanwhile.
  int writtenWhole(ChannelReporter* context, uint32_t typeWord, const RecordPart& whole);
  // The writer's take of the queue lock: 0 taken, 3 held elsewhere for
  // longer than a writer waits, 14 failed (reported).
  int writerLock(ChannelReporter* context);
  // The reader's timed take: 0 owned; otherwise reported, and 14.
  int readerLock(ChannelReporter* context);
  // A record the writer could not take the lock for: queued at home, or
  // lost with the flag set (a word the writer changes without the lock).
  int lockedOut(ChannelReporter* context, uint32_t typeWord, const void* data, uint32_t length,
                int noQueue);
  int flagLost(ChannelReporter* context);
  int lost(ChannelReporter* context, const char* note);
  int dq_wait(Notify* which, int waitForever);
  int read_shm(ChannelReporter* context, int flush, ReadCursor& cursor);
  // With the lock held, for a write index that is not where the bytes in
  // use end: whether it has been so, by the same gap, for too long.
  bool writerOutOfStep(uint32_t writeIndex, const ReadCursor& start);
  // Under the lock: the walked bytes given back to the writer (or the ring
  // started afresh after `result` 12). The result.
  int finishRead(ChannelReporter* context, const ReadCursor& start, const ReadCursor& end,
                 int result);
  void reportFlags(ChannelReporter* context);
  void dropPending();
  // Whether a reader that set these flags is due a raise now: it waits,
  // for any write or for a batch that the ring now holds.
  bool raiseDue(uint32_t flags) const {
    if (!(flags & kDqReaderWaiting)) return false;
    return !(flags & kDqReaderBatch) || max - load(dqi_ptr->room) >= max / 2;
  }
  // Whether the reader waits and has to be raised (its flags are then
  // taken). Set by the reader after its last look at the ring, the flag is
  // seen by a write that gave up its room before this load (both in one
  // order).
  bool takeReaderWaiting() {
    if (!raiseDue(load(dqi_ptr->flags, std::memory_order_seq_cst))) return false;
    return (word(dqi_ptr->flags).fetch_and(~(kDqReaderWaiting | kDqReaderBatch)) &
            kDqReaderWaiting) != 0;
  }
  int waitForRoom(ChannelReporter* context);
  // With the lock held: the ring as the reader left it.
  void noteSeen();
  // Whether anything changed since the last read; if not, the reader's
  // waiting flags `announce` are set under the lock (none: only a look,
  // without it), and news takes any that were set. 0, 14 or 15.
  int lookForNews(ChannelReporter* context, uint32_t announce, bool* news);

  unsigned char* ring() const { return reinterpret_cast<unsigned char*>(dqi_ptr) + dqd_offset; }
  std::unique_ptr<ItemList> cache;
  uint32_t cache_size = 0;
  uint32_t waitLimit = 0;
  uint32_t fixed_ = 0;  // the creator's bits, which never change
  Lock* dq_lock = nullptr;
  Notify* dq_reader = nullptr;
  Notify* dq_writer = nullptr;
  Shm* pShm = nullptr;
  ItemFactory factory_ = nullptr;
  SingleUserItem* pending = nullptr;
  // The write index and room the reader last left: any write moves both.
  uint32_t seenWrite_ = 0;
  uint32_t seenRoom_ = 0;
  bool lastReadFound_ = false;
  // The last read stopped at the cache's bound with records left in the
  // ring: no write need announce them once the cache has room again.
  bool leftInRing_ = false;
  // The last read stopped for want of an item: the next wait backs off.
  bool shortOfMemory_ = false;
  // Since when reads have found the write index the same gap ahead.
  std::optional<int64_t> outOfStepSince_;
  uint32_t outOfStepGap_ = 0;
  // A record in pieces that cannot go straight into the ring, made whole.
  std::vector<unsigned char> joined_;
};

}  // namespace hoz
