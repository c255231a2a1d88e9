/*
 * Spreads a work queue's records over several partition queues, or hands every call to an
 * in-memory store when the partition count is 0. The shared descriptor's registry tells which
 * partition holds a TID; a TID it does not know goes to the least loaded one. Reads and writes
 * change that registry at once, and under a syncpoint they are also listed here, so that rollback
 * can reverse them and commit can drop the lists. One peek position and one pending update are
 * remembered between calls, so peek_next and read_peeked depend on the peek before them.
 */
#include <cstdio>
#include <cstring>

#include "workqueue/storage_cache.h"
#include "workqueue/storage_element.h"
#include "workqueue/storage_errors.h"
#include "workqueue/unrouted_commit.h"
#include "yixfw320/yix_storage.h"

using namespace yixfwk;

namespace {

const uint8_t kNullTid[kYixIdLength] = {};

bool sameId(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kYixIdLength) == 0; }

int refuseNull() {
  return reportStorageError(kInternalError, "Unexpected NULL data to be encoded");
}

}  // namespace

yixStorage::yixStorage(yixStorageDescriptor* descriptor)
    : count_(descriptor->count()), descriptor_(descriptor) {
  // Without partitions no element is built, and memory_ being set is what the other methods test
  // to choose the in-memory path.
  if (count_ == 0) {
    memory_ = std::make_unique<yixStorageCache>(descriptor->cache(), &descriptor->lock());
    return;
  }
  const char* name = descriptor->name() ? descriptor->name() : "";
  for (int i = 0; i < count_; ++i) {
    char queue[1024];
    // A descriptor named ORDERS with two partitions gives the queues ORDERS_0 and ORDERS_1.
    std::snprintf(queue, sizeof queue, "%s_%d", name, i);
    elements_.push_back(
        std::make_unique<yixStorageElement>(queue, descriptor->persistent(), &descriptor->lock(),
                                            descriptor->cache(), &descriptor->roomWait()));
    // The cache is common to all partitions, so each buffer asks the registry whether a cached TID
    // is its own. The function keeps the descriptor's pointer, so the descriptor must outlive this
    // storage.
    elements_.back()->buffer().setOwner(
        [descriptor, i](const uint8_t* tid) { return descriptor->peek(tid) == i; });
  }
}

yixStorage::~yixStorage() {
  if (own_) pylTerminate(&own_);
}

int yixStorage::openOwnConnection() {
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = 3;
  std::snprintf(definition.Name, sizeof definition.Name, "%s", descriptor_->element().c_str());
  if (pylServerInitialize(&definition, &own_)) return kStorageDone;
  // The caller reports the messaging error this left.
  own_ = 0;
  return kStorageUnusable;
}

void yixStorage::resetPeek() {
  std::memset(peekTid_, 0, sizeof peekTid_);
  peekPartition_ = -1;
}

void yixStorage::forgetUpdate() {
  std::memset(updateTid_, 0, sizeof updateTid_);
  std::memset(updateCid_, 0, sizeof updateCid_);
  updatePartition_ = -1;
}

// There is one slot only: a second read for update replaces the first. The matching write finds
// its partition here.
void yixStorage::rememberUpdate(const uint8_t* tid, const uint8_t* cid, int partition) {
  std::memcpy(updateTid_, tid, kYixIdLength);
  std::memcpy(updateCid_, cid, kYixIdLength);
  updatePartition_ = partition;
}

// Both identifiers must match, so a different record of the same TID is not taken for the one
// being updated.
int yixStorage::find(const uint8_t* tid, const uint8_t* cid) const {
  return sameId(tid, updateTid_) && sameId(cid, updateCid_) ? updatePartition_ : -1;
}

void yixStorage::addSync(std::vector<SyncItem>& list, const uint8_t* tid, int partition) {
  SyncItem item{};
  std::memcpy(item.tid.data(), tid, kYixIdLength);
  item.partition = partition;
  // Put in front, so that rollbackSync undoes the newest change first.
  list.insert(list.begin(), item);
}

// Reverses the registry changes of the unit: a TID that a read gave up is registered again on its
// old partition, and one that a write registered is released. A TID whose count went from 1 to 0
// by a read is thus back at 1.
void yixStorage::rollbackSync() {
  for (const SyncItem& item : released_) descriptor_->write(item.tid.data(), item.partition);
  for (const SyncItem& item : registered_) descriptor_->read(item.tid.data());
  released_.clear();
  registered_.clear();
  forgetUpdate();
}

int yixStorage::open(HPYL hpyl) {
  if (memory_) return memory_->open(hpyl);
  if (elements_.empty() || !descriptor_->cache()) return kStorageUnusable;
  // The test of own_ keeps a repeated open from starting a second connection.
  if (!descriptor_->element().empty() && !own_ && openOwnConnection() != kStorageDone)
    return kStorageUnusable;
  return descriptor_->initStorage(on(hpyl), elements_);
}

