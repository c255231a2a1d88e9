// The round-trip cases of every entry type: how to fill an entry through
// its setters and what its getters must answer afterwards. Shared by the
// in-memory round trip and the one through a real directory server.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pylldci/typed_entries/pyl_entry_factory.h"

namespace pylldci_test {

struct TypedEntryCase {
  pylEntryType type;
  const char* objectClass;
  std::function<void(pylTypedEntryImpl&)> fill;   // sets members, EXPECTs each setter
  std::function<void(pylTypedEntryImpl&)> check;  // EXPECTs the getters
};

const std::vector<TypedEntryCase>& typedEntryCases();

inline void PrintTo(const TypedEntryCase& c, std::ostream* os) { *os << c.objectClass; }

}  // namespace pylldci_test
