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

// Reads "modsCompleted" of "cn=monitor". A server without that attribute
// (OpenLDAP) gives the sum of the completed Add, Modify, Delete and Modrdn
// operations of its monitor database instead.
ModificationCount readModificationCount(LDAP* ld);

}  // namespace tevbkld
