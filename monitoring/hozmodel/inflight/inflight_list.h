// The operations on an in-flight data list (hozbase's InflightDataList):
// placing an event in its message's entry, parking events that came
// before their message's entry, and emptying the list. The element lock of
// the list's owner guards every call.
#pragma once

#include "hozbase/anchor_ref.h"
#include "inflight/inflight_entry.h"

namespace hoz {

inline constexpr int kMaxEarlyEvents = 50;

// 1 when the event went into an entry, 0 when it was parked or lost.
// requestFlag is 1 for a report request's own list (never trimmed).
int UpdateWorkflowData(InflightDataList& list, CacheItem* workflow, CacheItem* event,
                       ExtraInflight* extra, const MessageIdentity& identity, int requestFlag,
                       int last);
InflightDataItem* LocateInflightDataItem(InflightDataList& list, const MessageIdentity& identity);
// Takes a linked entry off its list and out of the list's index.
void UnlinkEntry(InflightDataItem& entry);
// Only lists of the end-to-end watch (kind 12) synchronise: asks the
// add-on about the entry; done is 1 when the entry is complete and may go,
// the result 1 when it was the last pending one.
int SyncWithLumetra(InflightDataList& list, InflightDataItem& entry, int final, int& done);
// Once the list's owner has ended, keeps every message of it frozen.
void FreezeList(InflightDataList& list);
int RemoveList(InflightDataList& list);
int FlowNameUsed(InflightDataList& list, const char* name);
void PrintInflightDataList(const InflightDataList& list);

inline InflightDataItem* FirstEntry(const InflightDataList& list) {
  return static_cast<InflightDataItem*>(list.entries.FirstObject());
}
inline InflightDataItem* NextEntry(const InflightDataItem* entry) {
  return static_cast<InflightDataItem*>(entry->item.NextObject());
}

}  // namespace hoz
