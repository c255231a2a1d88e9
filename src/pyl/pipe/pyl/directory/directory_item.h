// The directory item: the buffer an entry travels in between a caller and
// the directory exits. A 28-byte head (signature, version, reserved, entry
// count, flags, used length, DN length), the DN and its NUL, then the
// attribute entries (name length, value length, name, NUL, value, NUL),
// each starting on a multiple of 4. Every length is checked against the
// used length, and that against the buffer, before anything is read.
#pragma once

#include <cstdint>

namespace pyl::diritem {

struct Item {
  uint8_t* data;
  uint64_t size;  // BufLen of the descriptor
};

// The DN, or null when the item holds none or its head runs past its end.
const char* dn(const Item& item);
// The number of entries; false as above.
bool count(const Item& item, uint32_t& entries);
// The entry at index (from 0).
bool attributeAt(const Item& item, uint32_t index, const char*& name, const char*& value);
// The index-th value (from 0) of the attribute, its name compared without
// regard to case.
bool valueOf(const Item& item, const char* name, uint32_t index, const char*& value);
// Starts the item afresh with the DN; nothing is written without room.
bool setDn(const Item& item, const char* dn);
// Appends an entry; nothing is written without room.
bool append(const Item& item, const char* name, const char* value);

}  // namespace pyl::diritem
