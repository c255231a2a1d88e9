// Texts the look-ups derive from names and directory items.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pyl/pyl_types.h"

namespace pyl {

// At most max characters of text (null: empty) without trailing blanks.
std::string trimmedName(const char* text, size_t max);
// The same into a field of size bytes, terminated (at most size - 1
// characters): no string made for a name looked up on every message.
void copyTrimmedName(char* to, size_t size, const char* text);

// What follows the second '@' of a route name; empty with fewer than two.
std::string_view afterSecondAt(std::string_view name);

// The third '@'-separated field of a route name (the subnet).
std::string_view thirdField(std::string_view name);

// The DN a directory item carries, checked against the buffer; empty when
// the buffer holds none.
std::string_view itemDn(const PYLBUFFER* item);

}  // namespace pyl
