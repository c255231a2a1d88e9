/*
 * Keeps private buffer copies in ILS blocks, each reached through a handle and holding a doubly
 * linked list of entries keyed by type and method. Access either creates a block and lists it
 * under the calling thread's context, or looks a handle up in that list; the set, clear and get
 * functions then work on the block pointer it yields. Store and retrieve join these steps for
 * callers that hold only a handle. Closing must take a block off its owner's list before freeing
 * it, because the links and the owner are kept in the block itself.
 */
#include "core/ils_data.h"

#include <cerrno>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr char kInvalidHandle[] = "ILS data accessed by HPYLILS handle is invalid";

PYLILSDATA* ilsBlock(HPYLILS handle) {
  return handleBlock<PYLILSDATA>(handle, PYL_ILSDATA_SIGNATURE);
}

PYLILSBUF* findEntry(const PYLILSDATA& block, uint32_t ilsType, uint32_t method) {
  for (PYLILSBUF* e = block.First; e; e = e->Next)
    if (e->IlsType == ilsType && e->Method == method) return e;
  return nullptr;
}

// Leaves the entry's own links as they were, so the caller frees it next. A missing neighbour
// means the entry stood at that end, and First or Last moves instead; removing a sole entry leaves
// both null.
void unlinkEntry(PYLILSDATA& block, PYLILSBUF* entry) {
  if (entry->Previous)
    entry->Previous->Next = entry->Next;
  else
    block.First = entry->Next;
  if (entry->Next)
    entry->Next->Previous = entry->Previous;
  else
    block.Last = entry->Previous;
}

// The data goes first, since the pointer to it is in the entry.
void releaseEntry(PYLILSBUF* entry) {
  if (entry->Data) pylBufferRelease(0, entry->Data);
  pylBufferRelease(0, entry);
}

int32_t createBlock(HPYLILS* handle, PYLILSDATA** block) {
  PylThreadContext* context = pylContextAccess();
  if (!context) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 1, PYLETYPE_ERROR,
                     "Unable to access/allocate thread details");
    return 0;
  }
  void* memory = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, sizeof(PYLILSDATA), &memory)) return 0;
  auto* created = static_cast<PYLILSDATA*>(memory);
  // Signature and owner must be set before registration, which resolves the handle by signature
  // and reaches the thread's list through Owner.
  created->Signature = PYL_ILSDATA_SIGNATURE;
  created->Owner = context;
  HPYLILS h = handleForNewBlock(created, PYL_ILSDATA_SIGNATURE);
  if (h == 0) return 0;
  pylILSDataRegister(h);
  *handle = h;
  *block = created;
  return 1;
}

// Only handles listed by the calling thread are accepted.
int32_t checkHandle(HPYLILS handle, PYLILSDATA** block) {
  PylThreadContext* context = pylContextAccess();
  HPYLILS h = context ? context->ils.first : 0;
  // Follows handles from the thread's first block. The walk ends with 0 when the handle is not
  // listed, when the thread has no context, or when a listed handle on the way no longer resolves.
  while (h != 0 && h != handle) {
    PYLILSDATA* listed = ilsBlock(h);
    h = listed ? listed->Next : 0;
  }
  if (h == 0) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_HANDLE, 2, PYLETYPE_ERROR, kInvalidHandle);
    return 0;
  }
  // Being listed is not enough, the block must still resolve; position 1 tells this failure from
  // the unlisted handle at position 2.
  PYLILSDATA* found = ilsBlock(h);
  if (!found) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_HANDLE, 1, PYLETYPE_ERROR, kInvalidHandle);
    return 0;
  }
  *block = found;
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylILSDataAccess(uint32_t flags, HPYLILS* handle, PYLILSDATA** block) {
  PYL_CORE_FUNCTION(fid::ILSDataAccess, "flags=%X hIls=%X", flags, *handle);
  // On creation the incoming handle value is only traced; it is overwritten once the new block is
  // complete, so a failure leaves it as it was.
  if (flags & PYLILS_CREATE) {
    int32_t created = createBlock(handle, block);
    if (created) PYL_TRACE_NOTE("ILSData Handle %X Allocated", *handle);
    PYL_RETURN(created);
  }
  PYL_TRACE_NOTE("ILSData Handle %X Provided", *handle);
  PYL_RETURN(checkHandle(*handle, block));
}

