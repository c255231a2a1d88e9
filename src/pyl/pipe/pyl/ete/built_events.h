// The event records a connection built or read, remembered by their
// header: a request's events come again at every request, differing from
// the last ones at most in their time. Every length and number of a record
// lies in its header, so a record whose header bytes are those of a
// remembered one but for the time has that record's layout whatever its
// texts now hold: it is read without parsing it again (its time read from
// its own bytes), and a new event of that layout is written from the
// remembered header. The texts are read from the detail and written as ever.
#pragma once

#include <cstdint>

#include "ete/ete_wire.h"

namespace pyl {
struct PylEteConnection;
struct PylEteBuiltEvent;
}  // namespace pyl

namespace pyl::ete {

// Remembers the record of length bytes just written at record from the
// numbers and texts.
void rememberBuiltEvent(PylEteConnection& kept, const char* record, uint32_t length,
                        const EventNumbers& numbers, const EventTexts& texts);

// Remembers the record that readEventRecord read at record into the view,
// when its texts lie one after another behind a full header; its slot, or
// null.
PylEteBuiltEvent* rememberReadEvent(PylEteConnection& kept, const char* record,
                                    const EventView& view);

// The view readEventRecord gives of the record, when its header but for the
// time is that of a remembered one, its time is readable and its bytes are
// there: the remembered one's slot; null otherwise (the record is to be
// parsed).
PylEteBuiltEvent* readBuiltEvent(PylEteConnection& kept, const char* record, uint32_t remaining,
                                 EventView& view);

// readBuiltEvent in two steps: the remembered event and the record's
// numbers (its time read), then the view of the record.
PylEteBuiltEvent* findBuiltEvent(PylEteConnection& kept, const char* record, uint32_t remaining,
                                 EventNumbers& numbers);
void viewBuiltEvent(const PylEteBuiltEvent& slot, const char* record, const EventNumbers& numbers,
                    EventView& view);

// Writes the record writeEventRecord would write, when a remembered one has
// its header but for the time; false when none has (nothing is written).
// length, when given, is the texts' eventRecordLength, as the caller found.
bool writeKnownEvent(const PylEteConnection& kept, char* record, const EventNumbers& numbers,
                     const EventTexts& texts);
bool writeKnownEvent(const PylEteConnection& kept, char* record, const EventNumbers& numbers,
                     const EventTexts& texts, uint32_t length);

}  // namespace pyl::ete
