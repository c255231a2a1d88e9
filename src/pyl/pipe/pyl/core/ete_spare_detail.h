// The detail block a connection keeps from one theme to the next: every
// request's theme would make and release one (a block of the connection's
// context, ete/ete_event.cpp). Only the context's own thread keeps or takes
// it.
#pragma once

#include <cstdint>

namespace pyl {

struct PylConnection;
struct PylEteInfo;

// Keeps the detail of a theme being released as the connection's spare,
// when the connection has none and the block is a context block of the
// calling thread of a modest size; true when kept (the theme's detail is
// then empty).
bool keepSpareDetail(PylConnection& connection, PylEteInfo& ete);

// Gives a theme without a detail the connection's spare when that holds
// size bytes, zeroed as a new block is; true when taken. A spare too small
// is released.
bool takeSpareDetail(PylConnection& connection, PylEteInfo& ete, uint32_t size);

// Releases the connection's spare, if it holds one.
void releaseSpareDetail(PylConnection& connection);

}  // namespace pyl
