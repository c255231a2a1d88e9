/*
 * Carries an attached inline service through its life on a router thread and a cache thread. The
 * router builds the anchor, holds early records while the service is being added, then starts the
 * cache thread and feeds it until the queue ends. A list and a counter under one mutex let the
 * agent's end stop the running services and wait for those already cleaning up.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

#include "entry/agent_state.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/init_anchor.h"
#include "hozbase/trace_note.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"
#include "threads/hand_over.h"
#include "threads/record_dispatch.h"
#include "threads/worker_threads.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

// The attached services, so that the agent's end can stop each one that
// the model did not, and the routers already ending on their own: their
// clean-up still reaches the model, so the agent's end waits for them too.
std::mutex attachedMutex;
std::condition_variable routerEnded;
std::vector<hoz::AvoAnchor*> attached;
// Routers between beginEnding and endingDone; guarded by attachedMutex, like the list.
int endingRouters = 0;

void track(hoz::AvoAnchor* anchor) {
  std::lock_guard<std::mutex> hold(attachedMutex);
  attached.push_back(anchor);
}

// Leaving the list and joining the count happen under one lock, so the agent's end finds the
// router in one or the other.
void beginEnding(hoz::AvoAnchor* anchor) {
  std::lock_guard<std::mutex> hold(attachedMutex);
  attached.erase(std::remove(attached.begin(), attached.end(), anchor), attached.end());
  ++endingRouters;
}

void endingDone() {
  std::lock_guard<std::mutex> hold(attachedMutex);
  --endingRouters;
  routerEnded.notify_all();
}

void report(int code, const char* detail, const char* function) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, __LINE__, function, "", "hozapipe", detail);
}

}  // namespace

int Router(void* argument) {
  // The router owns the heap-allocated index it is passed and frees it at once.
  const int index = *static_cast<int*>(argument);
  delete static_cast<int*>(argument);
  RouteResult route;
  int cleanResult = 0;
  auto* anchor = new (std::nothrow) hoz::AvoAnchor(index);
  if (!anchor) {
    report(hoz::HOZRC_FAILED_ANCHOR_CREATE, "HOZRC_FAILED_ANCHOR_CREATE", "Router");
    route.endCode = 4;
  } else if (!anchor->valid) {
    // An invalid anchor was never tracked, so this path does not touch the count of ending
    // routers.
    route.endCode = anchor->reason;
    cleanResult = anchor->Clean();
    delete anchor;
  } else {
    track(anchor);
    // The service writes from its registration on.
    HoldWhileAdding(*anchor, anchor->adding);
    // The hold can return early, at its byte limit or when the queue ends, so the thread in
    // workerThread may still run. It must finish before the same handle is reused for the cache
    // thread.
    hoz::WaitNamedThread(&anchor->workerThread);
    const bool cacheRunning =
        hoz::StartNamedThread(&anchor->workerThread, Cache, anchor, "hozapipe", __LINE__,
                              "Cache") == hoz::kThreadOk;
    if (!cacheRunning) report(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD", "Router");
    route = RouteRecords(*anchor, cacheRunning, "Application Terminated, flushing data queue");
    // The cache thread has ended by now. The anchor must leave the list before it is deleted,
    // because TerminateAttachedServices calls into every listed anchor.
    beginEnding(anchor);
    cleanResult = anchor->Clean();
    delete anchor;
    EndRouter("Router", index, route, cleanResult);
    endingDone();
    return 0;
  }
  EndRouter("Router", index, route, cleanResult);
  return 0;
}

int Cache(void* argument) {
  auto* anchor = static_cast<hoz::AvoAnchor*>(argument);
  try {
    AgentModel* model = Global().beList;
    ServiceSide side;
    side.client = anchor->service.ElementType == hoz::kElementClient;
    side.watchPresent = Global().LumetraOK == 1;
    ProcessHandedOver(*anchor, [&](hoz::CacheItem* item) {
      // Read afresh for each record, since the model may drop the reference while the service
      // still runs.
      side.ref = anchor->pRef;
      DispatchServiceRecord(model, side, item);
    });
  } catch (...) {
    HOZ_ERROR_NOTE("Cache Thread failed, error = %d", 0);
    ExitAgentProcess(1);
  }
  return 0;
}

int AddBE(void* argument) {
  auto* anchor = static_cast<hoz::AvoAnchor*>(argument);
  if (AgentModel* model = Global().beList) model->Active(anchor);
  return 0;
}

int RemoveBE(void* argument) {
  auto* anchor = static_cast<hoz::AvoAnchor*>(argument);
  AgentModel* model = Global().beList;
  // No reference means nothing is attached or it was already detached, so a repeated call does
  // nothing.
  if (!anchor->pRef) return 0;
  if (!model) {
    // Nothing else holds the reference.
    delete anchor->pRef;
    anchor->pRef = nullptr;
  } else {
    model->Ended(anchor);
  }
  return 0;
}

void TerminateAttachedServices() {
  std::vector<hoz::hozThreadHandle> routers;
  {
    std::lock_guard<std::mutex> hold(attachedMutex);
    for (hoz::AvoAnchor* anchor : attached) {
      hoz::hozThreadHandle router;
      // Holding the mutex keeps each listed anchor alive, as its router cannot get past
      // beginEnding. The waits come after the release, because a router needs this mutex to finish
      // and would otherwise block forever.
      anchor->Terminate(&router);
      routers.push_back(router);
    }
  }
  for (hoz::hozThreadHandle& router : routers) hoz::WaitNamedThread(&router);
  std::unique_lock<std::mutex> hold(attachedMutex);
  // Covers routers that had left the list before the loop, for which no handle was collected.
  routerEnded.wait(hold, [] { return endingRouters == 0; });
}

}  // namespace juq
