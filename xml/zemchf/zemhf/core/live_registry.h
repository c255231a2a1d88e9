// The registry of live blocks that the handle API hands out: handle
// containers and data blocks. A caller's pointer is looked up by its value
// before anything reads it, so a null, freed or made-up pointer is refused
// without being dereferenced. One process-wide table under a mutex (handles
// may move between threads).
#pragma once

#include <cstdint>

namespace zemhf {

// A data block is the library's (kept by a handle or a data buffer) or, once
// handed out in a ZEMBUFFER, the caller's until freed or given back.
enum class BlockKind : uint32_t {
  NONE = 0,
  MESSAGE_HANDLE,
  FIELD_HANDLE,
  DATA_BLOCK,
  CALLERS_BLOCK
};

void enterBlock(const void* block, BlockKind kind);
// Takes the block out; false when it was not there.
bool retireBlock(const void* block);
// Makes a live block of kind `from` one of kind `to`; false otherwise.
bool changeBlockKind(const void* block, BlockKind from, BlockKind to);
// The kind of a live block, NONE for anything else.
BlockKind blockKind(const void* block);

}  // namespace zemhf