int yixStorage::createTID(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush) {
  if (!storable) return refuseNull();
  // Held over both the look and the write, so that of two threads creating the same TID through
  // here the second finds it registered and gets kStorageFailed.
  std::lock_guard<std::mutex> lock(descriptor_->tidCreationMutex());
  if (descriptor_->peek(storable->mid()) >= 0) return kStorageFailed;
  return write(hpyl, storable, sync, flush);
}

int yixStorage::write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush) {
  if (!storable) return refuseNull();
  // Set before the work is tried, so a call that then fails still marks the unit as touched.
  if (sync) unitTouched_ = true;
  if (memory_) return memory_->write(on(hpyl), storable, sync);
  const uint8_t* tid = storable->mid();
  // The partition is chosen in three steps: the one a pending update was read from, else the one
  // that already holds the TID, else the least loaded.
  int partition = find(tid, storable->cid());
  const bool updated = partition >= 0;
  if (!updated) partition = descriptor_->peek(tid);
  if (partition < 0) partition = descriptor_->findPartition();
  if (partition < 0) return kStorageUnusable;
  int rc = elements_[static_cast<size_t>(partition)]->write(on(hpyl), storable, sync, flush);
  if (rc != kStorageDone) return rc;
  // The registry changes only after the record is stored. A record read for update under a
  // syncpoint kept its reference, so writing it back adds none; counting it again would leave two
  // references for one record.
  if (!updated) {
    descriptor_->write(tid, partition);
    if (sync) addSync(registered_, tid, partition);
  } else if (!sync) {
    forgetUpdate();
  }
  return rc;
}

int yixStorage::peek_first(HPYL hpyl, yixStorable* storable, int flags) {
  if (!storable) return refuseNull();
  if (memory_) return memory_->peek_first(on(hpyl), storable, flags);
  resetPeek();
  int rc = kStorageNothing;
  int partition = -1;
  if (flags & kYixSelectTid) {
    // A TID lives in one partition, so the registry's answer saves a search of the others, and an
    // unregistered TID needs no queue access.
    partition = descriptor_->peek(storable->mid());
    if (partition < 0) return kStorageNothing;
    rc = elements_[static_cast<size_t>(partition)]->peek_first(on(hpyl), storable, flags);
  } else {
    for (partition = 0; partition < count_; ++partition) {
      rc = elements_[static_cast<size_t>(partition)]->peek_first(on(hpyl), storable, flags);
      // A hit or a failure ends the search; after another result the next partition is tried, and
      // the last result is returned if none hits.
      if (rc == kStorageDone || rc == kStorageFailed) break;
    }
  }
  if (rc == kStorageDone) {
    std::memcpy(peekTid_, storable->mid(), kYixIdLength);
    peekPartition_ = partition;
  }
  return rc;
}

int yixStorage::peek_next(HPYL hpyl, yixStorable* storable, int flags) {
  if (!storable) return refuseNull();
  if (memory_) return memory_->peek_next(on(hpyl), storable, flags);
  // The position moves only on a hit, so after a miss the next call continues from the last record
  // found.
  auto moved = [&](int rc, int partition) {
    if (rc == kStorageDone) {
      std::memcpy(peekTid_, storable->mid(), kYixIdLength);
      peekPartition_ = partition;
    }
    return rc;
  };
  if (flags & kYixSelectTid) {
    int partition = descriptor_->peek(storable->mid());
    if (partition < 0) return kStorageNothing;
    return moved(elements_[static_cast<size_t>(partition)]->peek_next(on(hpyl), storable, flags),
                 partition);
  }
  if (sameId(peekTid_, kNullTid)) return reportStorageError(kInternalError, "Unexpected peek next");
  int current = descriptor_->peek(peekTid_);
  // The peeked TID may have left the registry since, for instance when its record was read; the
  // remembered partition then stands in.
  if (current < 0) current = peekPartition_;
  if (current >= 0) {
    int rc = elements_[static_cast<size_t>(current)]->peek_next(on(hpyl), storable, flags);
    if (rc != kStorageNothing) return moved(rc, current);
  }
  // Later partitions have not been browsed yet, so each starts with peek_first. If partition 0 of
  // 3 is exhausted, 1 is tried and then 2.
  for (int partition = current + 1; partition < count_; ++partition) {
    int rc = elements_[static_cast<size_t>(partition)]->peek_first(on(hpyl), storable, flags);
    if (rc == kStorageDone || rc == kStorageFailed) return moved(rc, partition);
  }
  return kStorageNothing;
}

// An update under a syncpoint keeps its reference, because the record is expected back. Without
// one nothing is remembered, so the reference goes and a later write registers the TID anew.
void yixStorage::releaseTaken(bool update, const PYLSYNC* sync, const uint8_t* tid) {
  if (!update || !sync) descriptor_->read(tid);
}

