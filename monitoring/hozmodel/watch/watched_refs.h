// The references whose watch lists have a "Lumetra" timer running, with
// their elements: the timer's argument is a reference, which may be gone
// when the timer fires. An element taken for a timer's work stays until
// that work lets it go: its teardown first withdraws its references here
// and waits for the work in flight. Under the element's lock the
// reference is checked again. Changed only under the reference's element
// lock.
#pragma once

#include "hozbase/anchor_ref.h"

namespace hoz {

void WatchTimerStarted(AnchorRef& ref);
void WatchTimerEnded(AnchorRef& ref);
// The element of a reference with a running timer, none otherwise.
StatBEItem* WatchedElement(const void* ref);

// The element of a reference with a running timer, held for the caller's
// work until ReleaseWatchedElement; none otherwise.
StatBEItem* HoldWatchedElement(const void* ref);
void ReleaseWatchedElement(StatBEItem& element);
// The element goes: its references are withdrawn, so no later timer work
// finds it, and the work holding it is waited out. Not under its lock.
void EndWatchesOf(StatBEItem& element);

}  // namespace hoz
