// Persistent trailers of a theme: trailer texts that travel again with every
// later message of the theme, at most one per (kind, method).
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

namespace pyl {
struct PylTheme;
}

// Flags.
inline constexpr uint32_t PYLPERSIST_NEXT = 0x1;  // retrieve: the next unmarked entry
inline constexpr uint32_t PYLPERSIST_MARK = 0x2;  // mark the entry as handed out

// Trailer kind of an inline service.
inline constexpr uint32_t PYLPERSIST_KIND_SERVICE = 2;

struct PylPersistEntry {
  uint32_t kind;
  uint32_t method;
  uint32_t mark;
  void* text;  // context block, null for an entry without text
  uint32_t length;
  PylPersistEntry* next;
  PylPersistEntry* previous;
};

struct PylPersistList {
  PylPersistEntry* cursor;
  PylPersistEntry* first;
  PylPersistEntry* last;
};

// Stores, replaces or (length 0 for an existing key) removes a trailer. 1 or 0.
int32_t pylPersistStore(HPYL handle, pyl::PylTheme* theme, uint32_t kind, uint32_t method,
                        uint32_t flags, const PYLBUFFER* trailer);

// Returns a trailer by key, or with PYLPERSIST_NEXT the next unmarked one,
// into the descriptor (replacing a library buffer that is too small). 1
// when a trailer was returned.
int32_t pylPersistRetrieve(HPYL handle, pyl::PylTheme* theme, uint32_t* kind, uint32_t* method,
                           uint32_t flags, PYLBUFFER* out, uint32_t* length);

// Removes every entry.
void pylPersistRelease(HPYL handle, pyl::PylTheme* theme);
