// The end-to-end watch add-on as the model uses it: the entry points the
// agent bound at start-up, the settings handed to OpenRequest, the agent's
// open flag and the add-on lock that serialises every call into it. Bound
// once by the agent before any model thread runs; with none bound (or
// unbound) the add-on is absent and the model makes no add-on call.
#pragma once

#include <cstdint>

#include "hozbase/anchor_ref.h"
#include "hozbase/cache_item.h"
#include "hozbase/hoz_sync.h"
#include "lumetra/lumetra_api.h"

namespace hoz {

struct WatchAddOn {
  LumetraOpenRequestFn OpenRequest = nullptr;
  LumetraGetActiveEntryFn GetActiveEntry = nullptr;
  LumetraQueryEntryCompleteFn QueryEntryComplete = nullptr;
  LumetraCloseRequestFn CloseRequest = nullptr;
  LumetraLogVelaFn logVelaETE = nullptr;
  int32_t entries = 200;   // lumtentries
  int32_t complete = 300;  // lumtcomplete, seconds
  int32_t active = 300;    // lumtactive, seconds
  int32_t days = 7;        // lumtdays
  int* open = nullptr;     // the agent's open flag, read and written under lock
  HozMutex* lock = nullptr;
};

// Binds the add-on (null: absent). The caller keeps it alive while bound;
// every entry point and the lock must be set, else it counts as absent.
void SetWatchAddOn(const WatchAddOn* addOn);
int WatchAddOnPresent();

// Data type 6 (24 bytes, a theme id) of a client process: offered to the
// reference's kinds 7, 6 and 12 as a message identity with an empty tag.
// 1 when the reference belongs to an element, else 0.
int AnchorRefUpdateLumetraData(AnchorRef& ref, CacheItem* item);

// The "Lumetra" timer's routine; its argument is the AnchorRef the timer
// was started for. A reference that is gone by then is skipped. 0.
int LumetraHandler(void* ref);

}  // namespace hoz
