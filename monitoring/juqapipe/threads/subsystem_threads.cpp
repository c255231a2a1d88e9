/*
 * Serves one subsystem's queue with two threads: the router reads records and the cache thread
 * passes them to the dispatcher. While it runs, the anchor is linked into the shared subsystem
 * list, which has its own lock.
 */
#include <new>

#include "agentfw/avo.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"
#include "threads/hand_over.h"
#include "threads/record_dispatch.h"
#include "threads/worker_threads.h"

namespace juq {
namespace {

void reportFailure(int code, const char* detail) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, __LINE__, "SubsystemRouter", "", "hozapipe", detail);
}

// The extra byte leaves room for the terminator when the text fills the whole fixed-width field.
std::string field(const char* text) {
  char copy[hoz::kObjNameBytes + 1];
  AVO_CopyUnpad(copy, text, hoz::kObjNameBytes);
  return copy;
}

}  // namespace

int SubsystemRouter(void* argument) {
  const int index = *static_cast<int*>(argument);
  delete static_cast<int*>(argument);
  RouteResult route;
  int cleanResult = 0;
  hoz::LockedList& list = hoz::SubsystemList();
  // Locked from before construction until the anchor is linked, so whoever takes the lock never
  // meets a half-built entry.
  list.Lock();
  auto* anchor = new (std::nothrow) hoz::AvoSubsystemAnchor(index);
  if (!anchor) {
    reportFailure(hoz::HOZRC_FAILED_ANCHOR_CREATE, "HOZRC_FAILED_ANCHOR_CREATE");
    route.endCode = 4;
  } else if (!anchor->valid) {
    route.endCode = anchor->reason;
    cleanResult = anchor->Clean();
    delete anchor;
    // Null tells the code after the unlock that no threads or list entry need ending.
    anchor = nullptr;
  } else {
    anchor->listItem.AddToList(&list, 1, anchor);
  }
  list.Unlock();
  if (anchor) {
    const bool cacheRunning =
        hoz::StartNamedThread(&anchor->workerThread, SubsystemCache, anchor, "hozapipe", __LINE__,
                              "SubsystemCache") == hoz::kThreadOk;
    if (!cacheRunning) reportFailure(hoz::HOZRC_FAILED_THREAD, "HOZRC_FAILED_THREAD");
    route = RouteRecords(*anchor, cacheRunning, nullptr);
    list.Lock();
    // The anchor is unlinked under the lock before it is cleaned and deleted, so the list never
    // leads to freed memory.
    anchor->listItem.RemoveFromList();
    list.Unlock();
    cleanResult = anchor->Clean();
    delete anchor;
  }
  EndRouter("SubsystemRouter", index, route, cleanResult);
  return 0;
}

int SubsystemCache(void* argument) {
  auto* anchor = static_cast<hoz::AvoSubsystemAnchor*>(argument);
  // Both names are copied once and used for every record; they outlive the loop that refers to
  // them.
  SubsystemSide side{field(anchor->data.Subsystem), field(anchor->data.SubsystemId)};
  AgentModel* model = Global().beList;
  ProcessHandedOver(*anchor,
                    [&](hoz::CacheItem* item) { DispatchSubsystemRecord(model, side, item); });
  return 0;
}

}  // namespace juq
