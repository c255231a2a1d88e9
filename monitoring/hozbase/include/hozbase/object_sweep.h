// Named objects outlive their processes. The agent sweeps, at start and at
// every activity check, its instance's unique-named objects (ProcessOfName)
// whose process has ended, judged by that process itself (its id and start
// time), so a reused pid does not meet its predecessor's objects.
#pragma once

#include <initializer_list>

namespace hoz {

// The number of objects removed.
int SweepDeadObjects();

// The instance's own named objects (the alive mutex and the forwarding
// event's objects), which no process's end removes: the agent removes them
// at its clean end, the alive mutex while it still holds it, so that a
// second agent never takes a mutex whose name is then removed. The number
// removed.
int RemoveInstanceObjects();

// Whether a failed make or open of a named object says the object is there
// but none this version can use: one another version laid out otherwise, or
// a damaged one, never set up or too short.
bool UnusableObjectError(int error);

// Removes the instance's named objects of the kinds, as the agent that
// holds the alive mutex does with objects of its own it cannot use, so as to
// make them afresh.
void RemoveObjectsOfKinds(std::initializer_list<int> kinds);

}  // namespace hoz
