#include "threads/hand_over.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "hozbase/trace_note.h"
#include "oslayer/futex_word.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kRingStartedAfresh = 12;

using Hold = std::unique_lock<std::mutex>;

// The waiting side clears its bell and says it waits under the mutex, then
// sleeps on the bell outside it; the other side, seeing that, rings it
// after letting go of the mutex. One ringer for each wait.
void ring(uint32_t& bell) {
  std::atomic_ref<uint32_t>(bell).store(1);
  osl::futexWake(&bell, 1);
}

void sleepOn(uint32_t& bell, Hold& hold) {
  std::atomic_ref<uint32_t>(bell).store(0);
  hold.unlock();
  while (std::atomic_ref<uint32_t>(bell).load() == 0) osl::futexWaitUntilWoken(&bell, 0);
  hold.lock();
}

// A batch grows to this many rings' worth before an idle cache thread is
// raised for it.
constexpr uint64_t kBatchRings = 4;

// While the cache thread is busy the router keeps what it reads, up to as
// much as the writer keeps at home: a writer whose ring is not read for a
// moment then queues at home instead of losing records.
constexpr uint64_t kHeldWhileBusyBytes = hoz::kDqLocalQueueLimit;

// The router keeps records back behind the slot.
bool keepsBatch(const hoz::AttachedProcess& attached) {
  return attached.batch && attached.batch->Count() > 0;
}

// Moves the local cache behind the router's batch, so the next read finds
// room (mutex held: the batch's list may be the spare).
void keepForBatch(hoz::AttachedProcess& attached) {
  hoz::DataQueue& queue = *attached.dataQueue;
  if (!attached.batch) {
    if (attached.spareList && attached.spareList->Count() == 0)
      attached.batch = std::move(attached.spareList);
    else
      attached.batch = std::make_unique<hoz::ItemList>("Batch List");
  }
  attached.batchBytes += queue.CachedBytes();
  queue.MoveCacheTo(*attached.batch);
}

// Moves the batch and the local cache into the empty pending slot (mutex
// held); true when the cache thread waits for it and must be rung.
bool handOver(hoz::AttachedProcess& attached, int* rc) {
  *rc = 0;
  if (keepsBatch(attached)) {
    keepForBatch(attached);
    attached.handOverBytes = std::exchange(attached.batchBytes, 0);
    attached.handOver = std::move(attached.batch);
  } else {
    const uint32_t bytes = attached.dataQueue->CachedBytes();
    *rc = attached.dataQueue->read_cache(&attached.handOver, &attached.spareList);
    attached.handOverBytes = attached.handOver ? bytes : 0;
  }
  attached.routerHolds = false;
  return *rc == 0 && attached.handOver && std::exchange(attached.cacheWaits, false);
}

// The slot is filled and not yet taken, so the cache thread is busy: the
// router's records join it, up to a ring's worth, and nobody need raise
// the router once the slot is taken (mutex held). False when they do not
// fit, or records kept back since must go first.
bool joinTheSlot(hoz::AttachedProcess& attached) {
  hoz::DataQueue& queue = *attached.dataQueue;
  const uint64_t bytes = queue.CachedBytes();
  if (keepsBatch(attached)) return false;
  if (queue.CachedCount() == 0 || attached.handOverBytes + bytes > queue.max) return false;
  queue.MoveCacheTo(*attached.handOver);
  attached.handOverBytes += static_cast<uint32_t>(bytes);
  attached.routerHolds = false;
  return true;
}

// Until the cache thread empties the slot (mutex held by `hold` on entry
// and on return).
void waitForTheSlot(hoz::AttachedProcess& attached, Hold& hold) {
  while (attached.handOver) {
    attached.routerWaits = true;
    sleepOn(attached.routerBell, hold);
  }
}

// The slot is full and the router's reads do not join it (mutex held):
// a full cache moves behind the batch, so the ring is read on while the
// cache thread works. Only past the bound does the router wait for the
// slot, and the cache thread raises a router that holds records back the
// moment it takes it. True when the router reads again at once.
bool holdWhileBusy(hoz::AttachedProcess& attached, Hold& hold, bool cacheRunning) {
  hoz::DataQueue& queue = *attached.dataQueue;
  attached.routerHolds = queue.CachedCount() > 0 || keepsBatch(attached);
  // A full cache left the rest of the ring unread, which no wait would
  // announce: the read follows at once.
  if (!queue.CacheFull()) return false;
  if (attached.batchBytes + uint64_t{queue.CachedBytes()} <= kHeldWhileBusyBytes) {
    keepForBatch(attached);
    return true;
  }
  // The writer queues at home meanwhile without raising anyone: the next
  // read is due the moment the cache thread takes the slot.
  if (cacheRunning) waitForTheSlot(attached, hold);
  return cacheRunning;
}

void stopCache(hoz::AttachedProcess& attached, bool cacheRunning) {
  bool waits = false;
  {
    Hold hold(attached.cacheMutex);
    attached.cacheStop = 1;
    waits = std::exchange(attached.cacheWaits, false);
  }
  if (waits) ring(attached.cacheBell);
  if (cacheRunning) hoz::WaitNamedThread(&attached.workerThread);
}

