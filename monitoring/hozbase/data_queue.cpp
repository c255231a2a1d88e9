// The queue object, the ring copies and the writer's half.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "hozbase/data_queue.h"
#include "hozbase/time_value.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

SingleUserItem::~SingleUserItem() { FreeData(); }

void SingleUserItem::FreeData() {
  delete[] data;
  data = nullptr;
  capacity = 0;
}

bool SingleUserItem::Reserve(uint32_t bytes, uint32_t keep) {
  if (data && capacity >= bytes) return true;
  const uint32_t room = bytes ? bytes : 1;
  auto* buffer = new (std::nothrow) unsigned char[room];
  if (buffer && keep) std::memcpy(buffer, data, keep);
  FreeData();
  if (!buffer) return false;
  data = buffer;
  capacity = room;
  return true;
}

void SingleUserItem::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("length = %d", length);
  HOZ_NOTE("data type = %d", dataType);
  HOZ_NOTE("data = %p", static_cast<const void*>(data));
}

ItemList::ItemList(const char* name) { list.SetContainer(this, name); }

ItemList::~ItemList() { Clear(); }

void ItemList::Append(SingleUserItem* owned) { owned->item.AddToList(&list, 1, owned); }

SingleUserItem* ItemList::Front() const { return static_cast<SingleUserItem*>(list.FirstObject()); }

SingleUserItem* ItemList::PopFront() {
  SingleUserItem* first = Front();
  if (first) first->item.RemoveFromList();
  return first;
}

void ItemList::Clear() {
  while (SingleUserItem* first = PopFront()) delete first;
}

DataQueue::DataQueue(const char* name, Shm* shm, uint32_t createSize, Notify* reader,
                     Notify* writer, Lock* lock, uint32_t flags, uint32_t waitLimitSeconds,
                     ItemFactory factory)
    : cache(std::make_unique<ItemList>("Cache List")),
      waitLimit(waitLimitSeconds),
      dq_lock(lock),
      dq_reader(reader),
      dq_writer(writer),
      pShm(shm),
      factory_(factory) {
  if (!shm || !shm->valid || shm->Size() < kDqHeaderBytes + kDqItemHeaderBytes + 1) return;
  get_dqi();
  if (createSize != 0) {
    if (createSize > shm->Size() || createSize <= kDqHeaderBytes + kDqItemHeaderBytes) return;
    std::memset(dqi_ptr, 0, kDqHeaderBytes);
    std::snprintf(dqi_ptr->name, kDqNameBytes, "%s", name && *name ? name : "Unspecified");
    dqi_ptr->size = createSize;
    dqi_ptr->room = createSize - kDqHeaderBytes;
    dqi_ptr->flags = flags & ~kDqReaderWaiting;
  }
  size = load(dqi_ptr->size);
  // The opener trusts no size the mapping cannot hold.
  if (size > shm->Size() || size <= kDqHeaderBytes + kDqItemHeaderBytes) return;
  max = size - kDqHeaderBytes;
  fixed_ = load(dqi_ptr->flags) & (kDqBlocking | kDqLocalQueue | kDqSegments);
  noteSeen();
  HOZ_NOTE("DataQueueCreate: max: %d; size: %d;", max, size);
  valid = 1;
}

DataQueue::~DataQueue() { Clean(); }

void DataQueue::Clean() {
  if (!valid) return;
  RemoveList();
  dropPending();
  valid = 0;
}

void DataQueue::RemoveList() {
  cache->Clear();
  cache_size = 0;
}

void DataQueue::dropPending() {
  delete pending;
  pending = nullptr;
}

int DataQueue::get_dqi() {
  dqi_ptr = static_cast<DqHeader*>(pShm->EntryAt(dqi_offset));
  return 1;
}

int DataQueue::put_dqi() {
  HOZ_NOTE("PUT: dqi_ptr->room: %d\n", load(dqi_ptr->room));
  return 1;
}

int DataQueue::put_dqd(const void* buffer, uint32_t length) {
  if (length > load(dqi_ptr->room, std::memory_order_acquire)) return 0;
  const RecordPart whole{buffer, length};
  word(dqi_ptr->w_index).store(put_parts(load(dqi_ptr->w_index), {&whole, 1}));
  // The bytes are there before the reader can count them.
  word(dqi_ptr->room).fetch_sub(length);
  return 1;
}

int DataQueue::get_dqd(ReadCursor& cursor, void* buffer, uint32_t length) const {
  if (length > cursor.used) return 0;
  const uint32_t first = std::min(length, max - cursor.at);
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memcpy(bytes, ring() + cursor.at, first);
  std::memcpy(bytes + first, ring(), length - first);
  return skip_dqd(cursor, length);
}

