// End-to-end records of a client process as in-flight records: event i of
// the record with the client's name, process time and this agent's own
// catcher text, and its origin.
#pragma once

#include <cstdint>

#include "hozbase/anchor_ref.h"
#include "hozbase/cache_item.h"
#include "inflight/extra_inflight.h"

namespace hoz {

// record holds event index wholly; inflight has room for 1532 bytes.
void Ete2Inflight(const AnchorRef& ref, const unsigned char* record, uint32_t index,
                  unsigned char* inflight, ExtraInflight& extra);
// Every event of the item's record to the lists of kinds 7, 6 and 12
// (element lock held).
void Ete2Workflow(AnchorRef& ref, const CacheItem& item);

}  // namespace hoz
