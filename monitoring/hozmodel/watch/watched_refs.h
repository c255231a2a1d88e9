// The references whose watch lists have a "Lumetra" timer running, with
// their elements: the timer's argument is a reference, which may be gone
// when the timer fires. Elements are never freed, so the element is safe
// to lock; under its lock the reference is checked again. Changed only
// under the reference's element lock.
#pragma once

#include "hozbase/anchor_ref.h"

namespace hoz {

void WatchTimerStarted(AnchorRef& ref);
void WatchTimerEnded(AnchorRef& ref);
// The element of a reference with a running timer, none otherwise.
StatBEItem* WatchedElement(const void* ref);

}  // namespace hoz
