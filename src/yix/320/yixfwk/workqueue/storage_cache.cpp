/*
 * Serves the work queue from the cache alone, through one buffer that remembers what the unit of
 * work changed. Peeks hold the lock for reading and release it at once; reads hold it for writing,
 * and a read for update keeps it until an unsynced write, commit or rollback. The connection's
 * syncpoint decides the outcome, and the buffer follows it.
 */
#include "workqueue/storage_cache.h"

#include "workqueue/storage_errors.h"
#include "workqueue/unrouted_commit.h"

using namespace yixfwk;

// The false keeps the buffer working over a cache without a limit; with true it would be inert and
// store nothing.
yixStorageCache::yixStorageCache(yixCache* cache, yixStorageLock* lock)
    : buffer_(cache, false), lock_(lock) {}

int yixStorageCache::open(HPYL) { return kStorageDone; }

int yixStorageCache::close(HPYL) { return kStorageDone; }

int yixStorageCache::refused(HPYL hpyl, const yixStorable* storable) {
  if (!hpyl)
    return reportStorageError(kInternalError, "Unexpected NULL pipe handle for the storage queue");
  if (!storable) return reportStorageError(kInternalError, "Unexpected NULL data to be encoded");
  return kStorageDone;
}

int yixStorageCache::write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync) {
  if (refused(hpyl, storable) != kStorageDone) return kStorageFailed;
  // A failed encode returns before the cache or the lock is touched, so a lock held since a read
  // for update stays held.
  int rc = storable->encode();
  if (rc != 0) return rc;
  rc = buffer_.write(*storable, sync, false);
  // Under a syncpoint the lock is left to commit or rollback.
  if (!sync && lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return rc;
}

template <typename Peek>
int yixStorageCache::peek(HPYL hpyl, yixStorable* storable, Peek peekInCache) {
  if (refused(hpyl, storable) != kStorageDone) return kStorageFailed;
  if (lock_->readlock() != 0) return kStorageUnusable;
  int rc = peekInCache(*storable);
  // A failed unlock outweighs the peek's own result, even a hit.
  if (lock_->readunlock() != 0) return kStorageUnusable;
  return rc;
}

int yixStorageCache::peek_first(HPYL hpyl, yixStorable* storable, int flags) {
  return peek(hpyl, storable, [&](yixStorable& s) { return buffer_.peek_first(s, flags); });
}

int yixStorageCache::peek_next(HPYL hpyl, yixStorable* storable, int flags) {
  return peek(hpyl, storable, [&](yixStorable& s) { return buffer_.peek_next(s, flags); });
}

template <typename Take>
int yixStorageCache::take(bool update, HPYL hpyl, yixStorable* storable, Take takeFromCache) {
  if (refused(hpyl, storable) != kStorageDone) return kStorageFailed;
  if (lock_->writelock(hpyl) != 0) return kStorageUnusable;
  int rc = takeFromCache(*storable);
  // For an update the lock stays held even when nothing was found, so the caller must still end
  // the unit or write.
  if (!update && lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return rc;
}

int yixStorageCache::read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync) {
  return take(update, hpyl, storable, [&](yixStorable& s) { return buffer_.read_peeked(s, sync); });
}

int yixStorageCache::read(bool update, HPYL hpyl, yixStorable* storable, int flags, PYLSYNC* sync) {
  return take(update, hpyl, storable, [&](yixStorable& s) { return buffer_.read(s, flags, sync); });
}

int yixStorageCache::unlocked(HPYL hpyl, int result) {
  // The lists stay after a failure, so a later commit or rollback settles
  // them; the lock is released either way.
  if (lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return result;
}

int yixStorageCache::commit(HPYL hpyl, PYLSYNC* sync, bool& unroutedOnly) {
  unroutedOnly = false;
  // Nonzero means success here. The buffer is settled before unlocked() gives up the lock.
  if (pylCommit(hpyl, sync) != 0) {
    buffer_.commit();
    return unlocked(hpyl, kStorageDone);
  }
  const RefusedCommit refused = reportRefusedCommit(hpyl);
  unroutedOnly = refused.unroutedOnly;
  // A unit that committed all the same keeps what it did to the records.
  if (unroutedOnly) buffer_.commit();
  return unlocked(hpyl, failureAfterReport(refused.reported));
}

int yixStorageCache::rollback(HPYL hpyl, PYLSYNC* sync) {
  if (pylRollback(hpyl, sync) != 0) {
    // Puts the records read back into the cache and removes those written, which is done only
    // after the connection has rolled back.
    buffer_.rollback();
    return unlocked(hpyl, kStorageDone);
  }
  return unlocked(hpyl, failureAfterReport(reportStorageCall(hpyl, "StgRollback")));
}
