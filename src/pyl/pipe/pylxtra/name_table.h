// Built-in name tables: pairs of a code and its name, each table ended by a
// pair whose name is null. The first pair with a matching code wins.
#pragma once

#include <cstdint>

namespace pyl {

struct NamePair {
  uint32_t code;
  const char* name;
};

// The name of code in table, or null when the table has no pair for it.
const char* findName(const NamePair* table, uint32_t code);

// Names of the messaging family's own codes.
extern const NamePair returnCodeNames[];
extern const NamePair exceptionReasonNames[];
extern const NamePair errorTypeNames[];
extern const NamePair ldifCodeNames[];
extern const NamePair cicsErrorNames[];

// Names of the outside products' codes, from their public definitions.
extern const NamePair mqseriesReasonNames[];
extern const NamePair msmqErrorNames[];
extern const NamePair windowsErrorNames[];
extern const NamePair ldapResultNames[];
extern const NamePair tibrvStatusNames[];

}  // namespace pyl
