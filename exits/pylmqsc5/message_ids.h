// Message identifiers made by the exit: unique across processes and
// machines that share a broker.
#pragma once

#include "message_record.h"

namespace mqsc {

// "PMQC", 8 random bytes drawn once per process, the time in milliseconds
// and a process-wide counter.
MessageId newMessageId();

}  // namespace mqsc
