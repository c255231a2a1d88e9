// The workflow block a connection keeps from one response to the next: the
// get of every response reads the trailer's workflow into a block of the
// context and has no use for it once the get ends. Only the context's own
// thread keeps or takes it.
#pragma once

#include "pyl/pyl_records.h"

namespace pyl {

struct PylConnection;

// Keeps a received workflow that the get is done with as the connection's
// spare, when the connection has none and the block is a context block of
// the calling thread of a modest size; true when kept. Otherwise the caller
// releases it.
bool keepSpareWorkflow(PylConnection& connection, void* workflow);

// The connection's spare as a library descriptor for the next workflow to
// be read into (its bytes are the last workflow's: the reader zeroes what
// it uses); an empty descriptor when it has none.
PYLBUFFER takeSpareWorkflow(PylConnection& connection);

// Releases the connection's spare, if it holds one.
void releaseSpareWorkflow(PylConnection& connection);

}  // namespace pyl
