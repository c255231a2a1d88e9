// What the agent's handles on a registered inline service and on a
// registered subsystem share: the queue objects the agent creates for the
// entry, the meeting place of the router and cache threads, and the attach
// and release steps around them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "hozbase/anchor.h"
#include "hozbase/data_queue.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/thread_table.h"

namespace hoz {

// The queue an attach makes for one entry: its size, flags and name as the
// entry asks, where its objects' names go, and the registering process's
// own event.
struct QueueRequest {
  uint32_t size = 0;
  uint32_t flags = 0;
  const char* name = nullptr;
  ItemFactory factory = nullptr;
  bool refuseExisting = false;  // report a memory of the name that was there
  TimeValue registered;
  EventInfo* agentEvent = nullptr;
  LockInfo* dqLock = nullptr;
  ShmInfo* dqMemory = nullptr;
  const EventInfo* partner = nullptr;
};

class AttachedProcess : public Anchor {
 public:
  AttachedProcess(const char* context, int index);
  virtual ~AttachedProcess();

  // Waits until the queue has data or its writer ended: 0, 3 (ended, or
  // Terminate called) or 16.
  int read_wait();
  // The queue's read_wait_for_batch, with the same terminate check: 0, 3,
  // 16 or kDqQuiet.
  int read_wait_for_batch();
  // Moves the entry from the active to the free list (anchor lock held).
  virtual int FreeEntry() = 0;
  void Terminate(hozThreadHandle* router);
  int RaiseNotify();

  std::unique_ptr<ItemList> handOver;
  uint32_t handOverBytes = 0;  // the record bytes in the slot
  // The router's own: records it keeps back, beyond one cache's worth,
  // while it waits for a batch to raise the idle cache thread for.
  std::unique_ptr<ItemList> batch;
  uint32_t batchBytes = 0;
  // An emptied list the cache thread gives back for the router's next one.
  std::unique_ptr<ItemList> spareList;
  hozThreadHandle workerThread;
  int cacheStop = 0;
  // The slot, the spare, the stop and the flags below are kept under cacheMutex. Each
  // side is rung only when it said it waits, and outside the mutex: a
  // hand-over to a busy side costs no system call.
  std::mutex cacheMutex;
  // Futex words, read and written atomically.
  uint32_t cacheBell = 0;   // the slot filled, or the stop
  uint32_t routerBell = 0;  // the cache thread emptied the slot
  bool cacheWaits = false;
  bool routerWaits = false;
  // The router read records that wait for the slot: the cache thread that
  // empties it raises the router. Any other raise would cut short the
  // router's wait for a batch.
  bool routerHolds = false;
  int valid = 0;
  int reason = 0;
  std::unique_ptr<Lock> anchorLock;
  std::unique_ptr<Notify> agentEvent;
  std::unique_ptr<Lock> dqLock;
  std::unique_ptr<Shm> dqMemory;
  std::unique_ptr<Notify> partnerEvent;  // the service's or the subsystem's own
  std::unique_ptr<DataQueue> dataQueue;
  int entry_index;
  std::atomic<int> TerminateFlag{0};
  hozThreadHandle routerThread;

 protected:
  // Opens and takes the anchor lock: 0, or 22 / 24 (reported).
  int lockAnchor();
  // Releases it: the result, or 23 when that fails.
  int unlockAnchor(int result);
  // Creates the queue's memory, lock and agent event, publishes them, opens
  // the partner's event and the queue, and tells the partner while it still
  // waits. An exit that gave up (or whose event is gone) has its entry
  // freed: 3. Nothing of the queue is left behind on a failure.
  int createQueue(const QueueRequest& request);
  // At the end: waits for the worker, frees the entry under the anchor
  // lock, valid 0. 0 when not attached.
  int releaseEntry();
  void releaseQueueObjects();
  // Whether an entry is still this registration's: on the active list
  // (new or attached), and made at the time this one was. A table the agent made afresh (the old
  // one was shrunk) holds none of it, and an entry another registration took since is left alone.
  bool stillRegistered(uint32_t flags, StoredTime registered) const;

 private:
  int freedFor();
  int failedFor(int code);
  TimeValue registeredAt_{};
};

}  // namespace hoz
