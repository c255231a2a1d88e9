// Named objects outlive their processes. The agent sweeps, at start, the
// unique-named objects ("<prefix><pid>-<n>") whose process has ended, so a
// reused pid does not meet its predecessor's objects.
#pragma once

namespace hoz {

// The number of objects removed.
int SweepDeadObjects();

}  // namespace hoz