void pylILSDataRegister(HPYLILS handle) {
  PYL_CORE_FUNCTION(fid::ILSDataRegister, "hIls=%X", handle);
  PYLILSDATA* block = ilsBlock(handle);
  if (!block) return;
  PylIlsAnchor& anchor = block->Owner->ils;
  ScopedMutexWait lock(anchor.mutex);
  if (!lock.held()) return;
  // New blocks join the tail. With A listed and B added, B's Previous is A, A's Next is B and last
  // is B; on an empty list first and last both become the new handle.
  block->Previous = anchor.last;
  block->Next = 0;
  if (PYLILSDATA* last = ilsBlock(anchor.last))
    last->Next = handle;
  else
    anchor.first = handle;
  anchor.last = handle;
  PYL_TRACE_NOTE("ILSData Handle %X Registered", handle);
}

int32_t pylILSDataSetBuff(PYLILSDATA* block, uint32_t ilsType, uint32_t method, uint32_t options,
                          const PYLBUFFER* buffer, uint32_t dataLength) {
  PYL_CORE_FUNCTION(fid::ILSDataSetBuff, "type=%X method=%X options=%X", ilsType, method, options);
  // Any store, even a failing one, ends a PYLIOPT_NEXT walk, and the next such read starts at
  // First.
  block->Cursor = nullptr;
  void* copy = nullptr;
  // Copying before the list is touched means a failed allocation leaves an existing entry intact;
  // each later failure path has to release the copy.
  if (!bufferDuplicate(0, PYL_BLOCK_CONTEXT, buffer->pBuffer, buffer->BufLen, &copy)) PYL_RETURN(0);
  PYLILSBUF* entry = findEntry(*block, ilsType, method);
  if (entry) {
    if (!(options & PYLIOPT_REPLACE)) {
      pylBufferRelease(0, copy);
      PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_EXISTS, 1, PYLETYPE_ERROR,
                            "ILS Buffer already exists, use PYLIOPT_REPLACE option to replace");
      PYL_RETURN(0);
    }
    // A replaced entry keeps its place in the list. DataLength is stored as given and not compared
    // with Size.
    pylBufferRelease(0, entry->Data);
    entry->Data = copy;
    entry->Size = buffer->BufLen;
    entry->DataLength = dataLength;
    PYL_RETURN(1);
  }
  void* memory = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, sizeof(PYLILSBUF), &memory)) {
    pylBufferRelease(0, copy);
    PYL_RETURN(0);
  }
  // Appending at the tail makes a PYLIOPT_NEXT walk return entries in the order their keys were
  // first stored.
  entry = static_cast<PYLILSBUF*>(memory);
  *entry = PYLILSBUF{ilsType, method, copy, buffer->BufLen, dataLength, nullptr, block->Last};
  if (block->Last)
    block->Last->Next = entry;
  else
    block->First = entry;
  block->Last = entry;
  PYL_RETURN(1);
}

int32_t pylILSDataStore(HPYLILS* handle, uint32_t ilsType, uint32_t method, const PYLBUFFER* buffer,
                        uint32_t dataLength) {
  PYL_CORE_FUNCTION(fid::ILSDataStore, "hIls=%X type=%X method=%X", *handle, ilsType, method);
  PYLILSDATA* block = nullptr;
  uint32_t flags = *handle == 0 ? PYLILS_CREATE : 0;
  if (!pylILSDataAccess(flags, handle, &block)) PYL_RETURN(0);
  PYL_RETURN(pylILSDataSetBuff(block, ilsType, method, PYLIOPT_REPLACE, buffer, dataLength));
}

void pylILSDataClear(PYLILSDATA* block, uint32_t ilsType, uint32_t method) {
  PYL_CORE_FUNCTION(fid::ILSDataClear, "type=%X method=%X", ilsType, method);
  // The cursor may point at the entry about to be freed, so it is dropped first; clearing an
  // absent key restarts a walk too.
  block->Cursor = nullptr;
  PYLILSBUF* entry = findEntry(*block, ilsType, method);
  if (!entry) return;
  unlinkEntry(*block, entry);
  releaseEntry(entry);
  PYL_TRACE_NOTE("Released ILSData buffer");
}

