// A message of a process that has ended, kept compact until it ages out:
// its rows stay rendered while the events under them are packed (the
// record bytes without their runs of zeros, the origin's texts) and the
// branches, events, cached records and origins are freed. A late record or
// a new rendering thaws the message into its branches again. The element
// lock of the list's owner guards every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hozbase/cache_item.h"

namespace hoz {

class InflightDataItem;
class InflightDataList;

struct FrozenEvents {
  std::vector<unsigned char> packed;
  // The workflows the events and branches named, each counted once here.
  std::vector<CacheItem*> workflows;
};

// Whether the list's owner has ended; the end-to-end lists of such an owner
// keep their messages frozen.
bool KeepsFrozen(const InflightDataList& list);
// Packs the message's events and frees its branches; a message already
// frozen, or whose packing found no memory, stays as it is.
void FreezeEntry(InflightDataItem& entry);
// Makes the branches again; false (the message still frozen) when memory
// failed.
bool ThawEntry(InflightDataItem& entry);
// Frees what a frozen message kept of its events.
void DropFrozen(InflightDataItem& entry);
// The bytes the message holds in events, origins, branch nodes, packed
// events and rendered rows (texts counted by their length).
size_t HeldBytes(const InflightDataItem& entry);
size_t HeldBytes(const InflightDataList& list);

}  // namespace hoz
