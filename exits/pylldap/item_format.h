// A directory item as applications build and read it with the item calls of
// the function API: a 28-byte head (signature, version, reserved, entry
// count, flags, used length, DN length; little-endian words), the DN and its
// NUL, then one entry per value (name length, value length, name, NUL,
// value, NUL), each on a multiple of 4.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pyl/pyl_types.h"

namespace pylldap {

struct Item {
  std::string dn;
  std::vector<std::pair<std::string, std::string>> attributes;  // in order, names repeat
};

std::string encodeItem(const Item& item);
// False when the buffer holds no well-formed item.
bool decodeItem(const PYLBUFFER& buffer, Item& item);

}  // namespace pylldap
