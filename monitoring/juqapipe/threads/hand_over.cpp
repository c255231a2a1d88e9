#include "threads/hand_over.h"

#include <memory>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kRingStartedAfresh = 12;

// Moves the local cache into the empty pending slot (mutex held).
int handOver(hoz::AttachedProcess& attached) {
  const int rc = attached.dataQueue->read_cache(&attached.handOver);
  attached.routerHolds = false;
  if (rc == 0 && attached.handOver) attached.cacheEvent.post();
  return rc;
}

void stopCache(hoz::AttachedProcess& attached, bool cacheRunning) {
  attached.cacheMutex.Lock();
  attached.cacheStop = 1;
  attached.cacheEvent.post();
  attached.cacheMutex.Unlock();
  if (cacheRunning) hoz::WaitNamedThread(&attached.workerThread);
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
    if (route.endCode == 0) {
      attached.cacheMutex.Lock();
      if (!attached.handOver) {
        route.endCode = handOver(attached);
      } else {
        HOZ_NOTE("CacheThread Active\n");
        attached.routerHolds = attached.dataQueue->CachedCount() > 0;
        held = attached.dataQueue->CacheFull();
      }
      attached.cacheMutex.Unlock();
    }
    // A full cache takes nothing more from the ring, and the writer queues
    // at home meanwhile without raising anyone: the next read is due the
    // moment the cache thread takes the slot, not when it has worked
    // through that list too.
    if (held && cacheRunning) {
      attached.handOverTaken.wait();
      continue;
    }
    if (route.endCode == 0) route.endCode = attached.read_wait();
    if (route.endCode != 0) break;
  }
  if (route.endCode == 3) {
    if (flushNote) HOZ_NOTE("%s", flushNote);
    route.flushResult = attached.dataQueue->read_dq(nullptr, 1);
    if (route.flushResult == 0) {
      attached.cacheMutex.Lock();
      // A cache thread that never started never empties the slot.
      while (cacheRunning && attached.handOver) {
        attached.cacheMutex.Unlock();
        attached.handOverTaken.wait();
        attached.cacheMutex.Lock();
      }
      if (!attached.handOver) handOver(attached);
      attached.cacheMutex.Unlock();
    }
  }
  stopCache(attached, cacheRunning);
  return route;
}

void ProcessHandedOver(hoz::AttachedProcess& attached,
                       const std::function<void(hoz::CacheItem*)>& dispatch) {
  for (;;) {
    std::unique_ptr<hoz::ItemList> list;
    int stop = 0;
    for (;;) {
      attached.cacheMutex.Lock();
      list = std::move(attached.handOver);
      stop = attached.cacheStop;
      const bool held = attached.routerHolds;
      attached.cacheMutex.Unlock();
      if (list) attached.handOverTaken.post();
      // The router hands its next records over while this list is worked.
      if (held) attached.RaiseNotify();
      if (list || stop) break;
      attached.cacheEvent.wait();
    }
    if (list) {
      while (hoz::SingleUserItem* item = list->PopFront())
        dispatch(static_cast<hoz::CacheItem*>(item));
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
