#include "core/buffer_blocks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/ete_kept_records.h"
#include "core/ete_spare_detail.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/live_addresses.h"
#include "core/record_error.h"
#include "core/spare_blocks.h"
#include "core/spare_workflow.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "oslayer/c_locale.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr char kCorruptBlock[] = "Corrupt or invalid memory block";

// The data addresses of all live and kept blocks: a pointer is read as a
// block only when its memory is the library's; the signature tells whether
// the block lives.
LiveAddresses& registry() {
  static LiveAddresses* created = new LiveAddresses;  // outlives every block
  return *created;
}

PylBlockHeader* headerOf(const void* data) {
  return reinterpret_cast<PylBlockHeader*>(static_cast<char*>(const_cast<void*>(data)) -
                                           sizeof(PylBlockHeader));
}

uint32_t* trailerOf(const PylBlockHeader& header) {
  return reinterpret_cast<uint32_t*>(static_cast<char*>(header.data) +
                                     paddedLength(header.size, header.flags));
}

// The bytes a block was allocated with (header and trailing signature included).
uint64_t blockBytes(uint32_t size, uint32_t flags) {
  return allocationBytes(sizeof(PylBlockHeader) + paddedLength(size, flags) + sizeof(uint32_t));
}

bool trailerIntact(const PylBlockHeader& header) {
  return *trailerOf(header) == PYL_MEMBLOCK_SIGNATURE;
}

// A list end or neighbour is sound when absent or a live, signed block.
bool soundNeighbour(const PylBlockHeader* header) {
  return !header ||
         (registry().contains(header->data) && header->signature == PYL_MEMBLOCK_SIGNATURE);
}

// A new, signed block in no list, a kept one (registered already) when the
// context has one that fits; null with errno set. Its data is zero-filled
// unless the caller writes all of it (BlockData::Written); the room behind
// the data is zeroed either way.
PylBlockHeader* createBlock(uint32_t size, uint32_t flags, HPYL ownerHandle,
                            PylThreadContext& context, bool& registered, BlockData data) {
  const uint64_t padded = paddedLength(size, flags);
  const uint64_t bytes = blockBytes(size, flags);
  const uint64_t cleared = data == BlockData::Zeroed ? 0 : size;
  PylSpareBlocks* spares = sparesOfOwnThread(context);
  PylBlockHeader* header = spares ? takeSpareBlock(*spares, bytes) : nullptr;
  registered = header != nullptr;
  if (header) {
    // A kept block still holds what its last owner wrote.
    zeroFill(reinterpret_cast<char*>(header + 1) + cleared, padded - cleared);
  } else if (data == BlockData::Zeroed) {
    header = static_cast<PylBlockHeader*>(std::calloc(1, bytes));
    if (!header) return nullptr;
  } else {
    header = static_cast<PylBlockHeader*>(std::malloc(bytes));
    if (!header) return nullptr;
    std::memset(header, 0, sizeof *header);
    zeroFill(reinterpret_cast<char*>(header + 1) + cleared, padded - cleared);
  }
  header->signature = PYL_MEMBLOCK_SIGNATURE;
  header->ownerHandle = ownerHandle;
  header->ownerThread = context.ownerThread;
  header->flags = flags & ~PYL_BLOCK_HANDLED;
  header->size = size;
  header->data = header + 1;
  *trailerOf(*header) = PYL_MEMBLOCK_SIGNATURE;
  return header;
}

// An unlisted block goes to the owner's kept blocks when there is room,
// and stays registered; else it leaves the registry for the C library.
void giveBack(PylBlockHeader* header, PylThreadContext& context, bool registered) {
  header->signature = 0;
  header->ownerHandle = 0;
  PylSpareBlocks* spares = sparesOfOwnThread(context);
  if (spares && keepSpareBlock(*spares, header, blockBytes(header->size, header->flags))) {
    if (!registered) registry().add(header->data);
    return;
  }
  if (registered) registry().remove(header->data);
  std::free(header);
}

void destroyBlock(PylBlockHeader* header, PylThreadContext& context) {
  if (header->flags & PYL_BLOCK_HANDLED) handleRetireBlock(header->data);
  giveBack(header, context, true);
}

// Inserts as the newest block; false when the list's newest block is not sound.
bool insertNewest(PylBlockList& list, PylBlockHeader* header, bool registered) {
  if (!soundNeighbour(list.newest)) return false;
  header->older = list.newest;
  header->newer = nullptr;
  if (list.newest)
    list.newest->newer = header;
  else
    list.oldest = header;
  list.newest = header;
  if (!registered) registry().add(header->data);
  return true;
}

void unlink(PylBlockList& list, PylBlockHeader* header) {
  if (header->older)
    header->older->newer = header->newer;
  else
    list.oldest = header->newer;
  if (header->newer)
    header->newer->older = header->older;
  else
    list.newest = header->older;
  header->older = header->newer = nullptr;
}

