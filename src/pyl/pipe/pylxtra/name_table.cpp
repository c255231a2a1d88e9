#include "name_table.h"

namespace pyl {

const char* findName(const NamePair* table, uint32_t code) {
  for (const NamePair* pair = table; pair->name; ++pair)
    if (pair->code == code) return pair->name;
  return nullptr;
}

}  // namespace pyl