int DataQueue::skip_dqd(ReadCursor& cursor, uint32_t length) const {
  if (length > cursor.used) return 0;
  cursor.at = static_cast<uint32_t>((static_cast<uint64_t>(cursor.at) + length) % max);
  cursor.used -= length;
  return 1;
}

int DataQueue::ringLost(ChannelReporter* context, bool writing) const {
  HOZ_ERROR_NOTE("Data queue memory %s shrank under its mapping", pShm->info.key.name);
  if (!writing) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_SHM_READ, 0);
    return 9;
  }
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_SHM_WRITE, 0);
  return 10;
}

int DataQueue::writeWhole(ChannelReporter* context, uint32_t typeWord, const void* data,
                          uint32_t length) {
  if (!valid) return 13;
  int result = write_queued(context);
  if (result != kDqOk && result != kDqQueued) {
    RemoveList();
    return result;
  }
  if (static_cast<uint64_t>(length) + kDqItemHeaderBytes > max && (fixed_ & kDqSegments))
    return SegmentData(context, typeWord, data, length, result);
  if (result == kDqQueued) {
    const int queued = QueueData(context, typeWord, data, length);
    return queued == kDqQueued ? queued : lose(context);
  }
  return WriteDirect(context, typeWord, data, length, 0);
}

// A record behind queued ones that the local queue cannot take either is
// lost as one the full ring refused: flagged, so the reader reports it too.
int DataQueue::lose(ChannelReporter* context) {
  const int locked = writerLock(context);
  if (locked == 3) return flagLost(context);
  if (locked != 0) return locked;
  return lost(context, "No room");
}

int DataQueue::writerLock(ChannelReporter* context) {
  const int rc = dq_lock->lockWithin(kDqWriterLockMillis);
  if (rc == 0 || rc == 3) return rc;
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_LOCK, dq_lock->LastError);
  return 14;
}

int DataQueue::flagLost(ChannelReporter* context) {
  word(dqi_ptr->flags).fetch_or(kDqLost);
  HOZ_NOTE("Queue lock held elsewhere: record lost");
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_NOROOM, 0);
  return 18;
}

int DataQueue::lockedOut(ChannelReporter* context, uint32_t typeWord, const void* data,
                         uint32_t length, int noQueue) {
  if (!(fixed_ & kDqLocalQueue)) return flagLost(context);
  // The local queue's own head stays where it is.
  if (noQueue) return kDqQueued;
  return QueueData(context, typeWord, data, length) == kDqQueued ? kDqQueued : flagLost(context);
}

// With the lock held: the record is lost, flagged for the reader.
int DataQueue::lost(ChannelReporter* context, const char* note) {
  word(dqi_ptr->flags).fetch_or(kDqLost);
  HOZ_NOTE("%s", note);
  HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_NOROOM, 0);
  return write2(context, 18, 0, 1);
}

int DataQueue::write_queued(ChannelReporter* context) {
  if (!valid) return 13;
  while (SingleUserItem* head = cache->Front()) {
    int result = WriteDirect(context, head->dataType, head->data, head->length, 1);
    if (pShm->Lost()) result = ringLost(context, true);
    if (result != kDqOk) return result;
    cache_size -= head->length;
    delete cache->PopFront();
  }
  return kDqOk;
}

namespace {

// One whole record handed over in its pieces.
void handOver(const DataQueue::QueuedRecordTaker& take,
              const std::vector<std::unique_ptr<SingleUserItem>>& record) {
  std::vector<RecordPart> parts;
  parts.reserve(record.size());
  for (const auto& piece : record) parts.push_back({piece->data, piece->length});
  take(record.front()->dataType & kDqTypeMask, parts);
}

}  // namespace

int DataQueue::take_queued(const QueuedRecordTaker& take) {
  int lost = 0;
  std::vector<std::unique_ptr<SingleUserItem>> record;
  // Behind a continuation whose start is not here: the rest of that record.
  bool skipping = false;
  while (SingleUserItem* front = cache->PopFront()) {
    std::unique_ptr<SingleUserItem> item(front);
    // Counted off as it leaves, so the counters hold whatever happens next.
    cache_size -= item->length;
    const uint32_t kind = item->dataType & kDqSegmentMask;
    const bool continuation = kind == kDqSegmentMiddle || kind == kDqSegmentLast;
    const bool more = kind == kDqSegmentFirst || kind == kDqSegmentMiddle;
    if (!continuation) {
      // A record begun and never ended is as broken as one begun elsewhere.
      if (!record.empty()) ++lost;
      record.clear();
      skipping = false;
    } else if (record.empty()) {
      if (!skipping) ++lost;
      skipping = kind == kDqSegmentMiddle;
      continue;
    }
    try {
      record.push_back(std::move(item));
      if (more) continue;
      handOver(take, record);
    } catch (const std::bad_alloc&) {
      // Short of memory this record is lost; the rest are still handed over.
      ++lost;
      skipping = more;
    }
    record.clear();
  }
  if (!record.empty()) ++lost;
  cache_size = 0;
  return lost;
}

