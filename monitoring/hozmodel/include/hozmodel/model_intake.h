// The model's receiving operations for the records the cache thread hands
// on (inside the record's adding window), the "Performance" timer's
// roll-over, and the binding of the performance, alert and in-flight
// operations into the model's hook table.
#pragma once

#include <functional>

#include "hozbase/anchor_ref.h"
#include "hozbase/cache_item.h"

namespace hoz {

class ExtraInflight;
struct StatBEItem;
struct MessageIdentity;

// Where the in-flight records of a process that is not a client go: the
// catcher's model, here or over the in-flight exchange. The items and the
// extra are in their adding windows. Without one bound they are dropped.
using InflightSender = std::function<void(AnchorRef& from, CacheItem* workflow, CacheItem* event,
                                          ExtraInflight* extra)>;
void SetInflightSender(InflightSender sender);

// Data type 3: 1 when the reference belongs to an element, else 0 (also
// for a record that holds no whole entry).
int AnchorRefUpdatePerfData(AnchorRef& ref, CacheItem* item);
// Data type 4: 1 when the reference belongs to an element, else 0.
int AnchorRefUpdateErrData(AnchorRef& ref, CacheItem* item);
// Data type 2: 1 when the reference belongs to an element, else 0.
int AnchorRefUpdateInflightData(AnchorRef& ref, CacheItem* item);
// Data type 5: for a client the fan-out's result; 0 otherwise.
int AnchorRefUpdateWorkflowData(AnchorRef& ref, CacheItem* item);

// The fan-out of one event to the reference's lists (element lock held):
// the "Intervalized" request lists of the kind, and the reference's own
// list for kinds 10 and 7. 1 when any list placed it in an entry.
int AnchorRefFanOut(AnchorRef& ref, CacheItem* workflow, CacheItem* event, ExtraInflight* extra,
                    const MessageIdentity& identity, int kind, int last);

// The "Performance" timer of the element: rolls every current interval.
int ResetPerfCurrent(StatBEItem& element);
// Gives back the element's pending requests (its end).
void ClearPendingRequests(StatBEItem& element);

// Fills the hook table's performance, alert and in-flight slots.
void InstallModelHooks();

}  // namespace hoz
