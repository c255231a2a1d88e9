// The directory server's count of completed modifications.
#pragma once

#include <cstdint>
#include <optional>

#include "client.h"

namespace tevbkld {

struct ModificationCount {
  int code = 0;                  // classic code of the monitor search
  std::optional<int32_t> count;  // none when the server publishes no count
};

// Where a server publishes its count, once a read has found out.
enum class CountSource { kUnknown, kAttribute, kOperationSum };

// Reads "modsCompleted" of "cn=monitor". A server without that attribute
// (OpenLDAP) gives the sum of the completed Add, Modify, Delete and Modrdn
// operations of its monitor database instead. `source` remembers which of
// the two the server answers, so later reads on the same connection ask it
// once instead of twice.
ModificationCount readModificationCount(LDAP* ld, CountSource& source);

}  // namespace tevbkld
