// Message identifiers made by the exit: unique across processes and
// machines that share a broker.
#pragma once

#include <cstdint>

#include "message_record.h"

namespace mqsc {

// "PMQC", 8 random bytes drawn once per process, the put's time in
// milliseconds (read by the caller, which stamps the put with it too) and a
// process-wide counter.
MessageId newMessageId(int64_t putMillis);

}  // namespace mqsc
