// Where each entry type of the messaging configuration lives in the
// directory: its object class, its class component and the DN built from
// its name. Names are escaped (RFC 4514) as they become DN values.
#pragma once

#include <functional>
#include <string>

#include "pylldc/pyl_entry_types.h"
#include "pylldci_export.h"

// The bases of the messaging configuration below a common root. A base is
// empty when no entry exists at its DN.
struct pylDirectoryBases {
  std::string productBase;  // "dc=Vela,<common root>"
  std::string gatewayBase;  // "dc=qor,<common root>"
  // Whether an entry exists at a gateway domain base; unset: assume it does.
  std::function<bool(const std::string& dn)> exists;
};

PYLLDCI_EXPORT std::string pylProductBase(const std::string& commonRoot);
PYLLDCI_EXPORT std::string pylGatewayBase(const std::string& commonRoot);

// The class component of the DN ("Node", "BusinessService", ...); "Unknown"
// for a type outside 1 to 20.
PYLLDCI_EXPORT const char* pylEntryClassName(pylEntryType type);
// The object class written when an entry is added; "domain" for a gateway
// domain and for the unnamed container of a gateway type; null for a type
// outside 1 to 20.
PYLLDCI_EXPORT const char* pylEntryObjectClass(pylEntryType type, bool named);
// The DN of an entry (name and domain may be null or empty); without a name
// the DN of the type's container. Empty when the base is missing or the type
// unknown.
PYLLDCI_EXPORT std::string pylComposeEntryDn(pylEntryType type, const char* name,
                                             const char* domain, const pylDirectoryBases& bases);