void recordStorageFailure(int error, int position) {
  PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, error, position, PYLETYPE_ERROR,
                   osl::cStrerror(error));
}

void recordCorrupt(int position) {
  PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_PYL, PYLRC_STORAGE_FAILURE, position,
                   PYLETYPE_ERROR, kCorruptBlock);
}

// The list and the context a block belongs to; false when its owner is gone.
bool ownerOf(const PylBlockHeader& header, PylBlockList*& list, PylThreadContext*& context) {
  if (header.ownerHandle != 0) {
    PylConnection* connection = resolveConnection(header.ownerHandle);
    if (!connection) return false;
    list = &connection->blocks;
    context = connection->context;
    return true;
  }
  context = contextOfThread(header.ownerThread);
  if (!context) return false;
  list = &context->buffers.blocks;
  return true;
}

}  // namespace

PylBlockHeader* libraryBlock(const void* data) {
  if (!data || !registry().contains(data)) return nullptr;
  PylBlockHeader* header = headerOf(data);
  return header->signature == PYL_MEMBLOCK_SIGNATURE ? header : nullptr;
}

bool blockTrailerIntact(const PylBlockHeader& header) { return trailerIntact(header); }

void freeSpareBlocks(PylSpareBlocks& spares) {
  while (PylBlockHeader* header = takeAnySpareBlock(spares)) {
    registry().remove(header->data);
    std::free(header);
  }
}

int32_t bufferDuplicate(HPYL handle, uint32_t flags, const void* source, uint32_t length,
                        void** copy) {
  if (!bufferAllocate(handle, flags, length, copy, BlockData::Written)) return 0;
  if (length) std::memcpy(*copy, source, length);
  return 1;
}

uint32_t handleForNewBlock(void* block, uint32_t signature) {
  uint32_t handle = handleCreate(block, signature);
  if (PylBlockHeader* header = handle ? libraryBlock(block) : nullptr)
    header->flags |= PYL_BLOCK_HANDLED;
  if (handle == 0) {
    pylBufferRelease(0, block);
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 3, PYLETYPE_ERROR,
                     "Handle table is full");
  }
  return handle;
}

void releaseDescriptorBlock(PYLBUFFER& descriptor) {
  if (!(descriptor.Status & PYLBUFFER_LIBRARY)) return;
  if (libraryBlock(descriptor.pBuffer)) pylBufferRelease(0, descriptor.pBuffer);
  descriptor = PYLBUFFER{};
}

namespace {

// The allocation of pylBufferAlloc and bufferAllocate, traced as theirs.
int32_t allocateBlock(FunctionTrace& pylTrace, HPYL handle, uint32_t flags, uint32_t size,
                      void** data, BlockData fill) {
  if (!data || (handle == 0 && !(flags & PYL_BLOCK_CONTEXT))) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Supplied buffer or HPYL is NULL");
    return 0;
  }
  PylThreadContext* context;
  PylBlockList* list;
  HPYL owner = 0;
  if (flags & PYL_BLOCK_CONTEXT) {
    context = pylContextAccess();
    if (!context) {
      recordStorageFailure(ENOMEM, 4);
      return 0;
    }
    list = &context->buffers.blocks;
  } else {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 2, PYLETYPE_ERROR, "Invalid Context Signature");
      return 0;
    }
    context = connection->context;
    list = &connection->blocks;
    // The connection itself owns the block, also when a route handle was
    // given: a route may be released before the connection's blocks.
    owner = connectionHandle(*connection);
  }
  bool registered;
  PylBlockHeader* header = createBlock(size, flags, owner, *context, registered, fill);
  if (!header) {
    recordStorageFailure(errno, 4);
    return 0;
  }
  {
    ScopedMutexWait lock(context->buffers.mutex);
    if (!lock.held()) {
      giveBack(header, *context, registered);
      return 0;
    }
    if (!insertNewest(*list, header, registered)) {
      giveBack(header, *context, registered);
      recordCorrupt(5);
      return 0;
    }
  }
  *data = header->data;
  PYL_TRACE_NOTE("Buffer %p Allocated", header->data);
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylBufferAlloc(HPYL handle, uint32_t flags, uint32_t size, void** data) {
  PYL_CORE_STEP(fid::BufferAlloc, "hPyl=%X flags=%X size=%u", handle, flags, size);
  PYL_RETURN(allocateBlock(pylTrace, handle, flags, size, data, BlockData::Zeroed));
}

int32_t pyl::bufferAllocate(HPYL handle, uint32_t flags, uint32_t size, void** data,
                            BlockData fill) {
  PYL_CORE_STEP(fid::BufferAlloc, "hPyl=%X flags=%X size=%u", handle, flags, size);
  PYL_RETURN(allocateBlock(pylTrace, handle, flags, size, data, fill));
}

