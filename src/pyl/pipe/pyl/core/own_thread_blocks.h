// The tests a block a connection keeps from one call to the next passes:
// only the connection's own thread keeps or takes one, and only a context
// block of that thread.
#pragma once

namespace pyl {

struct PylBlockHeader;
struct PylConnection;

// The header of a live context block of the calling thread, else null.
PylBlockHeader* ownThreadBlock(const void* data);

// True when the calling thread owns the connection's context.
bool ownThreadConnection(const PylConnection& connection);

}  // namespace pyl
