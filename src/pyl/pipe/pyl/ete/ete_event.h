// The connection's current end-to-end event as an event record: its texts,
// its length and the room for it in a theme's detail.
#pragma once

#include <cstdint>

#include "ete/ete_wire.h"
#include "pyl/pyl_types.h"

struct PYLWFLOW_5;

namespace pyl {
struct PylConnection;
struct PylTheme;
}  // namespace pyl

namespace pyl::ete {

// Put events 1, 2 and 3 are tentative: the next event replaces them.
bool isTentative(int32_t eventType);

// True when the call in progress on the thread has the call type.
bool callInProgressIs(uint32_t callType);

// The texts of the current event's record; the workflow (may be null)
// gives the business names.
EventTexts currentEventTexts(const PylConnection& connection, const PylTheme& theme,
                             const PYLWFLOW_5* workflow);

// Grows the theme's detail buffer (a block of the calling thread) to at
// least size bytes, keeping its contents; false with the allocator's error
// recorded.
bool reserveDetail(HPYL handle, PylTheme& theme, uint32_t size);

// The theme's detail bytes.
char* detailOf(PylTheme& theme);

}  // namespace pyl::ete
