// A failed commit whose messages' unit committed all the same: the
// transport tells it by a sub (or main) result of return code 30, operation
// type MQSeries and reason MQRC_Q_DELETED
// (pylxtra/committed_unrouted_reason.h). Only messages that found no queue
// (a reply queue gone with its client) were lost; everything else the unit
// did stands, so backing it out is no longer possible.
#pragma once

#include "pyl/pyl.h"

namespace yixfwk {

// Whether the messaging error tells so.
bool toldCommittedUnrouted(const PYLERRINFO_1& error);
// Whether the messaging core's last error of the thread tells so.
bool lastErrorToldCommittedUnrouted();

}  // namespace yixfwk
