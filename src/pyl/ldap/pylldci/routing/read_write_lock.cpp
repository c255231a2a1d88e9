// The subnet map's reader/writer lock.
#include "pylldci/routing/pyl_read_write_lock.h"

// Admits many readers or one writing thread, with counters guarded by mutex_ and waits on
// changed_. writers_ includes waiting writers, so new readers hold back once one has queued. The
// owning thread may nest both kinds of lock. This test expects mutex_ to be held.
bool pylReadWriteLock::ownedByThisThread() const {
  return ownerDepth_ > 0 && owner_ == std::this_thread::get_id();
}

int32_t pylReadWriteLock::lockRead() {
  std::unique_lock lock(mutex_);
  if (!ownedByThisThread()) changed_.wait(lock, [this] { return writers_ == 0; });
  ++readers_;
  return 0;
}

int32_t pylReadWriteLock::unlockRead() {
  std::lock_guard lock(mutex_);
  if (readers_ > 0 && --readers_ == 0) changed_.notify_all();
  return 0;
}

int32_t pylReadWriteLock::lockWrite() {
  std::unique_lock lock(mutex_);
  if (ownedByThisThread()) {
    ++ownerDepth_;
    return 0;
  }
  ++writers_;
  // A thread must give up its own read lock first, or readers_ never reaches 0.
  changed_.wait(lock, [this] { return ownerDepth_ == 0 && readers_ == 0; });
  owner_ = std::this_thread::get_id();
  ownerDepth_ = 1;
  return 0;
}

int32_t pylReadWriteLock::unlockWrite() {
  std::lock_guard lock(mutex_);
  if (!ownedByThisThread()) return 0;
  // Two nested lockWrite calls need two unlocks.
  if (--ownerDepth_ == 0) {
    owner_ = std::thread::id();
    --writers_;
    changed_.notify_all();
  }
  return 0;
}

int32_t pylReadWriteLock::readers() const {
  std::lock_guard lock(mutex_);
  return readers_;
}

int32_t pylReadWriteLock::writers() const {
  std::lock_guard lock(mutex_);
  return writers_;
}
