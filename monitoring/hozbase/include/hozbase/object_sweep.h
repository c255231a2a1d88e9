// Named objects outlive their processes. The agent sweeps, at start and at
// every activity check, the unique-named objects ("<prefix><pid>-<n>")
// whose process has ended, judged by that process itself (its id and start
// time), so a reused pid does not meet its predecessor's objects.
#pragma once

namespace hoz {

// The number of objects removed.
int SweepDeadObjects();

// The instance's own named objects (the alive mutex and the forwarding
// event's objects), which no process's end removes: the agent removes them
// at its clean end, the alive mutex while it still holds it, so that a
// second agent never takes a mutex whose name is then removed. The number
// removed.
int RemoveInstanceObjects();

}  // namespace hoz
