/*
 * Keeps the registry that the storages of one work queue share: for each TID its partition and
 * number of references, and for each partition its load. The first initStorage fills it by
 * browsing the partitions, then moves in records from older queue layouts; after that, reads and
 * writes keep it current. The public calls peek, read, write, load and references lock mapMutex_,
 * while find, add, release and remove take no lock, so that initStorage can use them with the
 * mutex already held.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "workqueue/room_wait.h"
#include "workqueue/storage_element.h"
#include "workqueue/storage_errors.h"
#include "yixfw320/yix_storage.h"

using namespace yixfwk;

// A count below 0 becomes 0, which means in-memory mode, and then the cache gets no limit whatever
// cacheSize says. loads_ and cache_ are built from count_, so count_ must be declared before them
// in the class.
yixStorageDescriptor::yixStorageDescriptor(const char* name, bool persistent, int count,
                                           uint32_t cacheSize)
    : name_(name ? name : ""),
      hasName_(name != nullptr),
      persistent_(persistent),
      registry_(yixCache::kBuckets),
      count_(std::clamp(count, 0, kYixMaxPartitions)),
      loads_(static_cast<size_t>(count_), 0),
      roomWait_(std::make_unique<yixfwk::RoomWait>()),
      cache_(std::make_unique<yixCache>(count_ >= 1 ? cacheSize : 0)) {}

yixStorageDescriptor::~yixStorageDescriptor() = default;

void yixStorageDescriptor::stopWaits() { roomWait_->stop(); }

// The pointer points into the bucket and must not be used after that entry is removed.
yixStorageDescriptor::Item* yixStorageDescriptor::find(const uint8_t* tid) {
  for (Item& item : registry_[yix_tid_hash(tid)])
    if (std::memcmp(item.tid.data(), tid, kYixIdLength) == 0) return &item;
  return nullptr;
}

const yixStorageDescriptor::Item* yixStorageDescriptor::find(const uint8_t* tid) const {
  return const_cast<yixStorageDescriptor*>(this)->find(tid);
}

bool yixStorageDescriptor::isRegistered(const uint8_t* tid) const { return find(tid) != nullptr; }

// Drops the entry only; the partition's load is lowered by release.
void yixStorageDescriptor::remove(const uint8_t* tid) {
  auto& bucket = registry_[yix_tid_hash(tid)];
  auto it = std::find_if(bucket.begin(), bucket.end(), [tid](const Item& item) {
    return std::memcmp(item.tid.data(), tid, kYixIdLength) == 0;
  });
  if (it != bucket.end()) bucket.erase(it);
}

// Counts one more record of a TID. A TID may not be spread over two partitions, so a different
// partition is refused and nothing changes. Two records of one TID on partition 1 give 2
// references and add 2 to loads_[1].
int yixStorageDescriptor::add(const uint8_t* tid, int partition) {
  if (partition < 0 || partition >= count_) return kStorageFailed;
  Item* item = find(tid);
  if (item && item->partition != partition) return kStorageFailed;
  if (item) {
    ++item->references;
  } else {
    Item made{};
    std::memcpy(made.tid.data(), tid, kYixIdLength);
    made.references = 1;
    made.partition = partition;
    registry_[yix_tid_hash(tid)].push_back(made);
  }
  ++loads_[static_cast<size_t>(partition)];
  return kStorageDone;
}

int yixStorageDescriptor::findPartition() const {
  if (loads_.empty()) return -1;
  // Of equal loads the lowest number wins: loads of 3, 1 and 1 give partition 1.
  return static_cast<int>(std::min_element(loads_.begin(), loads_.end()) - loads_.begin());
}

int yixStorageDescriptor::peek(const uint8_t* tid) {
  std::lock_guard<std::mutex> lock(mapMutex_);
  const Item* item = find(tid);
  return item ? item->partition : -1;
}

int yixStorageDescriptor::read(const uint8_t* tid) {
  std::lock_guard<std::mutex> lock(mapMutex_);
  return release(tid);
}

int yixStorageDescriptor::release(const uint8_t* tid) {
  Item* item = find(tid);
  if (!item) return -1;
  // Copied first, since remove destroys the item when its last reference goes.
  const int partition = item->partition;
  if (--item->references == 0) remove(tid);
  --loads_[static_cast<size_t>(partition)];
  return partition;
}

int yixStorageDescriptor::write(const uint8_t* tid, int partition) {
  std::lock_guard<std::mutex> lock(mapMutex_);
  return add(tid, partition);
}

int yixStorageDescriptor::load(int partition) {
  std::lock_guard<std::mutex> lock(mapMutex_);
  if (partition < 0 || partition >= count_) return -1;
  return loads_[static_cast<size_t>(partition)];
}

int yixStorageDescriptor::references(const uint8_t* tid) {
  std::lock_guard<std::mutex> lock(mapMutex_);
  const Item* item = find(tid);
  return item ? item->references : 0;
}

int yixStorageDescriptor::initStorage(
    HPYL hpyl, const std::vector<std::unique_ptr<yixStorageElement>>& elements) {
  // Every caller opens its own elements, even when the registry has long been filled.
  for (const auto& element : elements) {
    int rc = element->open(hpyl, false);
    if (rc != kStorageDone) return rc;
  }
  // Held through the whole scan and move, so a second opener waits and then finds a complete
  // registry instead of a partly filled one.
  std::lock_guard<std::mutex> lock(mapMutex_);
  if (initialized_) return cacheDiscarded_ ? kStorageUnusable : kStorageDone;
  int rc = scan(hpyl, elements);
  if (rc == kStorageDone) {
    rc = moveLegacy(hpyl, name_, elements);
    // To this method a finished move is plain success, and the next step runs only on
    // kStorageDone.
    if (rc == kStorageLegacyMoved) rc = kStorageDone;
  }
  // Also takes in the queue numbered just past the last partition: with three partitions, _0 to
  // _2, the records of _3 are moved. At the maximum count there is no such number to look for.
  if (rc == kStorageDone && count_ < kYixMaxPartitions) {
    char next[1024];
    std::snprintf(next, sizeof next, "%s_%d", name_.c_str(), count_);
    rc = moveLegacy(hpyl, next, elements);
    if (rc == kStorageLegacyMoved) rc = kStorageDone;
  }
  initialized_ = true;
  // Elements built before keep their pointer: the cache object stays, but
  // no front opens over it again.
  if (rc == kStorageUnusable) cacheDiscarded_ = true;
  return rc;
}

int yixStorageDescriptor::scan(HPYL hpyl,
                               const std::vector<std::unique_ptr<yixStorageElement>>& elements) {
  int rc = kStorageDone;
  for (int d = 0; d < count_ && d < static_cast<int>(elements.size()) && rc == kStorageDone; ++d) {
    uint8_t tid[kYixIdLength];
    for (int r = elements[d]->peek(hpyl, true, tid);; r = elements[d]->peek(hpyl, false, tid)) {
      if (r == kStorageNothing) break;
      if (r != kStorageDone) {
        rc = r;
        break;
      }
      // Each stored record counts once, so two records of TID A and one of B on partition 0 give A
      // 2 references, B 1 and the partition a load of 3. A TID already met on another partition
      // makes add fail, which ends the scan.
      rc = add(tid, d);
      if (rc != kStorageDone) break;
    }
  }
  return rc;
}

// Empties an old queue into the partitions, one record per unit of work. The caller holds
// mapMutex_, so this uses find, add and release; the public peek, write and read would lock the
// mutex a second time.
int yixStorageDescriptor::moveLegacy(
    HPYL hpyl, const std::string& queueName,
    const std::vector<std::unique_ptr<yixStorageElement>>& elements) {
  yixStorageElement legacy(queueName.c_str(), persistent_, &lock_, cache_.get(), roomWait_.get());
  int rc = legacy.open(hpyl, true);
  if (rc == kStorageFailed) return kStorageDone;  // no such queue
  if (rc != kStorageDone) return kStorageUnusable;
  for (;;) {
    // A fresh syncpoint for each record covers both the get and the put, so a failure leaves the
    // record on the old queue and the earlier ones moved.
    PYLSYNC sync{};
    sync.Signature = PYLSYNC_SIGNATURE;
    sync.Version = 1;
    sync.Type = PYLSYNC_LOCAL;
    PYLMSG message{};
    uint8_t tid[kYixIdLength];
    rc = legacy.readI(hpyl, &message, tid, &sync);
    if (rc != kStorageDone) {
      // Reached on an empty queue as well, to end the unit that found nothing.
      legacy.rollback(hpyl, &sync);
      break;
    }
    const Item* known = find(tid);
    // A TID already registered stays with its partition, as add would refuse another.
    const int partition = known ? known->partition : findPartition();
    rc = add(tid, partition);
    if (rc == kStorageDone) {
      rc = elements[static_cast<size_t>(partition)]->write(hpyl, &message, &sync);
      if (rc == kStorageDone) rc = legacy.commit(hpyl, &sync);
      // The reference of a record that did not move would name a
      // partition that does not hold it.
      if (rc != kStorageDone) release(tid);
    }
    if (rc != kStorageDone) {
      legacy.rollback(hpyl, &sync);
      break;
    }
  }
  // Running out of records is the expected end; any other result becomes kStorageUnusable, which
  // makes initStorage bar the cache from further use.
  if (rc == kStorageNothing) {
    rc = legacy.close(hpyl, true);
    return rc == kStorageDone ? kStorageLegacyMoved : rc;
  }
  legacy.close(hpyl, false);
  return kStorageUnusable;
}