// The records read wait in the router's cache for the batch that follows
// a busy read, so an idle cache thread is raised once for both; when the
// batch does not come the cache thread has them before the router sleeps.
// False (the router's end code set) when the wait ended otherwise.
bool handOverWhenQuiet(hoz::AttachedProcess& attached, RouteResult& route) {
  route.endCode = attached.read_wait_for_batch();
  if (route.endCode != hoz::kDqQuiet) return false;
  bool wake = false;
  {
    Hold hold(attached.cacheMutex);
    route.endCode = 0;
    if (!attached.handOver) wake = handOver(attached, &route.endCode);
  }
  if (wake) ring(attached.cacheBell);
  return route.endCode == 0;
}

}  // namespace

RouteResult RouteRecords(hoz::AttachedProcess& attached, bool cacheRunning, const char* flushNote) {
  RouteResult route;
  for (;;) {
    route.endCode = attached.dataQueue->read_dq(nullptr, 0);
    // The ring's words made no sense: the read reported it and started the
    // ring afresh, and the service goes on from there.
    if (route.endCode == kRingStartedAfresh) route.endCode = 0;
    bool held = false;
    bool readOn = false;
    bool batching = false;
    if (route.endCode == 0) {
      bool wake = false;
      {
        Hold hold(attached.cacheMutex);
        if (!attached.handOver) {
          // Waking an idle cache thread costs more than the records of one
          // read: while the ring has more, or more is due, the batch grows
          // first.
          hoz::DataQueue& queue = *attached.dataQueue;
          const uint64_t kept = uint64_t{attached.batchBytes} + queue.CachedBytes();
          const bool grow = attached.cacheWaits && kept < kBatchRings * queue.max;
          if (grow && queue.CacheFull()) keepForBatch(attached);
          readOn = grow && queue.HasNews();
          batching = grow && !readOn && kept > 0 && queue.ExpectsBatch();
          if (!readOn && !batching) wake = handOver(attached, &route.endCode);
        } else {
          HOZ_NOTE("CacheThread Active\n");
          if (!joinTheSlot(attached)) held = holdWhileBusy(attached, hold, cacheRunning);
        }
      }
      if (wake) ring(attached.cacheBell);
    }
    if (held || readOn) continue;
    if (batching && !handOverWhenQuiet(attached, route)) {
      if (route.endCode == 0) continue;
      break;
    }
    if (route.endCode == 0) route.endCode = attached.read_wait();
    if (route.endCode != 0) break;
  }
  if (route.endCode == 3) {
    if (flushNote) HOZ_NOTE("%s", flushNote);
    route.flushResult = attached.dataQueue->read_dq(nullptr, 1);
    if (route.flushResult == 0) {
      bool wake = false;
      {
        Hold hold(attached.cacheMutex);
        // A cache thread that never started never empties the slot.
        if (cacheRunning && attached.handOver) waitForTheSlot(attached, hold);
        int rc = 0;
        if (!attached.handOver) wake = handOver(attached, &rc);
      }
      if (wake) ring(attached.cacheBell);
    }
  }
  stopCache(attached, cacheRunning);
  return route;
}

void HoldWhileAdding(hoz::AttachedProcess& attached, const std::atomic<bool>& adding) {
  hoz::DataQueue& queue = *attached.dataQueue;
  while (adding && !attached.TerminateFlag) {
    const int read = queue.read_dq(nullptr, 0);
    if (read != 0 && read != kRingStartedAfresh) return;
    {
      Hold hold(attached.cacheMutex);
      if (queue.CachedCount() > 0) keepForBatch(attached);
    }
    if (attached.batchBytes >= hoz::kDqLocalQueueLimit) return;
    // Sleeps until a write or the end of AddBE raises the agent event.
    if (attached.read_wait() != 0) return;
  }
}

void ProcessHandedOver(hoz::AttachedProcess& attached,
                       const std::function<void(hoz::CacheItem*)>& dispatch) {
  std::unique_ptr<hoz::ItemList> drained;
  for (;;) {
    std::unique_ptr<hoz::ItemList> list;
    int stop = 0;
    bool held = false;
    bool routerWaits = false;
    {
      Hold hold(attached.cacheMutex);
      if (drained && !attached.spareList) attached.spareList = std::move(drained);
      while (!attached.handOver && !attached.cacheStop) {
        attached.cacheWaits = true;
        sleepOn(attached.cacheBell, hold);
      }
      // Everything the router handed over, at once.
      list = std::move(attached.handOver);
      attached.handOverBytes = 0;
      stop = attached.cacheStop;
      if (list) {
        held = std::exchange(attached.routerHolds, false);
        routerWaits = std::exchange(attached.routerWaits, false);
      }
    }
    if (routerWaits) ring(attached.routerBell);
    // The router hands its next records over while this list is worked.
    if (held) attached.RaiseNotify();
    if (list) {
      while (hoz::SingleUserItem* item = list->PopFront())
        dispatch(static_cast<hoz::CacheItem*>(item));
      drained = std::move(list);
    }
    if (stop) return;
  }
}

void EndRouter(const char* kind, int index, const RouteResult& route, int cleanResult) {
  if (route.endCode == 3 && route.flushResult == 0 && cleanResult == 0) {
    HOZ_NOTE("%s thread %d terminating\n", kind, index);
    return;
  }
  // One service's failure (often what another process did to its shared
  // memory) drops that service; the agent goes on with the others, and the
  // service's process registers again.
  if (route.endCode == 3)
    HOZ_ERROR_NOTE("%s thread %d failed to terminate properly, %d, %d\n", kind, index,
                   route.flushResult, cleanResult);
  else
    HOZ_ERROR_NOTE("%s thread %d, failed with reason %d\n", kind, index, route.endCode);
}

}  // namespace juq