int32_t pylILSDataGetBuff(PYLILSDATA* block, uint32_t* ilsType, uint32_t* method, uint32_t options,
                          PYLBUFFER* buffer, uint32_t* dataLength) {
  uint32_t wantedType = ilsType ? *ilsType : 0;
  uint32_t wantedMethod = method ? *method : 0;
  PYL_CORE_FUNCTION(fid::ILSDataGetBuff, "type=%X method=%X options=%X", wantedType, wantedMethod,
                    options);
  PYLILSBUF* entry;
  if (options & PYLIOPT_NEXT) {
    // With entries A and B, successive calls return A, then B, then no data. That last call leaves
    // the cursor null, so a fourth returns A again. The caller's type and method play no part in
    // the choice.
    entry = block->Cursor ? block->Cursor->Next : block->First;
    block->Cursor = entry;
  } else {
    block->Cursor = nullptr;
    entry = findEntry(*block, wantedType, wantedMethod);
  }
  if (!entry) {
    PYL_RECORD_CORE_ERROR(PYLRC_NO_DATA_AVAILABLE, 1, PYLETYPE_TRANSIENT,
                          "No matching ILS data found");
    PYL_RETURN(0);
  }
  // For an entry of 40 bytes, a 16-byte buffer is given up for a new 40-byte block, while a
  // 64-byte one is kept with BufLen still 64. An empty entry needs no buffer at all.
  if (buffer->BufLen < entry->Size || (!buffer->pBuffer && entry->Size)) {
    releaseDescriptorBlock(*buffer);
    void* memory = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, entry->Size, &memory))
      PYL_RETURN(0);
    *buffer = PYLBUFFER{PYLBUFFER_LIBRARY, entry->Size, memory};
  }
  if (entry->Size) std::memcpy(buffer->pBuffer, entry->Data, entry->Size);
  PYL_TRACE_NOTE("For ILS type[%X] method[%X]", entry->IlsType, entry->Method);
  // The key is written back so that a walking caller learns which entry it got.
  if (ilsType) *ilsType = entry->IlsType;
  if (method) *method = entry->Method;
  if (dataLength) *dataLength = entry->DataLength;
  PYL_RETURN(1);
}

int32_t pylILSDataRetrieve(HPYLILS handle, uint32_t ilsType, uint32_t method, PYLBUFFER* buffer,
                           uint32_t* dataLength) {
  PYL_CORE_FUNCTION(fid::ILSDataRetrieve, "hIls=%X type=%X method=%X", handle, ilsType, method);
  PYLILSDATA* block = nullptr;
  if (!pylILSDataAccess(0, &handle, &block)) PYL_RETURN(0);
  PYL_RETURN(pylILSDataGetBuff(block, &ilsType, &method, 0, buffer, dataLength));
}

void pylILSDataDeRegister(PylThreadContext* caller, HPYLILS handle) {
  PYL_CORE_FUNCTION(fid::ILSDataDeRegister, "hIls=%X", handle);
  PYLILSDATA* block = ilsBlock(handle);
  if (!block) return;
  PylThreadContext* owner = block->Owner;
  // A thread that is terminating its own context takes no mutex; held() is then true all the same
  // and the unlinking goes ahead.
  bool take = !(caller == owner && contextIsTerminating(*owner));
  ScopedMutexWait lock(owner->ils.mutex, take);
  if (!lock.held()) return;
  // If no next block resolves, this one was the tail and the owner's last moves back; the same
  // holds for first at the other end.
  if (PYLILSDATA* next = ilsBlock(block->Next))
    next->Previous = block->Previous;
  else
    owner->ils.last = block->Previous;
  if (PYLILSDATA* previous = ilsBlock(block->Previous))
    previous->Next = block->Next;
  else
    owner->ils.first = block->Next;
  PYL_TRACE_NOTE("ILSData Handle %X Deregistered", handle);
}

void pylILSDataRelease(PylThreadContext* /*caller*/, HPYLILS handle) {
  PYL_CORE_FUNCTION(fid::ILSDataRelease, "hIls=%X", handle);
  PYLILSDATA* block = ilsBlock(handle);
  if (!block) return;
  for (PYLILSBUF* entry = block->First; entry;) {
    // The link is read before the entry that holds it is freed.
    PYLILSBUF* next = entry->Next;
    releaseEntry(entry);
    entry = next;
  }
  // Wiped before the memory goes back, so the record no longer bears the mark of an ILS block.
  block->Signature = 0;
  block->Owner = nullptr;
  pylBufferRelease(0, block);
  PYL_TRACE_NOTE("ILSData Handle %X Released", handle);
}

int32_t pylILSDataClose(PylThreadContext* caller, HPYLILS handle) {
  PYL_CORE_FUNCTION(fid::ILSDataClose, "hIls=%X", handle);
  PYLILSDATA* block = nullptr;
  // The check runs against the calling thread's list, so a thread can close only blocks listed
  // there; the caller argument merely decides whether deregistering locks.
  if (!pylILSDataAccess(0, &handle, &block)) PYL_RETURN(0);
  pylILSDataDeRegister(caller, handle);
  pylILSDataRelease(caller, handle);
  PYL_RETURN(1);
}
