// The reader's half of the ring queue. The ring's words come from another
// process: every length is checked against the bytes in use before it is
// trusted, and a ring whose words make no sense is emptied.
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "hozbase/data_queue.h"
#include "hozbase/trace_note.h"
#include "oslayer/clock.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

SingleUserItem* plainItem() { return new (std::nothrow) SingleUserItem; }

bool continues(uint32_t kind) { return kind == kDqSegmentMiddle || kind == kDqSegmentLast; }

bool knownKind(uint32_t kind) { return kind == 0 || kind == kDqSegmentFirst || continues(kind); }

}  // namespace

int DataQueue::readerLock(ChannelReporter* context) {
  const int rc = dq_lock->lockWithin(kDqReaderLockMillis);
  if (rc == 0) return 0;
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_LOCK, rc == 3 ? EBUSY : dq_lock->LastError);
  return 14;
}

void DataQueue::noteSeen() {
  seenWrite_ = load(dqi_ptr->w_index);
  seenRoom_ = load(dqi_ptr->room);
}

int DataQueue::lookForNews(ChannelReporter* context, uint32_t announce, bool* news) {
  // A look that announces nothing needs no lock: every word is read
  // atomically, and a look that misses a write is followed by the locked
  // one that announces the wait before the reader sleeps.
  if (announce && readerLock(context) != 0) return 14;
  // A write without the lock that this look misses sees the flag: it is
  // set before the look, in the same total order as the write's room.
  constexpr uint32_t kWaitFlags = kDqReaderWaiting | kDqReaderBatch;
  if (announce) {
    word(dqi_ptr->flags).fetch_and(~(kWaitFlags & ~announce), std::memory_order_seq_cst);
    word(dqi_ptr->flags).fetch_or(announce, std::memory_order_seq_cst);
  }
  const uint32_t flags = load(dqi_ptr->flags, std::memory_order_seq_cst);
  const uint32_t room = load(dqi_ptr->room, std::memory_order_seq_cst);
  // A blocked writer is news while a read could make it room; once the
  // cache is full, whoever takes the cache raises the reader.
  const bool blocked = (flags & kDqBlocked) && room < max && cache_size < max;
  *news = !headerSound() || load(dqi_ptr->w_index) != seenWrite_ || room != seenRoom_ || blocked ||
          (leftInRing_ && cache_size < max) || (flags & (kDqTimedOut | kDqTooSmall | kDqLost));
  if (*news && (flags & kWaitFlags)) word(dqi_ptr->flags).fetch_and(~kWaitFlags);
  if (announce && !dq_lock->unlock()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
    return 15;
  }
  return 0;
}

int DataQueue::read_wait_for_batch(ChannelReporter* context) {
  if (!valid) return 16;
  if (std::exchange(shortOfMemory_, false)) {
    // Looking again at once would only fail again while memory stays short.
    const int waited = dq_reader->waitFor(kDqShortOfMemoryMillis);
    if (waited == 1) return kDqWriterEnded;
    if (waited != 0 && waited != 3) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, dq_reader->LastError);
      return 16;
    }
    return kDqOk;
  }
  bool news = false;
  if (lookForNews(context, 0, &news) != 0) return 16;
  if (news) return kDqOk;
  // More records are likely soon after a busy read: the reader waits for a
  // batch of them, or a moment, rather than be raised for each one.
  if (!lastReadFound_) return kDqQuiet;
  if (lookForNews(context, kDqReaderWaiting | kDqReaderBatch, &news) != 0) return 16;
  if (news) return kDqOk;
  const int waited = dq_reader->waitFor(kDqBatchWaitMillis);
  if (waited == 0) return kDqOk;
  if (waited == 1) return kDqWriterEnded;
  if (waited != 3) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, dq_reader->LastError);
    return 16;
  }
  if (lookForNews(context, 0, &news) != 0) return 16;
  if (news) return kDqOk;
  // The batch did not come: the next wait is for the next write.
  lastReadFound_ = false;
  return kDqQuiet;
}

int DataQueue::read_wait(ChannelReporter* context, int waitForever) {
  const int batch = read_wait_for_batch(context);
  if (batch != kDqQuiet) return batch;
  bool news = false;
  if (lookForNews(context, kDqReaderWaiting, &news) != 0) return 16;
  if (news) return kDqOk;
  const int waited = dq_wait(dq_reader, waitForever);
  if (waited == 0) return kDqOk;
  if (waited == 1) return kDqWriterEnded;
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, dq_reader->LastError);
  return 16;
}

