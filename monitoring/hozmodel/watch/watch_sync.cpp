// The watch lists (kind 12): asking the add-on about each message as it
// completes, the "Lumetra" timer that asks again every 5 seconds while
// any is pending, the end of a client's watch and the watch records.
#include <cstring>

#include "agent/model_note.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "hozmodel/watch_addon.h"
#include "inflight/inflight_list.h"
#include "watch/watch_sync.h"
#include "watch/watched_refs.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr uint32_t kTimerSeconds = 5;

void deleteTimer(InflightDataList& list) {
  if (!list.timer) return;
  Agent().DeleteTimer(&list.timer);
  if (list.owner) WatchTimerEnded(*list.owner);
}

void startTimer(InflightDataList& list) {
  if (!list.owner) return;
  const bool running = list.timer != nullptr;
  Agent().CreateTimer("Lumetra", &list.timer, kTimerSeconds, list.owner);
  if (!running && list.timer) WatchTimerStarted(*list.owner);
  if (running && !list.timer) WatchTimerEnded(*list.owner);
}

DataItem* firstWatchItem(AnchorRef& ref) {
  for (GenericItem* at = ref.dataItems.Head(); at; at = at->Next()) {
    auto* item = static_cast<DataItem*>(at->Object());
    if (item && item->SampleType == kSampleEteWatch) return item;
  }
  return nullptr;
}

InflightDataList* listOf(DataItem* item) {
  return item ? static_cast<InflightDataList*>(item->pData) : nullptr;
}

}  // namespace

int SyncWithLumetra(InflightDataList& list, InflightDataItem& entry, int final, int& done) {
  done = 0;
  if (list.SampleType != kSampleEteWatch) {
    HOZ_NOTE("Sample type not Lumetra, Sample Type = %d", list.SampleType);
    return 0;
  }
  EteItem& watch = entry.ete;
  if (watch.EntryComplete) {
    HOZ_NOTE("Lumetra processing already complete");
    return 0;
  }
  static const InlineServiceInfo noService{};
  const InlineServiceInfo& service = list.owner ? list.owner->service : noService;
  watch.LumetraActive(list.owner ? LoadProcInfo(service.Process).key.pid() : 0);
  watch.LumetraComplete(entry, final, "", service);
  if (watch.EntryComplete) {
    int result = 0;
    if (watch.pending) {
      watch.pending = 0;
      --list.pending;
      HOZ_NOTE("Pending now %d", list.pending);
      if (list.pending == 0) {
        result = 1;
        if (list.timer) HOZ_NOTE("Cancel Lumetra timer");
        deleteTimer(list);
      }
    }
    done = 1;
    return result;
  }
  HOZ_NOTE("Failed to mark complete");
  if (!watch.pending) {
    watch.pending = 1;
    ++list.pending;
    HOZ_NOTE("Pending now %d", list.pending);
  }
  if (list.pending == 1 || (list.pending > 1 && !list.timer)) {
    HOZ_NOTE("Attempting to start Lumetra timer");
    startTimer(list);
  }
  return 0;
}

void EndWatchTimer(InflightDataList& list) { deleteTimer(list); }

int CheckLumetraComplete(InflightDataList& list) {
  HOZ_NOTE("Checking %d messages on list (%d not complete)", list.entries.Count(), list.pending);
  for (InflightDataItem* entry = FirstEntry(list); entry;) {
    InflightDataItem* next = NextEntry(entry);
    int done = 0;
    const int last = SyncWithLumetra(list, *entry, 0, done);
    if (done) delete entry;
    if (last) break;
    entry = next;
  }
  return 1;
}

int LumetraHandler(void* argument) {
  // Held so that the element's teardown waits for this work to end.
  struct Held {
    StatBEItem* element;
    ~Held() {
      if (element) ReleaseWatchedElement(*element);
    }
  } held{HoldWatchedElement(argument)};
  StatBEItem* element = held.element;
  if (!element) return 0;
  ElementLock lock(*element);
  // Gone while this waited for the lock.
  if (WatchedElement(argument) != element) return 0;
  auto& ref = *static_cast<AnchorRef*>(argument);
  DataItem* item = firstWatchItem(ref);
  if (InflightDataList* list = listOf(item)) CheckLumetraComplete(*list);
  if (item && !ref.Anchor()) delete item;
  return 0;
}

void LumetraFinal(AnchorRef& ref) {
  DataItem* item = firstWatchItem(ref);
  InflightDataList* list = listOf(item);
  if (item && (!list || list->pending == 0)) delete item;
}

int AnchorRefUpdateLumetraData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element) return 0;
  if (!item || !item->data || item->length < kThemeIdBytes) return 1;
  MessageIdentity identity;
  std::memcpy(identity.ThemeId, item->data, kThemeIdBytes);
  ElementLock lock(*element);
  for (int kind : {kSampleEteDetail, kSampleEteSummary, kSampleEteWatch})
    AnchorRefFanOut(ref, nullptr, nullptr, nullptr, identity, kind, 0);
  return 1;
}

}  // namespace hoz
