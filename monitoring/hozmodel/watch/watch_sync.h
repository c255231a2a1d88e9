// The walk of a watch list that the "Lumetra" timer makes, and the end of
// a client's watch; element lock held for both.
#pragma once

#include "hozbase/anchor_ref.h"

namespace hoz {

// Asks again about every pending message, oldest first. 1.
int CheckLumetraComplete(InflightDataList& list);
// The client's service ended: its watch data item goes now when nothing is
// pending, else after the timer's next check.
void LumetraFinal(AnchorRef& ref);
// Stops the list's timer (the list goes away).
void EndWatchTimer(InflightDataList& list);

}  // namespace hoz
