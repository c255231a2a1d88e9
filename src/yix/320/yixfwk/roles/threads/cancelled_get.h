// Whether a get that just failed was ended by the process's cancel of
// waits (pylCancelWaits) or by the role's own (its thread's stop, bound to
// the get): only then does a receiving role read it as its stop. Another
// failure that comes while a cancel is raised is reported as the failure
// it is.
#pragma once

namespace osl {
class OwnWaitCancel;
}

namespace yixfwk {
bool getEndedByCancel(const osl::OwnWaitCancel& own);
}  // namespace yixfwk
