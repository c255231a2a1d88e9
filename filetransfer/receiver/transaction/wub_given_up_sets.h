// The sets whose sender gave them up with its error notice, remembered for
// a while: a datagram of such a set that comes after the notice (and finds
// no transaction of its set any more) is dropped instead of starting a set
// nobody ends, whose temporary file would stay.
#pragma once

#include <cstdint>

// Remembers the set of this sending service and transaction id; the oldest
// of many such sets is forgotten first.
void WUB_NoteGivenUpSet(const char* businessService, const uint8_t* tid);

// Whether the set of this sending service and transaction id was given up.
bool WUB_IsGivenUpSet(const char* businessService, const uint8_t* tid);