void DataQueue::reportFlags(ChannelReporter* context) {
  const uint32_t flags = word(dqi_ptr->flags).fetch_and(~(kDqTimedOut | kDqTooSmall | kDqLost));
  if (flags & kDqTimedOut) HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, 0);
  if (flags & kDqTooSmall) HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_TOOSMALL, 0);
  if (flags & kDqLost) HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_NOROOM, 0);
}

// The lock is held only to look at the header and to give the read bytes
// back: a writer never waits while records are copied out.
int DataQueue::read_dq(ChannelReporter* context, int flush) {
  if (!valid) return 12;
  if (pShm->Lost()) return ringLost(context, false);
  if (readerLock(context) != 0) return 14;
  reportFlags(context);
  // Awake now: no write need raise until the reader sleeps again.
  word(dqi_ptr->flags).fetch_and(~(kDqReaderWaiting | kDqReaderBatch));
  // The room first: the bytes a writer gave it up for are there.
  const uint32_t room = load(dqi_ptr->room, std::memory_order_acquire);
  bool sound = headerSound() && room <= max;
  ReadCursor start{sound ? load(dqi_ptr->r_index) : 0, sound ? max - room : 0};
  const uint32_t writeIndex = load(dqi_ptr->w_index);
  const bool inStep = !sound || writeIndex == (uint64_t{start.at} + start.used) % max;
  if (!inStep) {
    if (writerOutOfStep(writeIndex, start)) {
      sound = false;
    } else {
      // Most likely a write between its two steps: the bytes are left for
      // a later read, once its room is given up.
      start.used = 0;
    }
  } else {
    outOfStepSince_.reset();
  }
  if (!dq_lock->unlock()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
    return 15;
  }
  ReadCursor cursor = start;
  int result = kDqOk;
  if (!sound) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_READ, 0);
    result = 12;
  } else {
    result = read_shm(context, flush, cursor);
    if (result == 9) HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_SHM_READ, 0);
  }
  result = finishRead(context, start, cursor, result);
  if (pShm->Lost()) return ringLost(context, false);
  if (outOfStepSince_) {
    // Nothing new until the writer moves the ring again.
    seenWrite_ = writeIndex;
    seenRoom_ = room;
  }
  return result;
}

// The write index may run ahead of the bytes given up only while a write is
// between its two steps, a moment. The same gap for longer means a write
// index out of step: the writer puts its records where the reader never
// looks, and the ring is started afresh.
bool DataQueue::writerOutOfStep(uint32_t writeIndex, const ReadCursor& start) {
  const uint32_t gap = static_cast<uint32_t>(
      (uint64_t{writeIndex} + max - (uint64_t{start.at} + start.used) % max) % max);
  const int64_t now = osl::wallClockMillis();
  if (!outOfStepSince_ || outOfStepGap_ != gap || now < *outOfStepSince_) {
    outOfStepSince_ = now;
    outOfStepGap_ = gap;
  }
  if (now - *outOfStepSince_ < kDqOutOfStepMillis) return false;
  HOZ_ERROR_NOTE("Write index %d out of step with read index %d and %d bytes in use", writeIndex,
                 start.at, start.used);
  outOfStepSince_.reset();
  return true;
}

