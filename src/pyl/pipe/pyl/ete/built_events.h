// The event records a connection built, remembered by their header: an
// accumulated report reads its own events back from the detail without
// parsing them again. Every length and number of a record lies in its
// header, so a record whose header bytes are those of a built one has that
// record's layout whatever its texts now hold; the texts are read from the
// detail as ever.
#pragma once

#include <cstdint>

#include "ete/ete_wire.h"

namespace pyl {
struct PylEteConnection;
}

namespace pyl::ete {

// Remembers the record of length bytes just written at record from the
// numbers and texts.
void rememberBuiltEvent(PylEteConnection& kept, const char* record, uint32_t length,
                        const EventNumbers& numbers, const EventTexts& texts);

// The view readEventRecord gives of the record, when its header is that of
// a remembered one and its bytes are there; false otherwise (the record is
// to be parsed).
bool readBuiltEvent(const PylEteConnection& kept, const char* record, uint32_t remaining,
                    EventView& view);

}  // namespace pyl::ete
