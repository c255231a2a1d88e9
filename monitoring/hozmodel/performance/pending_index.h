// Where each pending request of an element sits by theme id and by the
// time stamp of its first entry, so that matching, ageing and the bound
// find their requests without walking the list or reading the records
// again. Keys are taken once, when a request is filed. Guarded by the
// element lock, like the list it indexes.
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <set>
#include <vector>

#include "hozbase/cache_item.h"
#include "hozbase/node_shelf.h"
#include "hozbase/theme_key.h"
#include "hozbase/time_value.h"

namespace hoz {

class PerfRecord;

class PendingRequestIndex {
 public:
  // One filed request; `order` tells equal theme ids apart, oldest first.
  struct Entry {
    CacheItem* item = nullptr;
    ThemeKey theme{};
    uint64_t order = 0;
    TimeValue first{};  // the first entry's stamp (ageing, the bound)
    TimeValue last{};   // the last entry's stamp (service times)
  };

  // Files a request; the caller links it into the list.
  const Entry& Add(CacheItem* item, const PerfRecord& record);
  void Remove(const Entry& entry);
  void Clear();
  size_t Size() const { return byTheme.size(); }

  // The first request whose theme id is greater than `theme` (the one a
  // new request goes before), or none.
  CacheItem* FirstAfter(const unsigned char* theme) const;
  // The oldest request with this theme id, or none.
  const Entry* FirstWith(const unsigned char* theme) const;
  // The request after `entry` in list order, or none.
  const Entry* Next(const Entry& entry) const;
  // The request with the earliest first-entry stamp, the first in list
  // order among equal ones; none when empty.
  const Entry* Earliest() const;
  // Every request whose whole-second age at `now`, taken unsigned, is
  // greater than `limit`, into `old` (emptied first): a request stamped in
  // the future counts as old.
  void OlderThan(TimeValue now, uint64_t limit, std::vector<Entry>& old) const;

 private:
  struct ThemeSlot {
    ThemeKey theme;
    uint64_t order;
    auto operator<=>(const ThemeSlot&) const = default;
  };
  struct AgeSlot {
    uint32_t seconds;
    uint32_t millis;
    ThemeSlot at;
    auto operator<=>(const AgeSlot&) const = default;
  };
  static AgeSlot ageSlotOf(const Entry& entry);
  const Entry& entryAt(const AgeSlot& slot) const;

  // Both indexes take their nodes from a shelf of their own: a filed
  // request costs no call into the allocator, whose lock the router
  // threads share.
  NodeShelf nodes;
  std::pmr::map<ThemeSlot, Entry> byTheme{&nodes};
  std::pmr::set<AgeSlot> byAge{&nodes};
  uint64_t nextOrder = 0;
};

}  // namespace hoz
