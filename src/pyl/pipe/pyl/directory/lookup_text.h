// Texts the look-ups derive from names and directory items.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pyl/pyl_types.h"

namespace pyl {

// At most max characters of text (null: empty) without trailing blanks.
std::string trimmedName(const char* text, size_t max);

// What follows the second '@' of a route name; empty with fewer than two.
std::string_view afterSecondAt(std::string_view name);

// The third '@'-separated field of a route name (the subnet).
std::string_view thirdField(std::string_view name);

// The DN a directory item carries, checked against the buffer; empty when
// the buffer holds none.
std::string_view itemDn(const PYLBUFFER* item);

}  // namespace pyl
