// One message in flight (InflightDataItem) and its branches: the hops
// and the requests made on its behalf, each with its events ordered by
// hop and index, and the sub-branches that left it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hozbase/generic_list.h"
#include "hozbase/kept_blocks.h"
#include "hozbase/text_fields.h"
#include "inflight/inflight_event.h"
#include "inflight/tags.h"
#include "watch/ete_item.h"

namespace hoz {

struct FrozenEvents;

// A message's identity: its theme id and the tag of one of its events.
struct MessageIdentity {
  unsigned char ThemeId[kThemeIdBytes] = {};
  char Tag[kInflightTextBytes] = {};
};

// The identity of the event's record; a tag without "." reads "0.1".
MessageIdentity IdentityOf(const InflightRecord& record);

class InflightBranch {
 public:
  explicit InflightBranch(std::string_view name);
  // Deletes its events and sub-branches, drops its workflow.
  ~InflightBranch();
  InflightBranch(const InflightBranch&) = delete;
  InflightBranch& operator=(const InflightBranch&) = delete;
  HOZ_KEPT_BLOCKS(InflightBranch)

  // Keeps the first workflow that arrives.
  void UpdateWorkflowData(CacheItem* workflow);
  void UpdateInflightData(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);
  HOZINFLIGHT* FirstEvent() const { return static_cast<HOZINFLIGHT*>(events.FirstObject()); }
  InflightBranch* FirstSub() const { return static_cast<InflightBranch*>(subTree.FirstObject()); }
  void Print() const;

  char Branch[kInflightTextBytes] = {};
  GenericList events;
  CacheItem* workflowItem = nullptr;
  GenericList subTree;
  GenericItem item;
};

class InflightDataItem {
 public:
  // Null when memory fails (the first update included).
  static InflightDataItem* Make(uint32_t retainInterval, CacheItem* workflow, CacheItem* event,
                                ExtraInflight* extra, const MessageIdentity& identity);
  ~InflightDataItem();
  InflightDataItem(const InflightDataItem&) = delete;
  InflightDataItem& operator=(const InflightDataItem&) = delete;
  // Made for every message: their memory is kept for the next ones.
  HOZ_KEPT_BLOCKS(InflightDataItem)

  void UpdateWorkflowData(CacheItem* workflow, CacheItem* event, ExtraInflight* extra,
                          const MessageIdentity& identity);
  // The branch of the name below first on list; null when memory failed.
  static InflightBranch* LocateBranch(GenericList& list, InflightBranch* first,
                                      std::string_view name, int level);
  InflightBranch* FirstBranch() const {
    return static_cast<InflightBranch*>(branches.FirstObject());
  }
  void ClearDetails();
  void Print() const;

  int Valid = 1;
  int Complete = 0;
  int expired = 0;
  uint32_t Number = 0;
  MessageIdentity identity;
  uint32_t retainInterval = 0;
  uint32_t shownUpdates = 0;
  uint32_t Updates = 0;
  TimeValue lastUpdate;
  GenericList branches;
  GenericItem item;
  GenericList details;
  // The events packed while the message's process has ended; its branches
  // are empty then (inflight/frozen_entry.h).
  FrozenEvents* frozen = nullptr;
  EteItem ete;  // the end-to-end watch of the message (kind 12 lists)

 private:
  InflightDataItem(uint32_t retain, const MessageIdentity& identity);
};

}  // namespace hoz
