/*
 * Holds records in memory in buckets chosen by a hash of the TID, each a chain that grows at its
 * end. Peeks copy a record out and leave a cursor of TID and sequence number, while reads hand the
 * item itself to the caller, who can give it back through add. A nonzero capacity turns on byte
 * counting and the dropping of items unused for longest; capacity 0 means no limit and no
 * counting. Helpers such as append, find and takeOut expect mutex_ to be held by their caller.
 */
#include "yixfw320/yix_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "yixfw320/yix_fwk_report.h"

namespace {

// With neither flag set every item matches. The TID is compared in full even within its own
// bucket, since different TIDs can share one.
bool matches(const yixCacheItem& item, const yixStorable& record, int flags) {
  if ((flags & yixCache::kMatchTid) && std::memcmp(item.mid(), record.mid(), kYixIdLength) != 0)
    return false;
  if ((flags & yixCache::kMatchCid) && std::memcmp(item.cid(), record.cid(), kYixIdLength) != 0)
    return false;
  return true;
}

void copyInto(const yixCacheItem& item, yixStorable& record) {
  record.setMID(item.mid());
  record.setCIDBytes(item.cid());
  record.setMsg(item.bytes().data(), item.bytes().size());
}

}  // namespace

yixCache::yixCache(uint32_t capacity) : capacity_(capacity), buckets_(kBuckets) {}

yixCache::~yixCache() { empty(); }

void yixCache::empty() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Chain& chain : buckets_) chain.clear();
  writeCounter_ = useCounter_ = byteTotal_ = itemCount_ = 0;
}

uint32_t yixCache::capacity() {
  std::lock_guard<std::mutex> lock(mutex_);
  return capacity_;
}

// Drops nothing itself; the next append does. Only items appended under a nonzero capacity are in
// the totals, so a change between 0 and a limit calls for an empty cache.
void yixCache::setCapacity(uint32_t capacity) {
  std::lock_guard<std::mutex> lock(mutex_);
  capacity_ = capacity;
}

uint32_t yixCache::byteTotal() {
  std::lock_guard<std::mutex> lock(mutex_);
  return byteTotal_;
}

uint32_t yixCache::itemCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return itemCount_;
}

uint32_t yixCache::meanItemBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return itemCount_ != 0 ? byteTotal_ / itemCount_ : 0;
}

void yixCache::widen(uint32_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  widened_ += bytes;
}

void yixCache::narrow(uint32_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stops at zero: narrowing by 150 after widening by 100 leaves 0 instead of wrapping round.
  widened_ -= std::min<uint64_t>(widened_, bytes);
}

uint32_t yixCache::limit() {
  std::lock_guard<std::mutex> lock(mutex_);
  return limitHeld();
}

uint32_t yixCache::limitHeld() const {
  // Widening does not touch an unlimited cache, whose 0 has to stay 0.
  if (capacity_ == 0) return 0;
  const uint64_t wider = capacity_ + std::min<uint64_t>(widened_, kMostWidened);
  return static_cast<uint32_t>(std::min<uint64_t>(wider, UINT32_MAX));
}

void yixCache::append(std::unique_ptr<yixCacheItem> item) {
  // Room is made before the item joins its chain, so an item is never dropped by its own append.
  if (capacity_ != 0) update(*item);
  uint32_t bucket = yix_tid_hash(item->mid_);
  buckets_[bucket].push_back(std::move(item));
}

int yixCache::write(const yixStorable& record, uint32_t* sequence) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A record larger than a limited cache would push out every other and
  // then itself at the next write: it is read from the storage queue.
  if (capacity_ != 0 && record.msg().size() > capacity_) return kNothing;
  try {
    auto item = std::make_unique<yixCacheItem>();
    std::memcpy(item->mid_, record.mid(), kYixIdLength);
    std::memcpy(item->cid_, record.cid(), kYixIdLength);
    item->bytes_ = record.msg();
    // Numbers start at 1, which leaves 0 for the cursor that peekAt clears.
    item->sequence_ = ++writeCounter_;
    *sequence = item->sequence_;
    append(std::move(item));
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  return kFound;
}

void yixCache::update(yixCacheItem& item) {
  const uint32_t most = limitHeld();
  // The new item is not counted in this test, so the total can pass the limit until the next
  // append. With a limit of 900 and items of 100, 300 and 500, oldest use first, the total of 900
  // is brought to 800 and then to 500, which is below two thirds, and the 500 stays.
  if (byteTotal_ >= most) {
    const auto limit = static_cast<uint32_t>(most * (2.0 / 3.0));
    struct Held {
      uint32_t bucket;
      Chain::iterator at;
    };
    // These iterators are used after other items of the same chain were erased, so Chain has to be
    // a container that keeps them valid, as std::list does.
    std::vector<Held> held;
    held.reserve(itemCount_);
    for (uint32_t b = 0; b < kBuckets; ++b)
      for (auto it = buckets_[b].begin(); it != buckets_[b].end(); ++it) held.push_back({b, it});
    std::stable_sort(held.begin(), held.end(), [](const Held& x, const Held& y) {
      return (*x.at)->useStamp_ < (*y.at)->useStamp_;
    });
    for (const Held& h : held) {
      if (byteTotal_ <= limit) break;
      byteTotal_ -= static_cast<uint32_t>((*h.at)->bytes_.size());
      --itemCount_;
      buckets_[h.bucket].erase(h.at);
    }
  }
  ++itemCount_;
  byteTotal_ += static_cast<uint32_t>(item.bytes_.size());
  item.useStamp_ = ++useCounter_;
}

