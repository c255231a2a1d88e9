// The broker sessions of this process, one per core connection handle.
// A session is used by its connection's thread only; the registry's lock
// guards the map itself.
#pragma once

#include <cstdint>
#include <memory>

#include "broker_session.h"

namespace mqsc {

// The connection's session, made on first use.
BrokerSession& sessionFor(uint32_t connection);
// The session of a connection that has one, else null.
BrokerSession* existingSession(uint32_t connection);
// Ends the connection's session: its broker connection closes.
void endSession(uint32_t connection);

}  // namespace mqsc