int32_t pylBufferRealloc(HPYL handle, uint32_t flags, uint32_t newSize, void** data) {
  PYL_CORE_FUNCTION(fid::BufferRealloc, "hPyl=%X flags=%X size=%u", handle, flags, newSize);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 6, PYLETYPE_ERROR, "Invalid Context Signature");
    PYL_RETURN(0);
  }
  if (!data) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Supplied buffer or HPYL is NULL");
    PYL_RETURN(0);
  }
  if (!*data) PYL_RETURN(pylBufferAlloc(handle, flags, newSize, data));

  PylBlockHeader* old = libraryBlock(*data);
  if (!old) {
    recordCorrupt(1);
    PYL_RETURN(0);
  }
  if (!trailerIntact(*old)) {
    recordCorrupt(2);
    PYL_RETURN(0);
  }
  if ((old->flags & PYL_BLOCK_CONTEXT) != (flags & PYL_BLOCK_CONTEXT)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 3, PYLETYPE_ERROR,
                          "Cannot change memory allocation scope");
    PYL_RETURN(0);
  }
  PylThreadContext* context = connection->context;
  PylBlockList* list;
  HPYL owner = 0;
  if (flags & PYL_BLOCK_CONTEXT) {
    if (!pthread_equal(old->ownerThread, context->ownerThread)) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 5, PYLETYPE_ERROR,
                            "Cannot re-allocate this buffer across threads");
      PYL_RETURN(0);
    }
    list = &context->buffers.blocks;
  } else {
    if (old->ownerHandle != connectionHandle(*connection)) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 4, PYLETYPE_ERROR,
                            "Cannot re-allocate this buffer across contexts");
      PYL_RETURN(0);
    }
    list = &connection->blocks;
    owner = old->ownerHandle;
  }
  bool registered;
  PylBlockHeader* header =
      createBlock(newSize, flags, owner, *context, registered, BlockData::Zeroed);
  if (!header) {
    recordStorageFailure(errno, 7);
    PYL_RETURN(0);
  }
  {
    ScopedMutexWait lock(context->buffers.mutex);
    if (!lock.held()) {
      giveBack(header, *context, registered);
      PYL_RETURN(0);
    }
    std::memcpy(header->data, old->data, std::min(old->size, newSize));
    unlink(*list, old);
    destroyBlock(old, *context);
    insertNewest(*list, header, registered);
  }
  PYL_TRACE_NOTE("Buffer %p Reallocated to %p", *data, header->data);
  *data = header->data;
  PYL_RETURN(1);
}

void pylBufferRelease(HPYL handle, void* data) {
  PYL_CORE_STEP(fid::BufferRelease, "hPyl=%X data=%p", handle, data);
  if (!data) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Supplied buffer pointer is NULL");
    return;
  }
  if (handle != 0 && !resolveConnection(handle)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 2, PYLETYPE_ERROR, "Invalid context signature");
    return;
  }
  PylBlockHeader* header = libraryBlock(data);
  if (!header) {
    recordCorrupt(3);
    return;
  }
  if (!trailerIntact(*header)) {
    recordCorrupt(4);
    return;
  }
  PylBlockList* list;
  PylThreadContext* context;
  if (!ownerOf(*header, list, context)) {
    recordCorrupt(3);
    return;
  }
  {
    ScopedMutexWait lock(context->buffers.mutex, !contextIsTerminating(*context));
    if (!lock.held()) return;
    if (!soundNeighbour(header->older) || !soundNeighbour(header->newer)) {
      recordCorrupt(6);
      return;
    }
    unlink(*list, header);
  }
  destroyBlock(header, *context);
  PYL_TRACE_NOTE("Buffer %p Released", data);
}

void pylBufferTerminate(HPYL handle, uint32_t scope) {
  PYL_CORE_FUNCTION(fid::BufferTerminate, "hPyl=%X scope=%u", handle, scope);
  PylThreadContext* context;
  PylBlockList* list;
  if (scope == PYL_SCOPE_CONNECTION) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 2, PYLETYPE_ERROR, "Invalid context signature");
      return;
    }
    context = connection->context;
    list = &connection->blocks;
    // Its spare end-to-end detail and workflow are context blocks: they go
    // with it, as do its kept report records.
    releaseSpareDetail(*connection);
    releaseSpareWorkflows(*connection);
    releaseKeptRecords(connection->ete);
  } else if (scope == PYL_SCOPE_THREAD) {
    context = pylContextAccess();
    if (!context) return;
    list = &context->buffers.blocks;
  } else {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Invalid memory management scope");
    return;
  }
  ScopedMutexWait lock(context->buffers.mutex);
  if (!lock.held()) return;
  // A block that cannot be released stops the walk instead of repeating it.
  PylBlockHeader* tried = nullptr;
  while (list->oldest && list->oldest != tried) {
    tried = list->oldest;
    pylBufferRelease(handle, tried->data);
  }
  // The kept blocks go with the scope's (only the owner thread holds them).
  if (pthread_equal(context->ownerThread, pthread_self())) freeSpareBlocks(context->buffers.spares);
}