int DataQueue::finishRead(ChannelReporter* context, const ReadCursor& start, const ReadCursor& end,
                          int result) {
  if (readerLock(context) != 0) return 14;
  const uint32_t taken = start.used - end.used;
  // Only the reader moves the read index; a writer only takes room.
  // A writer without the lock only lowers the room meanwhile.
  if (result != 12 && (!headerSound() || load(dqi_ptr->r_index) != start.at ||
                       static_cast<uint64_t>(load(dqi_ptr->room)) + taken > max)) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_READ, 0);
    result = 12;
  }
  bool madeRoom = false;
  if (result == 12) {
    // Nothing in the ring can be trusted any more: start it afresh. (Bytes
    // that made no sense came before; a write racing this start may leave
    // one more such record, which the next read drops the same way.)
    dropPending();
    word(dqi_ptr->size).store(size);
    word(dqi_ptr->r_index).store(0);
    word(dqi_ptr->w_index).store(0);
    madeRoom = word(dqi_ptr->room).exchange(max, std::memory_order_acq_rel) < max;
  } else {
    word(dqi_ptr->r_index).store(end.at, std::memory_order_relaxed);
    // After the copies: a writer that sees the room finds them done.
    if (taken) word(dqi_ptr->room).fetch_add(taken, std::memory_order_release);
    madeRoom = taken != 0;
  }
  lastReadFound_ = madeRoom;
  // The writer may have stopped: nothing it does would tell of these.
  leftInRing_ = result != 12 && end.used != 0;
  if (result == 12) {
    noteSeen();
  } else {
    // The ring as this read saw it: a write during the walk is news.
    seenWrite_ = static_cast<uint32_t>((static_cast<uint64_t>(start.at) + start.used) % max);
    seenRoom_ = max - start.used + taken;
  }
  bool unblock = false;
  if ((load(dqi_ptr->flags) & kDqBlocked) && madeRoom) {
    HOZ_NOTE("Unblocking writer");
    word(dqi_ptr->flags).fetch_and(~kDqBlocked);
    unblock = true;
  }
  put_dqi();
  if (!dq_lock->unlock()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
    return 15;
  }
  if (unblock && !dq_writer->raise()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_RAISE, dq_writer->LastError);
    return 17;
  }
  HOZ_NOTE("read_dq returns %d", result);
  return result;
}

int DataQueue::read_shm(ChannelReporter* context, int flush, ReadCursor& cursor) {
  while (cursor.used >= kDqItemHeaderBytes) {
    SingleUserItem* item = pending;
    if (item) {
      HOZ_NOTE("Continuing reconstruction of segmented data");
    } else {
      if (!flush && cache_size >= max) {
        HOZ_NOTE("Maximum cache size of %d reached", max);
        return kDqOk;
      }
      HOZ_NOTE(flush ? "Flush read of data queue" : "Normal read of data queue");
      item = (factory_ ? factory_ : plainItem)();
      if (!item) {
        HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_ALLOCATION, 0);
        shortOfMemory_ = true;
        return kDqOk;
      }
    }
    uint32_t words[2];
    if (!get_dqd(cursor, words, sizeof words)) {
      if (item != pending) delete item;
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_READ, 0);
      return 12;
    }
    const uint32_t length = words[0];
    const uint32_t kind = words[1] & kDqSegmentMask;
    // No record has data type 0: zeros where a header should be are bytes
    // no writer gave up.
    if (length > cursor.used || !knownKind(kind) || (words[1] & kDqTypeMask) == 0) {
      if (item != pending) delete item;
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_READ, 0);
      return 12;
    }
    const bool joining = continues(kind);
    if (joining && item != pending) {
      // A piece of a record whose start was lost: nothing to join it to.
      delete item;
      skip_dqd(cursor, length);
      continue;
    }
    const uint32_t kept = joining ? item->length : 0;
    const uint64_t total = uint64_t{kept} + length;
    if (total > kDqMaxRecordBytes || !item->Reserve(static_cast<uint32_t>(total), kept)) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_ALLOCATION, 0);
      if (item == pending) pending = nullptr;
      delete item;
      skip_dqd(cursor, length);
      continue;
    }
    item->length = static_cast<uint32_t>(total);
    item->dataType = words[1] & kDqTypeMask;
    get_dqd(cursor, item->data + kept, length);
    if (kind == kDqSegmentFirst || kind == kDqSegmentMiddle) {
      pending = item;
      continue;
    }
    pending = nullptr;
    cache->Append(item);
    cache_size += item->length;
  }
  if (cursor.used != 0) {
    // The bytes in use end inside an item's header: the walk is out of step.
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_READ, 0);
    return 12;
  }
  HOZ_NOTE("Returning with %d", 0);
  return kDqOk;
}

int DataQueue::read_cache(std::unique_ptr<ItemList>* out, std::unique_ptr<ItemList>* spare) {
  out->reset();
  if (cache->Count() == 0) return 0;
  *out = std::move(cache);
  if (spare && *spare && (*spare)->Count() == 0)
    cache = std::move(*spare);
  else
    cache = std::make_unique<ItemList>("Cache List");
  cache_size = 0;
  return 0;
}

void DataQueue::MoveCacheTo(ItemList& onto) {
  while (SingleUserItem* item = cache->PopFront()) onto.Append(item);
  cache_size = 0;
}

}  // namespace hoz