int DataQueue::flush_queued(ChannelReporter* context, uint32_t limitSeconds) {
  if (!valid) return 13;
  const TimeValue start = CurrentTime();
  for (;;) {
    const int result = write_queued(context);
    if (result != kDqQueued) return result;
    const int32_t elapsed = DiffSeconds(CurrentTime(), start);
    if (elapsed < 0 || static_cast<uint32_t>(elapsed) >= limitSeconds) return result;
    if (waitForRoom(context) != kDqOk) return result;
  }
}

int DataQueue::drop_queued(ChannelReporter* context) {
  if (!valid || cache->Count() == 0) return 0;
  const int dropped = cache->Count();
  lose(context);
  RemoveList();
  return dropped;
}

// The ring has no room for the local queue's head: the reader is told a
// writer waits (and raised if it sleeps), then one wait for its read.
int DataQueue::waitForRoom(ChannelReporter* context) {
  const SingleUserItem* head = cache->Front();
  if (!head) return kDqOk;
  // Held elsewhere: the caller tries again while its time lasts.
  if (const int locked = writerLock(context)) return locked == 3 ? kDqOk : locked;
  const uint64_t needed = static_cast<uint64_t>(head->length) + kDqItemHeaderBytes;
  // A read since the failed write may have made the room already.
  const bool full = headerSound() && load(dqi_ptr->room) < needed;
  if (full) word(dqi_ptr->flags).fetch_or(kDqBlocked);
  const bool wake = full && takeReaderWaiting();
  if (!dq_lock->unlock()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
    return 15;
  }
  if (!full) return kDqOk;
  if (wake && !dq_reader->raise()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_RAISE, dq_reader->LastError);
    return 17;
  }
  // Raised by the read that made room; a timed-out wait tries again.
  const int waited = dq_writer->wait();
  return waited == 0 || waited == 3 ? kDqOk : 16;
}

int DataQueue::raiseTerminate() {
  if (!valid || !dq_reader) return 0;
  return dq_reader->raiseTerminate();
}

int DataQueue::QueueData(ChannelReporter* context, uint32_t typeWord, const void* data,
                         uint32_t length) {
  if (static_cast<uint64_t>(cache_size) + length > kDqLocalQueueLimit) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_QUEUE_TOO_BIG, 0);
    return 92;
  }
  auto* item = new (std::nothrow) SingleUserItem;
  unsigned char* copy = item ? new (std::nothrow) unsigned char[length ? length : 1] : nullptr;
  if (!copy) {
    delete item;
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_QUEUE_ALLOC, 0);
    return 91;
  }
  if (length) std::memcpy(copy, data, length);
  item->data = copy;
  item->length = length;
  item->dataType = typeWord;
  cache->Append(item);
  cache_size += length;
  return kDqQueued;
}

int DataQueue::SegmentData(ChannelReporter* context, uint32_t type, const void* data,
                           uint32_t length, int result) {
  const uint32_t segment = max / 10 ? max / 10 : max;
  const uint32_t count = length / segment + (length % segment ? 1 : 0);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = i * segment;
    const uint32_t part = i + 1 == count ? length - offset : segment;
    const uint32_t kind =
        i == 0 ? kDqSegmentFirst : (i + 1 == count ? kDqSegmentLast : kDqSegmentMiddle);
    const uint32_t word = (type & kDqTypeMask) | kind;
    result = result == kDqQueued ? QueueData(context, word, bytes + offset, part)
                                 : WriteDirect(context, word, bytes + offset, part, 0);
    if (result != kDqOk && result != kDqQueued) break;
  }
  return result;
}

int DataQueue::WriteDirect(ChannelReporter* context, uint32_t typeWord, const void* data,
                           uint32_t length, int noQueue) {
  const uint64_t needed = static_cast<uint64_t>(length) + kDqItemHeaderBytes;
  for (;;) {
    if (const int locked = writerLock(context))
      return locked == 3 ? lockedOut(context, typeWord, data, length, noQueue) : locked;
    int result;
    if (!headerSound()) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WRITE, 0);
      result = write2(context, 13, 0, 0);
    } else if (load(dqi_ptr->room) >= needed) {
      result = WriteData(context, typeWord, data, length);
    } else if (max >= needed) {
      result = BlockQueueOrError(context, typeWord, data, length, noQueue);
      if (result == kDqOk) continue;
    } else {
      word(dqi_ptr->flags).fetch_or(kDqTooSmall);
      HOZ_NOTE("Too small");
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_TOOSMALL, 0);
      result = write2(context, 19, 0, 1);
    }
    HOZ_NOTE("Returning with %d", result);
    return result;
  }
}

