// The whole work queue in in-memory mode: the records live only in the
// dispatcher's cache (without a limit); units of work are bracketed by the
// connection's local syncpoint and the work queue's lock is taken as the
// storage elements take it. Nothing survives the process.
#pragma once

#include "pyl/pyl.h"
#include "workqueue/storage_buffer.h"
#include "yixfw320/yix_storage_lock.h"

class yixStorageCache {
 public:
  yixStorageCache(yixCache* cache, yixStorageLock* lock);

  int open(HPYL hpyl);
  int write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync);
  int peek_first(HPYL hpyl, yixStorable* storable, int flags);
  int peek_next(HPYL hpyl, yixStorable* storable, int flags);
  int read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync);
  int read(bool update, HPYL hpyl, yixStorable* storable, int flags, PYLSYNC* sync);
  // unroutedOnly: the commit failed, but the unit committed all the same,
  // losing only messages that found no queue.
  int commit(HPYL hpyl, PYLSYNC* sync, bool& unroutedOnly);
  int rollback(HPYL hpyl, PYLSYNC* sync);
  int close(HPYL hpyl);

 private:
  // -1 after the report of a null connection or record.
  static int refused(HPYL hpyl, const yixStorable* storable);
  template <typename Peek>
  int peek(HPYL hpyl, yixStorable* storable, Peek peekInCache);
  template <typename Take>
  int take(bool update, HPYL hpyl, yixStorable* storable, Take takeFromCache);
  // Ends the unit's hold on the lock, after the syncpoint call and the
  // cache's side of it; `result`, the call's (done, failed, or -3 where the
  // error analysis ends the work, as on a stored work queue).
  int unlocked(HPYL hpyl, int result);

  yixStorageBuffer buffer_;
  yixStorageLock* lock_;
};
