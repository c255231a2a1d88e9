// A dispatcher's work queue. The descriptor holds what the dispatcher's
// components share: the name, persistence and partition count, the TID
// registry (which partition holds each transaction, with the number of its
// records) and the partitions' loads, the reader/writer lock and the cache.
// Each component reads and writes through its own front, yixStorage.
//
// Results: 0 done, 257 nothing found, -1 failed (reported), -3 the
// connection or the lock failed (the work queue is unusable), -4 (only in
// the opening scan) a legacy queue was moved and deleted; other values are
// the messaging-error path's answers passed through.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_cache.h"
#include "yixfw320/yix_storable.h"
#include "yixfw320/yix_storage_lock.h"
#include "yixfw320_export.h"

class yixStorageElement;
class yixStorageCache;
namespace yixfwk {
class RoomWait;
}

inline constexpr int kYixSelectTid = 0x01;
inline constexpr int kYixSelectCid = 0x10;
inline constexpr int kYixMaxPartitions = 64;

// How a write of a persistent record meets the disk. Later: the write
// returns once the record is in the queue manager's log, which a killed
// process leaves; the next durable commit on the same work queue carries it
// to the disk. Only for a record whose every dependant comes after such a
// commit; a transport without the choice waits as ever.
enum class yixFlush { Wait, Later };

class YIXFW320_EXPORT yixStorageDescriptor {
 public:
  // count 0 selects the in-memory work queue (a cache without a limit).
  yixStorageDescriptor(const char* name, bool persistent, int count, uint32_t cacheSize);
  ~yixStorageDescriptor();
  yixStorageDescriptor(const yixStorageDescriptor&) = delete;
  yixStorageDescriptor& operator=(const yixStorageDescriptor&) = delete;

  // Opens a front's elements on hpyl; the first call also scans every
  // partition into the registry and moves the legacy queues.
  int initStorage(HPYL hpyl, const std::vector<std::unique_ptr<yixStorageElement>>& elements);

  // Under the map mutex: the TID's partition or -1; one reference released
  // (the partition, or -1); one reference registered (0 or -1).
  int peek(const uint8_t* tid);
  int read(const uint8_t* tid);
  int write(const uint8_t* tid, int partition);
  // The caller holds the map mutex (or accepts an unlocked read).
  int add(const uint8_t* tid, int partition);
  bool isRegistered(const uint8_t* tid) const;
  int findPartition() const;

  const char* name() const { return hasName_ ? name_.c_str() : nullptr; }
  bool persistent() const { return persistent_; }
  // The element whose own connection holds the storage queues, when they
  // are not on the component's (its messages travel over a transport
  // that cannot keep them); empty for the component's connection.
  void setElement(const char* element) { element_ = element ? element : ""; }
  const std::string& element() const { return element_; }
  int count() const { return count_; }
  // Null after a failed opening scan discarded it.
  yixCache* cache() { return cacheDiscarded_ ? nullptr : cache_.get(); }
  yixStorageLock& lock() { return lock_; }
  // The wait of the work queue's writes for room on a full disk.
  yixfwk::RoomWait& roomWait() { return *roomWait_; }
  // Ends every wait for room of the work queue now and later ones at once:
  // its dispatcher stops.
  void stopWaits();
  std::mutex& tidCreationMutex() { return tidMutex_; }
  // Under the map mutex: the load of a partition, and the references a TID
  // has (0 when unregistered).
  int load(int partition);
  int references(const uint8_t* tid);

 private:
  struct Item {
    std::array<uint8_t, kYixIdLength> tid;
    int references;
    int partition;
  };

  Item* find(const uint8_t* tid);
  const Item* find(const uint8_t* tid) const;
  void remove(const uint8_t* tid);
  // Releases one reference (the map mutex held); the partition or -1.
  int release(const uint8_t* tid);
  int scan(HPYL hpyl, const std::vector<std::unique_ptr<yixStorageElement>>& elements);
  int moveLegacy(HPYL hpyl, const std::string& queueName,
                 const std::vector<std::unique_ptr<yixStorageElement>>& elements);

