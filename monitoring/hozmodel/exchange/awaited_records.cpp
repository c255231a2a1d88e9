// Records gathered at the catcher for a client process whose reference is
// not active here yet: the client's registration and the first records of
// other agents race, and a record that came first waits for its process
// instead of being lost.
#include <new>

#include "agent/model_note.h"
#include "hozbase/proc_info.h"
#include "hozmodel/deferred_release.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "inflight/inflight_entry.h"
#include "inflight/inflight_event.h"
#include "inflight/inflight_list.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

HOZINFLIGHT* firstAwaited(const GenericList& awaited) {
  return static_cast<HOZINFLIGHT*>(awaited.FirstObject());
}

}  // namespace

void StatBEList::awaitLocked(CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  if (awaited.Count() >= kMaxEarlyEvents) delete firstAwaited(awaited);
  if (auto* kept = new (std::nothrow) HOZINFLIGHT(workflow, event, extra))
    kept->item.AddToList(&awaited, 1, kept);
  else
    HOZ_ERROR_NOTE("Failed to allocate HOZINFLIGHT");
}

void StatBEList::awaitClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  awaitedLock.Lock();
  awaitLocked(workflow, event, extra);
  awaitedLock.Unlock();
}

bool StatBEList::awaitClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra,
                             const char* client) {
  awaitedLock.Lock();
  // An element made since the caller looked takes the record itself; one
  // made after this look adopts it once its reference is active.
  const bool found = FindSubnode(client) != nullptr;
  if (!found) awaitLocked(workflow, event, extra);
  awaitedLock.Unlock();
  ReleaseDeferredCounts();
  return !found;
}

uint64_t StatBEList::clientActivations() {
  awaitedLock.Lock();
  const uint64_t seen = activations;
  awaitedLock.Unlock();
  return seen;
}

bool StatBEList::awaitAnyClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra,
                                uint64_t seen) {
  awaitedLock.Lock();
  const bool unchanged = activations == seen;
  if (unchanged) awaitLocked(workflow, event, extra);
  awaitedLock.Unlock();
  ReleaseDeferredCounts();
  return unchanged;
}

void StatBEList::AdoptAwaitedRecords(StatBEItem& element, AnchorRef& ref) {
  const TimeValue started = LoadProcInfo(ref.service.Process).InitTime;
  GenericList mine;
  mine.SetContainer(this, "Adopted in-flight records");
  awaitedLock.Lock();
  ++activations;
  for (HOZINFLIGHT* at = firstAwaited(awaited); at;) {
    auto* next = static_cast<HOZINFLIGHT*>(at->item.NextObject());
    const InflightRecord record = at->Record();
    const std::string client = record.Client();
    const TimeValue initTime = record.InitTime();
    const bool unnamed = client.empty() || initTime.seconds == 0;
    if (unnamed || ((element.MatchSubnode(client.c_str()) || element.Match(client.c_str())) &&
                    CompareTime(initTime, started) == 0)) {
      at->item.RemoveFromList();
      at->item.AddToList(&mine, 1, at);
    }
    at = next;
  }
  awaitedLock.Unlock();
  while (HOZINFLIGHT* at = firstAwaited(mine)) {
    AnchorRefFanOut(ref, at->workflowItem, at->eventItem, at->extra, IdentityOf(at->Record()),
                    kSampleInflight, 0);
    delete at;
  }
}

void StatBEList::dropAwaited() {
  awaitedLock.Lock();
  while (HOZINFLIGHT* at = firstAwaited(awaited)) delete at;
  awaitedLock.Unlock();
  ReleaseDeferredCounts();
}

}  // namespace hoz
