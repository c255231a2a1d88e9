// The ids the COM server hands out for routes and trailers: a 32-bit value
// (slot and generation, combined with a fixed mask) per live node. An id is
// looked up, never dereferenced, so a stale or made-up one is simply not
// found; a node's id is retired when the node is freed.
#pragma once

#include <cstdint>

namespace pylx {

// The id of a node, entered on first use; 0 when the table is full.
uint32_t handleOf(const void* node);

// Whether id is the live id of node.
bool handleNames(uint32_t id, const void* node);

// Called by a node that is about to be freed; a node without an id is ignored.
void handleRetire(const void* node);

}  // namespace pylx