// With a TID the search ends with its bucket. Without one it goes on through the later buckets, so
// matches come in bucket order and not in the order they were written.
yixCache::Position yixCache::findFrom(const yixStorable& record, int flags, uint32_t bucket,
                                      Chain::iterator from) {
  for (;;) {
    for (auto it = from; it != buckets_[bucket].end(); ++it)
      if (matches(**it, record, flags)) return {bucket, it};
    if ((flags & kMatchTid) || ++bucket >= kBuckets) return {};
    from = buckets_[bucket].begin();
  }
}

yixCache::Position yixCache::find(const yixStorable& record, int flags) {
  uint32_t bucket = (flags & kMatchTid) ? yix_tid_hash(record.mid()) : 0;
  return findFrom(record, flags, bucket, buckets_[bucket].begin());
}

// The TID only picks the bucket; the sequence number decides. An item put back by add keeps its
// number, so older cursors still find it.
yixCache::Position yixCache::findCursor(const uint8_t tid[kYixIdLength], uint32_t sequence) {
  uint32_t bucket = yix_tid_hash(tid);
  Chain& chain = buckets_[bucket];
  for (auto it = chain.begin(); it != chain.end(); ++it)
    if ((*it)->sequence_ == sequence) return {bucket, it};
  return {};
}

int yixCache::peekAt(Position at, yixStorable& record, uint8_t cursorTid[kYixIdLength],
                     uint32_t* cursorSequence) {
  if (!at.found()) {
    // A cleared cursor matches no item, so a following peek_next starts again from the first
    // match.
    std::memset(cursorTid, 0, kYixIdLength);
    *cursorSequence = 0;
    return kNothing;
  }
  yixCacheItem& item = **at.item;
  try {
    // Overwrites the ids the caller searched by. A caller that repeats the search by both ids sets
    // them again first.
    copyInto(item, record);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  std::memcpy(cursorTid, item.mid_, kYixIdLength);
  *cursorSequence = item.sequence_;
  // A peek counts as a use and moves the item to the back of the order in which items are dropped.
  if (capacity_ != 0) item.useStamp_ = ++useCounter_;
  return kFound;
}

int yixCache::peek_first(yixStorable& record, int flags, uint8_t cursorTid[kYixIdLength],
                         uint32_t* cursorSequence) {
  std::lock_guard<std::mutex> lock(mutex_);
  return peekAt(find(record, flags), record, cursorTid, cursorSequence);
}

int yixCache::peek_next(yixStorable& record, int flags, uint8_t cursorTid[kYixIdLength],
                        uint32_t* cursorSequence) {
  std::lock_guard<std::mutex> lock(mutex_);
  Position cursor = findCursor(cursorTid, *cursorSequence);
  // The item under the cursor may have been read or dropped since. The search then restarts, and
  // records seen before can come up again.
  if (!cursor.found()) return peekAt(find(record, flags), record, cursorTid, cursorSequence);
  Position next = findFrom(record, flags, cursor.bucket, std::next(cursor.item));
  return peekAt(next, record, cursorTid, cursorSequence);
}

int yixCache::takeOut(Position at, yixStorable& record, std::unique_ptr<yixCacheItem>& item) {
  item.reset();
  if (!at.found()) return kNothing;
  item = std::move(*at.item);
  buckets_[at.bucket].erase(at.item);
  // Only an unlimited cache fills the record. With a limit the record stays as it was and the
  // caller takes the contents from the item.
  if (capacity_ == 0) {
    try {
      copyInto(*item, record);
    } catch (const std::bad_alloc&) {
      yixfwk::endOnMemoryExhaustion();
    }
  } else {
    --itemCount_;
    byteTotal_ -= static_cast<uint32_t>(item->bytes_.size());
  }
  return kFound;
}

int yixCache::read(yixStorable& record, int flags, std::unique_ptr<yixCacheItem>& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeOut(find(record, flags), record, item);
}

int yixCache::read_peeked(yixStorable& record, const uint8_t cursorTid[kYixIdLength],
                          uint32_t cursorSequence, std::unique_ptr<yixCacheItem>& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeOut(findCursor(cursorTid, cursorSequence), record, item);
}

// The item must not be null. It goes to the end of its chain, behind items that were written after
// it, and the size test of write() is not applied.
int yixCache::add(std::unique_ptr<yixCacheItem> item) {
  std::lock_guard<std::mutex> lock(mutex_);
  append(std::move(item));
  return kFound;
}

int yixCache::remove(const uint8_t tid[kYixIdLength], uint32_t sequence) {
  std::lock_guard<std::mutex> lock(mutex_);
  Position at = findCursor(tid, sequence);
  // A missing item gives -1 here, not the kNothing of the reads.
  if (!at.found()) return -1;
  if (capacity_ != 0) {
    --itemCount_;
    byteTotal_ -= static_cast<uint32_t>((*at.item)->bytes_.size());
  }
  buckets_[at.bucket].erase(at.item);
  return kFound;
}