  std::string name_;
  std::string element_;
  bool hasName_;
  bool persistent_;
  std::vector<std::vector<Item>> registry_;
  bool initialized_ = false;
  int count_;
  std::vector<int> loads_;
  yixStorageLock lock_;
  std::unique_ptr<yixfwk::RoomWait> roomWait_;
  std::unique_ptr<yixCache> cache_;
  std::atomic<bool> cacheDiscarded_{false};
  std::mutex mapMutex_;
  std::mutex tidMutex_;
};

class YIXFW320_EXPORT yixStorage {
 public:
  explicit yixStorage(yixStorageDescriptor* descriptor);
  ~yixStorage();
  yixStorage(const yixStorage&) = delete;
  yixStorage& operator=(const yixStorage&) = delete;

  int open(HPYL hpyl);
  // Writes the record of a TID no partition holds yet; -1 (nothing
  // written) for a registered TID.
  int createTID(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush = yixFlush::Wait);
  int write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush = yixFlush::Wait);
  int peek_first(HPYL hpyl, yixStorable* storable, int flags);
  int peek_next(HPYL hpyl, yixStorable* storable, int flags);
  int read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync);
  int read(bool update, HPYL hpyl, yixStorable* storable, int flags, PYLSYNC* sync);
  int commit(HPYL hpyl, PYLSYNC* sync);
  int rollback(HPYL hpyl, PYLSYNC* sync);
  int close(HPYL hpyl);

  // The partition of the last successful peek, -1 when none.
  int peekPartition() const { return peekPartition_; }
  // The records are on a connection of their own (WorkQueueElement), whose
  // commit comes before the messages' unit and is not part of it.
  bool ownConnection() const { return own_ != 0; }
  // The last commit failed, but on a connection of their own the records
  // stand and the messages' unit committed too, losing only messages that
  // found no queue: a reply queue gone with its client.
  bool commitLostOnlyUnrouted() const { return unroutedOnly_; }
  // Whether the unit of work may hold records written or taken since its
  // last commit or rollback (always so for a work queue in memory): a
  // rollback when it does not undoes only what comes after.
  bool unitMayHoldWork() const { return memory_ != nullptr || unitTouched_; }

 private:
  struct SyncItem {
    std::array<uint8_t, kYixIdLength> tid;
    int partition;
  };

  int find(const uint8_t* tid, const uint8_t* cid) const;
  void addSync(std::vector<SyncItem>& list, const uint8_t* tid, int partition);
  void rollbackSync();
  void forgetUpdate();
  void rememberUpdate(const uint8_t* tid, const uint8_t* cid, int partition);
  void resetPeek();
  // The connection the storage queues are on: the storage element's own,
  // else the component's.
  HPYL on(HPYL hpyl) const { return own_ ? own_ : hpyl; }
  int openOwnConnection();
  // Lets go of one reference of a TID whose record a read took, unless it
  // read for update under a unit of work, which writes the record back.
  // Only a read that took a record does: one that finds nothing leaves the
  // TID registered throughout, so a peek on another thread meanwhile still
  // finds the TID's other records.
  void releaseTaken(bool update, const PYLSYNC* sync, const uint8_t* tid);
  void afterRead(bool update, const PYLSYNC* sync, const uint8_t* tid, const uint8_t* cid,
                 int partition);

  int count_;
  int peekPartition_ = -1;
  uint8_t peekTid_[kYixIdLength] = {};
  yixStorageDescriptor* descriptor_;
  std::vector<std::unique_ptr<yixStorageElement>> elements_;
  std::vector<SyncItem> released_;
  std::vector<SyncItem> registered_;
  uint8_t updateTid_[kYixIdLength] = {};
  uint8_t updateCid_[kYixIdLength] = {};
  int updatePartition_ = -1;
  bool unitTouched_ = false;
  std::unique_ptr<yixStorageCache> memory_;
  HPYL own_ = 0;
  bool unroutedOnly_ = false;
};