int DataQueue::WriteData(ChannelReporter* context, uint32_t typeWord, const void* data,
                         uint32_t length) {
  const uint32_t words[2] = {length, typeWord};
  if (!put_dqd(words, sizeof words) || !put_dqd(data, length)) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WRITE, 0);
    return write2(context, 13, 0, 0);
  }
  return write2(context, 0, 0, 1);
}

int DataQueue::BlockQueueOrError(ChannelReporter* context, uint32_t typeWord, const void* data,
                                 uint32_t length, int noQueue) {
  if (fixed_ & kDqBlocking) {
    word(dqi_ptr->flags).fetch_or(kDqBlocked);
    HOZ_NOTE("Blocked");
    const int result = write2(context, 0, 1, 1);
    if (result == 16 && (fixed_ & kDqLocalQueue)) {
      if (!noQueue && QueueData(context, typeWord, data, length) != kDqQueued) return 16;
      return kDqQueued;
    }
    return result;
  }
  // A reader that waits for a batch is raised: the full ring is one.
  if (fixed_ & kDqLocalQueue) {
    if (noQueue) return write2(context, kDqQueued, 0, 1);
    if (QueueData(context, typeWord, data, length) == kDqQueued)
      return write2(context, kDqQueued, 0, 1);
    return lost(context, "No room");
  }
  return lost(context, "No Room");
}

int DataQueue::write2(ChannelReporter* context, int code, int wait, int raise) {
  put_dqi();
  // A reader that is not raised finds the change at its next read.
  const bool wake = raise && takeReaderWaiting();
  if (!dq_lock->unlock()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
    return 15;
  }
  if (raise) {
    if (wake && !dq_reader->raise()) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_RAISE, dq_reader->LastError);
      return 17;
    }
    if (wait) {
      const int waited = dq_wait(dq_writer, 0);
      HOZ_NOTE("Unblocked");
      if (waited != 0) {
        const int locked = writerLock(context);
        if (locked == 3) {
          word(dqi_ptr->flags).fetch_or(kDqTimedOut);
          HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, 0);
          return 16;
        }
        if (locked != 0) return locked;
        word(dqi_ptr->flags).fetch_or(kDqTimedOut);
        HOZ_NOTE("Blocking Timeout");
        HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_WAIT, 0);
        return write2(context, 16, 0, 1);
      }
    }
  }
  HOZ_NOTE("Returning with %d", code);
  return code;
}

int DataQueue::dq_wait(Notify* which, int waitForever) {
  const TimeValue start = CurrentTime();
  for (;;) {
    const int result = which->wait();
    if (result != 3) return result;
    if (waitForever) continue;
    const int32_t elapsed = DiffSeconds(CurrentTime(), start);
    if (elapsed < 0 || static_cast<uint32_t>(elapsed) >= waitLimit) {
      HOZ_NOTE("timed out");
      return 2;
    }
    HOZ_NOTE("wait %d seconds remaining", static_cast<int>(waitLimit - elapsed));
  }
}

void DataQueue::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("dq_lock = %p", static_cast<const void*>(dq_lock));
  HOZ_NOTE("dq_reader = %p", static_cast<const void*>(dq_reader));
  HOZ_NOTE("dq_writer = %p", static_cast<const void*>(dq_writer));
  HOZ_NOTE("pShm = %p", static_cast<const void*>(pShm));
  HOZ_NOTE("cache_size = %d", cache_size);
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("size = %d", size);
  HOZ_NOTE("max = %d", max);
  HOZ_NOTE("dqi_offset = %d", dqi_offset);
  HOZ_NOTE("dqd_offset = %d", dqd_offset);
  HOZ_NOTE("dqi_ptr = %p", static_cast<const void*>(dqi_ptr));
  if (!dqi_ptr) return;
  HOZ_NOTE("dqi_ptr->r_index = %d", load(dqi_ptr->r_index));
  HOZ_NOTE("dqi_ptr->w_index = %d", load(dqi_ptr->w_index));
  HOZ_NOTE("dqi_ptr->room = %d", load(dqi_ptr->room));
  HOZ_NOTE("dqi_ptr->size = %d", load(dqi_ptr->size));
  HOZ_NOTE("dqi_ptr->flags = %d", load(dqi_ptr->flags));
}

}  // namespace hoz
