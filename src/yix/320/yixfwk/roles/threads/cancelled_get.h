// Whether a get that just failed was ended by the process's cancel of
// waits (pylCancelWaits): only then does a receiving role read it as its
// stop. Another failure that comes while the cancel is raised is reported
// as the failure it is.
#pragma once

namespace yixfwk {
bool getEndedByCancel();
}  // namespace yixfwk
