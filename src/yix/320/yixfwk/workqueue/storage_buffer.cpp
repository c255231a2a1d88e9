#include "workqueue/storage_buffer.h"

#include <cstring>

yixStorageBuffer::yixStorageBuffer(yixCache* cache, bool inertWithoutLimit)
    : cache_(cache), inertWithoutLimit_(inertWithoutLimit) {}

bool yixStorageBuffer::inert() {
  return !cache_ || (inertWithoutLimit_ && cache_->capacity() == 0);
}

int yixStorageBuffer::write(const yixStorable& storable, const PYLSYNC* sync, bool moveCursor) {
  if (inert()) return -1;
  // Over a storage queue the cache holds copies; one kept only for the unit
  // of work that writes it has no use outside a unit.
  const bool dropAtCommit = inertWithoutLimit_ && !storable.cachedPastCommit();
  if (dropAtCommit && !sync) {
    // A browsed record that is not kept leaves no cursor on the one before:
    // taking the peeked record must not take that one out.
    if (moveCursor) {
      std::memset(cursorTid_, 0, sizeof cursorTid_);
      cursorSequence_ = 0;
    }
    return yixCache::kNothing;
  }
  uint32_t sequence = 0;
  int rc = cache_->write(storable, &sequence);
  if (rc != yixCache::kFound) return rc;
  if (moveCursor) {
    std::memcpy(cursorTid_, storable.mid(), kYixIdLength);
    cursorSequence_ = sequence;
  }
  if (sync) {
    Written written{};
    std::memcpy(written.tid.data(), storable.mid(), kYixIdLength);
    written.sequence = sequence;
    written.dropAtCommit = dropAtCommit;
    writtenList_.push_back(written);
  }
  return rc;
}

int yixStorageBuffer::skipForeign(int rc, yixStorable& storable, int flags) {
  while (rc == yixCache::kFound && owner_ && !owner_(storable.mid()))
    rc = cache_->peek_next(storable, flags, cursorTid_, &cursorSequence_);
  return rc == yixCache::kFound ? storable.decode() : rc;
}

int yixStorageBuffer::peek_first(yixStorable& storable, int flags) {
  if (inert()) return yixCache::kNothing;
  return skipForeign(cache_->peek_first(storable, flags, cursorTid_, &cursorSequence_), storable,
                     flags);
}

int yixStorageBuffer::peek_next(yixStorable& storable, int flags) {
  if (inert()) return yixCache::kNothing;
  return skipForeign(cache_->peek_next(storable, flags, cursorTid_, &cursorSequence_), storable,
                     flags);
}

int yixStorageBuffer::keep(int rc, std::unique_ptr<yixCacheItem> item, const PYLSYNC* sync,
                           yixStorable& storable) {
  if (rc != yixCache::kFound) return rc;
  if (sync) readList_.push_back(std::move(item));
  // A cache without a limit filled the storable; one with a limit only
  // held a copy, and the storage queue's record fills it.
  return cache_->capacity() == 0 ? storable.decode() : 0;
}

int yixStorageBuffer::read_peeked(yixStorable& storable, const PYLSYNC* sync) {
  if (inert()) return yixCache::kNothing;
  std::unique_ptr<yixCacheItem> item;
  int rc = cache_->read_peeked(storable, cursorTid_, cursorSequence_, item);
  return keep(rc, std::move(item), sync, storable);
}

int yixStorageBuffer::read(yixStorable& storable, int flags, const PYLSYNC* sync) {
  if (inert()) return yixCache::kNothing;
  std::unique_ptr<yixCacheItem> item;
  int rc = cache_->read(storable, flags, item);
  return keep(rc, std::move(item), sync, storable);
}

int yixStorageBuffer::commit() {
  if (inert()) return -1;
  readList_.clear();
  for (const Written& written : writtenList_)
    if (written.dropAtCommit) cache_->remove(written.tid.data(), written.sequence);
  writtenList_.clear();
  return 0;
}

int yixStorageBuffer::rollback() {
  if (inert()) return -1;
  for (auto& item : readList_) cache_->add(std::move(item));
  readList_.clear();
  for (const Written& written : writtenList_) cache_->remove(written.tid.data(), written.sequence);
  writtenList_.clear();
  return 0;
}
