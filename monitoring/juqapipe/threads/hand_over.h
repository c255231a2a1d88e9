// What the router and cache threads of an inline service and of a
// subsystem share: the read loop with its hand-over of whole lists, the
// final flush, and the cache thread's loop.
#pragma once

#include <atomic>
#include <functional>

#include "hozbase/attached_process.h"
#include "hozbase/cache_item.h"
#include "hozbase/thread_table.h"

namespace juq {

struct RouteResult {
  int endCode = 0;
  int flushResult = 0;
};

// Reads the queue until it ends; on end code 3 flushes the rest and hands
// it over (waiting for the cache thread only when it runs). Then stops the
// cache thread and waits for it.
RouteResult RouteRecords(hoz::AttachedProcess& attached, bool cacheRunning, const char* flushNote);

// While `adding` is set (the service's AddBE runs), and the cache thread
// has not started: reads the ring and holds its records for the cache
// thread, up to the bytes the writer keeps at home, so that a writer at
// full speed loses none meanwhile. Whoever clears `adding` then raises the
// agent event, which ends the wait for the next write.
void HoldWhileAdding(hoz::AttachedProcess& attached, const std::atomic<bool>& adding);

// The cache thread's loop: takes each handed-over list, gives every record
// to `dispatch` in order, and returns once told to stop.
void ProcessHandedOver(hoz::AttachedProcess& attached,
                       const std::function<void(hoz::CacheItem*)>& dispatch);

// The end of a router: a clean end traces `cleanNote`; any other end
// traces its reason and ends the agent process.
void EndRouter(const char* kind, int index, const RouteResult& route, int cleanResult);

}  // namespace juq
