// The registry of live blocks that the handle API hands out: handle
// containers and data blocks. A caller's pointer is looked up by its value
// before anything reads it, so a null, freed or made-up pointer is refused
// without being dereferenced. One process-wide table under a mutex (handles
// may move between threads).
#pragma once

#include <cstdint>

namespace zemhf {

enum class BlockKind : uint32_t { NONE = 0, MESSAGE_HANDLE, FIELD_HANDLE, DATA_BLOCK };

void enterBlock(const void* block, BlockKind kind);
// Takes the block out; false when it was not there.
bool retireBlock(const void* block);
// The kind of a live block, NONE for anything else.
BlockKind blockKind(const void* block);

}  // namespace zemhf
