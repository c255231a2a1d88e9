// The service form of a program under a service manager: whether one
// started it, and the state notes it takes on its notification socket.
#pragma once

#include <string_view>

#include "oslayer_export.h"

namespace osl {

// True when a service manager started the process (NOTIFY_SOCKET or
// INVOCATION_ID is set).
OSLAYER_EXPORT bool startedByServiceManager();

// Sends one state note ("READY=1", "STOPPING=1") as a datagram to the
// socket NOTIFY_SOCKET names (a leading '@' names an abstract socket).
// False when none is named or the note cannot be sent.
OSLAYER_EXPORT bool notifyServiceManager(std::string_view state);

}  // namespace osl
