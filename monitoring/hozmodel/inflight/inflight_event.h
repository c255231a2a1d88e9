// The model's reference to one in-flight event where it is kept (a
// branch's event list, an early list, a display list): the event's cached
// record, its origin and the workflow that came with it.
#pragma once

#include "hozbase/cache_item.h"
#include "hozbase/generic_list.h"
#include "hozbase/kept_blocks.h"
#include "inflight/extra_inflight.h"
#include "inflight/inflight_record.h"

namespace hoz {

class HOZINFLIGHT {
 public:
  // Counts itself on each item it keeps.
  HOZINFLIGHT(CacheItem* workflow, CacheItem* event, ExtraInflight* origin);
  // A copy for a display list: the same items, shown 0, hidden copied.
  // It counts nothing: it lives only within one rendering under the
  // element lock, while the events it copies keep the items.
  static HOZINFLIGHT* ViewCopy(const HOZINFLIGHT& other);
  // Gives back its counts (a view copy has none) and leaves its list.
  ~HOZINFLIGHT();
  HOZINFLIGHT(const HOZINFLIGHT&) = delete;
  HOZINFLIGHT& operator=(const HOZINFLIGHT&) = delete;
  // Several for every record: their memory is kept for the next ones.
  HOZ_KEPT_BLOCKS(HOZINFLIGHT)

  InflightRecord Record() const { return InflightRecord(eventItem); }
  // The last number of the event's tag (its hop), read once: a branch's
  // sorted insert compares it with every event already there.
  uint32_t Hop() const { return hop; }
  void Print() const;

  ExtraInflight* extra;
  CacheItem* eventItem;
  GenericItem item;
  int shown = 0;
  int hidden = 0;
  CacheItem* workflowItem;

 private:
  HOZINFLIGHT(const HOZINFLIGHT& other, int);
  int counted;
  uint32_t hop;
};

}  // namespace hoz
