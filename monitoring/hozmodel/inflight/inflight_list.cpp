/*
 * Places records in the entry of their message and keeps the list's order and its byMessage index
 * in step. UpdateWorkflowData looks the message up, then updates its entry, opens a new one, or
 * parks the event on the early list until an entry for it is opened. Entries leave by being
 * deleted, since their destructor calls UnlinkEntry. In a list that keeps its messages frozen, an
 * entry is thawed only for the length of an update.
 */
#include "inflight/inflight_list.h"

#include <cstring>
#include <new>

#include "agent/model_note.h"
#include "hozbase/hozrc.h"
#include "inflight/frozen_entry.h"
#include "oslayer/ascii_text.h"
#include "rows/allocation_report.h"
#include "watch/watch_sync.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// A message is its theme plus the first number of its tags, so all tags starting with 7 under one
// theme lead to one entry.
InflightDataList::MessageKey keyOf(const unsigned char* theme, uint32_t number) {
  InflightDataList::MessageKey key;
  key.theme = ThemeKey::Of(theme);
  key.number = number;
  return key;
}

HOZINFLIGHT* firstEarly(const InflightDataList& list) {
  return static_cast<HOZINFLIGHT*>(list.early.FirstObject());
}

// The lower bound of 1 matters to the trimming loop, which with a limit of 0 would never end on an
// empty list. A setting of 5000 gives 1000.
int limitOf(const InflightDataList& list) {
  const int32_t limit = !list.owner                          ? 1
                        : list.SampleType == kSampleInflight ? list.owner->inflightmessages
                                                             : list.owner->etemessages;
  // The settings come from another process's entry: 1 to 1000.
  return limit < 1 ? 1 : limit > 1000 ? 1000 : limit;
}

// Marks the entry complete; an entry whose watch result came in leaves.
void markLast(InflightDataList& list, InflightDataItem* entry) {
  // The entry may be deleted before this returns, so callers must not touch it afterwards.
  entry->Complete = 1;
  int done = 0;
  SyncWithLumetra(list, *entry, 0, done);
  if (done) delete entry;
}

// Moves parked events of the new entry's message into it, in the order they were parked. The next
// event is fetched first, because taking this one off the list breaks its link.
void adoptEarly(InflightDataList& list, InflightDataItem& entry, const MessageIdentity& identity) {
  for (HOZINFLIGHT* at = firstEarly(list); at;) {
    auto* next = static_cast<HOZINFLIGHT*>(at->item.NextObject());
    const InflightRecord record = at->Record();
    MessageIdentity own = IdentityOf(record);
    if (CompareThemeId(record.ThemeId(), entry.identity.ThemeId) == 0 &&
        TagFirstNumberOf(own.Tag, sizeof own.Tag) == entry.Number) {
      std::memcpy(own.ThemeId, identity.ThemeId, kThemeIdBytes);
      at->item.RemoveFromList();
      // The entry counts the items before the parked event gives its counts back, so they stay
      // alive in between.
      entry.UpdateWorkflowData(at->workflowItem, at->eventItem, at->extra, own);
      delete at;
    }
    at = next;
  }
}

}  // namespace

InflightDataItem* LocateInflightDataItem(InflightDataList& list, const MessageIdentity& identity) {
  const uint32_t number = TagFirstNumberOf(identity.Tag, sizeof identity.Tag);
  const auto found = list.byMessage.find(keyOf(identity.ThemeId, number));
  return found == list.byMessage.end() ? nullptr : static_cast<InflightDataItem*>(found->second);
}

// The entry must still be linked, as its list is found through the link. The index slot is cleared
// only if it points at this very entry.
void UnlinkEntry(InflightDataItem& entry) {
  auto* list = static_cast<InflightDataList*>(entry.item.ListContainer());
  if (list) {
    const auto found = list->byMessage.find(keyOf(entry.identity.ThemeId, entry.Number));
    if (found != list->byMessage.end() && found->second == &entry) list->byMessage.erase(found);
  }
  entry.item.RemoveFromList();
}

