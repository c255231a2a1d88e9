/*
 * Keeps a theme's trailer texts in a doubly linked list, each entry owning a private copy of its
 * text. Storing adds, replaces or removes an entry, and retrieving copies one out, either by key
 * or by walking the list. The walk's state is shared through the list: the cursor holds the last
 * entry a walk found, and a marked entry is skipped once. Storing and keyed retrieval both reset
 * the cursor, so the next walk starts at the front.
 */
#include "core/persistent_trailers.h"

#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

PylPersistEntry* findEntry(const PylPersistList& list, uint32_t kind, uint32_t method) {
  for (PylPersistEntry* e = list.first; e; e = e->next)
    if (e->kind == kind && e->method == method) return e;
  return nullptr;
}

void releaseText(void* text) {
  if (text) pylBufferRelease(0, text);
}

void unlinkEntry(PylPersistList& list, PylPersistEntry* entry) {
  if (entry->previous)
    entry->previous->next = entry->next;
  else
    list.first = entry->next;
  if (entry->next)
    entry->next->previous = entry->previous;
  else
    list.last = entry->previous;
}

// The next unmarked entry after the cursor; marks passed over are cleared.
PylPersistEntry* nextUnmarked(PylPersistList& list) {
  PylPersistEntry* entry = list.cursor ? list.cursor->next : list.first;
  // With A marked and B not, the first call clears A's mark and returns B. The next finds nothing
  // and leaves the cursor on B, so the walk stays at its end until the cursor is reset; A is then
  // returned.
  while (entry && (entry->mark & 1)) {
    entry->mark &= ~1u;
    entry = entry->next;
  }
  if (entry) list.cursor = entry;
  return entry;
}

// Makes the descriptor hold at least `length` bytes: a caller's buffer that
// is large enough is kept, anything else becomes a new context block.
bool ensureBuffer(PYLBUFFER& out, uint32_t length) {
  if (out.pBuffer && out.BufLen >= length) return true;
  releaseDescriptorBlock(out);
  void* block = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, length, &block)) return false;
  out = PYLBUFFER{PYLBUFFER_LIBRARY, length, block};
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylPersistStore(HPYL handle, PylTheme* theme, uint32_t kind, uint32_t method,
                        uint32_t flags, const PYLBUFFER* trailer) {
  PYL_CORE_FUNCTION(fid::PersistStore, "hPyl=%X kind=%u method=%u flags=%X", handle, kind, method,
                    flags);
  PylPersistList& list = theme->persistent;
  // This call may free the entry the cursor points at.
  list.cursor = nullptr;
  uint32_t length = trailer ? trailer->BufLen : 0;
  void* copy = nullptr;
  // The copy is made before the list changes, so a failure here leaves the stored trailer as it
  // was. A null trailer counts as length 0.
  if (length && !bufferDuplicate(0, PYL_BLOCK_CONTEXT, trailer->pBuffer, length, &copy))
    PYL_RETURN(0);
  PylPersistEntry* entry = findEntry(list, kind, method);
  // An unknown key gets an entry even when the trailer is empty, with null text. Only here does
  // PYLPERSIST_MARK take effect on a store.
  if (!entry) {
    void* memory = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, sizeof(PylPersistEntry), &memory)) {
      releaseText(copy);
      PYL_RETURN(0);
    }
    entry = static_cast<PylPersistEntry*>(memory);
    *entry = PylPersistEntry{kind,    method,   (flags & PYLPERSIST_MARK) ? 1u : 0u, copy, length,
                             nullptr, list.last};
    if (list.last)
      list.last->next = entry;
    else
      list.first = entry;
    list.last = entry;
  } else if (copy) {
    // Replacing the text keeps the entry's mark and its place in the list.
    releaseText(entry->text);
    entry->text = copy;
    entry->length = length;
  } else {
    // Unlinking reads the entry's links, so it comes before the release.
    unlinkEntry(list, entry);
    releaseText(entry->text);
    pylBufferRelease(0, entry);
  }
  PYL_RETURN(1);
}

int32_t pylPersistRetrieve(HPYL handle, PylTheme* theme, uint32_t* kind, uint32_t* method,
                           uint32_t flags, PYLBUFFER* out, uint32_t* length) {
  PYL_CORE_FUNCTION(fid::PersistRetrieve, "hPyl=%X kind=%u method=%u flags=%X", handle, *kind,
                    *method, flags);
  PylPersistList& list = theme->persistent;
  PylPersistEntry* entry;
  if (flags & PYLPERSIST_NEXT) {
    entry = nextUnmarked(list);
  } else {
    list.cursor = nullptr;
    entry = findEntry(list, *kind, *method);
  }
  if (!entry) {
    // Running out of entries is the normal end of a walk, so only a missing key is recorded as an
    // error.
    if (!(flags & PYLPERSIST_NEXT))
      PYL_RECORD_CORE_ERROR(PYLRC_NO_DATA_AVAILABLE, 1, PYLETYPE_TRANSIENT,
                            "No persistent trailer message present on theme");
    PYL_RETURN(0);
  }
  if (!ensureBuffer(*out, entry->length)) PYL_RETURN(0);
  if (entry->length) std::memcpy(out->pBuffer, entry->text, entry->length);
  *length = entry->length;
  *kind = entry->kind;
  *method = entry->method;
  // The mark is set anew on each read: one without PYLPERSIST_MARK clears it.
  entry->mark = (flags & PYLPERSIST_MARK) ? 1 : 0;
  PYL_RETURN(1);
}

void pylPersistRelease(HPYL handle, PylTheme* theme) {
  PYL_CORE_STEP(fid::PersistRelease, "hPyl=%X", handle);
  PylPersistList& list = theme->persistent;
  for (PylPersistEntry* entry = list.first; entry;) {
    PylPersistEntry* next = entry->next;
    releaseText(entry->text);
    pylBufferRelease(0, entry);
    entry = next;
  }
  // Resets the cursor along with both ends, so nothing points at freed entries and the list can be
  // filled again.
  list = PylPersistList{};
}
