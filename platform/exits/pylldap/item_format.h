// A directory item as the exit hands it out and takes it back: the item
// header, the DN and a NUL, then the entry's attributes as "name: value"
// lines (the object class first) and a NUL.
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
