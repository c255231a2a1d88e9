// The workflow blocks a connection keeps from one call to the next: every
// receive reads the route trailer's workflow into a block of the context,
// which a response's get and a request's theme have no use for once they
// end, and every request of a client copies its service's workflow into a
// block its theme releases. Only the context's own thread keeps or takes
// them.
#pragma once

#include <cstdint>

#include "pyl/pyl_records.h"

namespace pyl {

struct PylConnection;

enum class SpareWorkflow : uint32_t {
  Received,  // a route trailer's workflow, read in by the receive
  Request,   // a copy of the service's workflow a request's theme held
};
inline constexpr uint32_t kSpareWorkflowKinds = 2;

// Keeps a workflow block that its holder is done with as the connection's
// spare of the kind, when the connection has none and the block is a
// context block of the calling thread of a modest size; true when kept.
// Otherwise the caller releases it.
bool keepSpareWorkflow(PylConnection& connection, SpareWorkflow kind, void* workflow);

// The connection's received-workflow spare as a library descriptor for
// the next workflow to be read into (its bytes are the last workflow's: the
// reader zeroes what it uses); an empty descriptor when it has none.
PYLBUFFER takeReceivedSpare(PylConnection& connection);

// The connection's request-workflow spare when it is a block of exactly
// size bytes and these flags (the caller writes all of it); null
// otherwise, when a spare of another size or kind is released.
void* takeRequestSpare(PylConnection& connection, uint32_t size, uint32_t flags);

// Releases the connection's spares.
void releaseSpareWorkflows(PylConnection& connection);

}  // namespace pyl
