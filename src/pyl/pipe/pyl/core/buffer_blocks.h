// Library memory: signed, listed blocks owned by a connection or by the
// calling thread's context.
#pragma once

#include <cstdint>

#include "core/memory_block.h"
#include "pyl/pyl_types.h"

// Scopes of pylBufferTerminate.
inline constexpr uint32_t PYL_SCOPE_CONNECTION = 0;
inline constexpr uint32_t PYL_SCOPE_THREAD = 1;

// Allocates a zero-filled block of the connection (flags without
// PYL_BLOCK_CONTEXT) or of the calling thread's context; 1 or 0.
int32_t pylBufferAlloc(HPYL handle, uint32_t flags, uint32_t size, void** data);

// Moves a block to one of the new size, keeping the bytes that fit; a null
// *data allocates. 1 or 0.
int32_t pylBufferRealloc(HPYL handle, uint32_t flags, uint32_t newSize, void** data);

// Releases one block.
void pylBufferRelease(HPYL handle, void* data);

// Releases every block of a connection (scope 0) or of the calling thread's
// context (scope 1).
void pylBufferTerminate(HPYL handle, uint32_t scope);

namespace pyl {

// The header of a live library block whose data starts at `data`; null for
// any pointer the library did not hand out (or has released).
PylBlockHeader* libraryBlock(const void* data);

// True when the trailing signature of a live block is in place.
bool blockTrailerIntact(const PylBlockHeader& header);

// Frees the released blocks a thread keeps (core/spare_blocks.h).
void freeSpareBlocks(PylSpareBlocks& spares);

// What a new block's data holds: zeros, or whatever the memory held, for a
// caller that writes every byte of it before anything reads it (the room
// behind the data is zeroed either way).
enum class BlockData { Zeroed, Written };

// pylBufferAlloc with the choice of what the data holds.
int32_t bufferAllocate(HPYL handle, uint32_t flags, uint32_t size, void** data, BlockData fill);

// Allocates a block and copies `length` bytes into it.
int32_t bufferDuplicate(HPYL handle, uint32_t flags, const void* source, uint32_t length,
                        void** copy);

// Enters a freshly allocated block into the handle table; when the table is
// full the block is released and the error recorded (0 comes back).
uint32_t handleForNewBlock(void* block, uint32_t signature);

// Releases a library block the caller's descriptor holds, when it really is
// one; a buffer the library did not hand out is left alone. The descriptor
// is cleared either way when it claimed to be a library block.
void releaseDescriptorBlock(PYLBUFFER& descriptor);

}  // namespace pyl