void yixStorage::afterRead(bool update, const PYLSYNC* sync, const uint8_t* tid, const uint8_t* cid,
                           int partition) {
  if (!sync) return;
  if (update)
    rememberUpdate(tid, cid, partition);
  else
    addSync(released_, tid, partition);
}

int yixStorage::read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync) {
  if (!storable) return refuseNull();
  if (sync) unitTouched_ = true;
  if (memory_) return memory_->read_peeked(update, on(hpyl), storable, sync);
  uint8_t tid[kYixIdLength];
  std::memcpy(tid, peekTid_, sizeof tid);
  // The registry is asked again instead of using peekPartition_, so a TID released since the peek
  // gives kStorageNothing.
  const int partition = descriptor_->peek(tid);
  if (partition < 0) return kStorageNothing;
  int rc = elements_[static_cast<size_t>(partition)]->read_peeked(update, on(hpyl), storable, sync);
  if (rc != kStorageDone) return rc;
  releaseTaken(update, sync, tid);
  afterRead(update, sync, tid, storable->cid(), partition);
  return rc;
}

int yixStorage::read(bool update, HPYL hpyl, yixStorable* storable, int flags, PYLSYNC* sync) {
  if (!storable) return refuseNull();
  if (sync) unitTouched_ = true;
  if (memory_) return memory_->read(update, on(hpyl), storable, flags, sync);
  int rc = kStorageNothing;
  int partition = -1;
  if (flags & kYixSelectTid) {
    uint8_t tid[kYixIdLength];
    std::memcpy(tid, storable->mid(), sizeof tid);
    partition = descriptor_->peek(tid);
    if (partition < 0) return kStorageNothing;
    rc = elements_[static_cast<size_t>(partition)]->read(update, on(hpyl), storable, flags, sync);
    if (rc == kStorageDone) releaseTaken(update, sync, tid);
  } else {
    for (partition = 0; partition < count_; ++partition) {
      rc = elements_[static_cast<size_t>(partition)]->read(update, on(hpyl), storable, flags, sync);
      // Stricter than peek_first: anything other than an empty partition ends the search, so no
      // record is taken from a later partition after an error.
      if (rc != kStorageNothing) break;
    }
    if (rc == kStorageDone && !update) descriptor_->read(storable->mid());
  }
  if (rc == kStorageDone) afterRead(update, sync, storable->mid(), storable->cid(), partition);
  return rc;
}

int yixStorage::commit(HPYL hpyl, PYLSYNC* sync) {
  unroutedOnly_ = false;
  if (memory_) return memory_->commit(hpyl, sync, unroutedOnly_);
  if (elements_.empty()) return kStorageUnusable;
  // The connection's local syncpoint covers every queue: one call commits
  // all partitions. On a connection of their own the records are made
  // durable before the messages' unit: a message got is then kept when
  // the process dies between the two commits, and one got again is known
  // by its stored identifier.
  int rc = elements_[0]->commit(on(hpyl), sync);
  if (rc != kStorageDone) {
    // The records did not commit, so the messages' unit on the caller's connection is backed out
    // with them.
    if (own_) pylRollback(hpyl, sync);
    return rc;
  }
  // The cache and the lists are settled only once the queues have committed; until then rollback
  // still needs them.
  for (const auto& element : elements_) element->buffer().commit();
  unitTouched_ = false;
  released_.clear();
  registered_.clear();
  forgetUpdate();
  // The records stand whatever the messages' commit gives: the registry
  // keeps them, and a later rollback has nothing of theirs to undo.
  if (own_ && !pylCommit(hpyl, sync)) {
    const RefusedCommit refused = reportRefusedCommit(hpyl);
    unroutedOnly_ = refused.unroutedOnly;
    rc = failureAfterReport(refused.reported);
    pylRollback(hpyl, sync);
  }
  return rc;
}

int yixStorage::rollback(HPYL hpyl, PYLSYNC* sync) {
  if (memory_) return memory_->rollback(hpyl, sync);
  if (elements_.empty()) return kStorageUnusable;
  int rc = elements_[0]->rollback(on(hpyl), sync);
  // The messages' unit is backed out even if the records' rollback failed, and the first failure
  // is the one returned.
  if (own_ && !pylRollback(hpyl, sync) && rc == kStorageDone) rc = kStorageFailed;
  // The lists and buffers stay as they are after a failure, so a repeated rollback can still undo
  // them.
  if (rc != kStorageDone) return rc;
  for (const auto& element : elements_) element->buffer().rollback();
  rollbackSync();
  unitTouched_ = false;
  return rc;
}

int yixStorage::close(HPYL hpyl) {
  if (memory_) return memory_->close(hpyl);
  for (const auto& element : elements_) {
    int rc = element->close(on(hpyl), false);
    // The first failure ends the close, leaving later partitions and the own connection open; the
    // destructor still ends that connection.
    if (rc != kStorageDone) return rc;
  }
  if (own_) pylTerminate(&own_);
  return kStorageDone;
}