int UpdateWorkflowData(InflightDataList& list, CacheItem* workflow, CacheItem* event,
                       ExtraInflight* extra, const MessageIdentity& identity, int requestFlag,
                       int last) {
  if (InflightDataItem* entry = LocateInflightDataItem(list, identity)) {
    // A late record for a message of an ended process joins its events.
    if (!ThawEntry(*entry)) return 0;
    // A frozen entry has no branches, so the order is thaw, update, freeze again; markLast comes
    // last because it may delete the entry.
    entry->UpdateWorkflowData(workflow, event, extra, identity);
    if (KeepsFrozen(list)) FreezeEntry(*entry);
    if (last) markLast(list, entry);
    return 1;
  }
  // In a plain in-flight list only a $$Client record with both workflow and event opens an entry;
  // other events wait on the early list.
  const bool clientSend =
      workflow && event && InflightRecord(event).Component() == kClientComponent;
  if (list.SampleType != kSampleInflight || clientSend) {
    // Trimming comes before adding: with a limit of 3 and 3 entries, the first one goes and the
    // new one makes 3 again.
    if (!requestFlag)
      while (list.entries.Count() >= limitOf(list)) delete FirstEntry(list);
    const uint32_t retain =
        list.owner && list.owner->retaininterval > 0 ? list.owner->retaininterval : 0;
    InflightDataItem* entry = InflightDataItem::Make(retain, workflow, event, extra, identity);
    if (!entry) {
      ReportAllocationFailure(__LINE__, "InflightDataList::UpdateWorkflowData");
      return 0;
    }
    entry->item.AddToList(&list.entries, 1, entry);
    // The key comes from the entry's own fields, the same ones UnlinkEntry uses to find the slot.
    list.byMessage[keyOf(entry->identity.ThemeId, entry->Number)] = entry;
    adoptEarly(list, *entry, identity);
    if (KeepsFrozen(list)) FreezeEntry(*entry);
    if (last) markLast(list, entry);
    return 1;
  }
  if (!event) return 0;
  // At 50 parked events the one parked first gives way to the new one.
  if (list.early.Count() >= kMaxEarlyEvents) delete firstEarly(list);
  auto* parked = new (std::nothrow) HOZINFLIGHT(workflow, event, extra);
  if (!parked) {
    ReportAllocationFailure(__LINE__, "InflightDataList::UpdateWorkflowData");
    return 0;
  }
  parked->item.AddToList(&list.early, 1, parked);
  return 0;
}

void FreezeList(InflightDataList& list) {
  if (!KeepsFrozen(list)) return;
  for (InflightDataItem* at = FirstEntry(list); at; at = NextEntry(at)) FreezeEntry(*at);
}

// Each entry gets a final sync before it is deleted; unlike in markLast, it goes whatever done
// says.
int RemoveList(InflightDataList& list) {
  while (InflightDataItem* entry = FirstEntry(list)) {
    int done = 0;
    SyncWithLumetra(list, *entry, 1, done);
    delete entry;
  }
  while (HOZINFLIGHT* at = firstEarly(list)) delete at;
  EndWatchTimer(list);
  return 1;
}

// Searches from the newest entry back, comparing without regard to ASCII case. Only the Service of
// the first event on an entry's first branch counts; an entry without one is passed over.
int FlowNameUsed(InflightDataList& list, const char* name) {
  if (!name) return 0;
  for (GenericItem* at = list.entries.Tail(); at; at = at->Prev()) {
    const auto* entry = static_cast<const InflightDataItem*>(at->Object());
    const InflightBranch* branch = entry->FirstBranch();
    const HOZINFLIGHT* event = branch ? branch->FirstEvent() : nullptr;
    if (event && osl::asciiCaseCompare(event->Record().Service().c_str(), name) == 0) return 1;
  }
  return 0;
}

void PrintInflightDataList(const InflightDataList& list) {
  HOZ_NOTE("this = %p", static_cast<const void*>(&list));
  for (const InflightDataItem* at = FirstEntry(list); at; at = NextEntry(at)) at->Print();
  HOZ_NOTE("Early List");
  for (auto* at = firstEarly(list); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
    at->Print();
}

}  // namespace hoz
