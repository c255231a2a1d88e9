// Attribute names at the boundary to an LDAP server. The dictionary's
// attribute "entry" shares its name with an operational attribute of the
// directory server, so servers keep it as "dictionaryentry"; every other
// name is the same on both sides. LDIF stores keep the model's names.
#pragma once

#include "pylldci_export.h"

extern "C" {

// The server's name of a model attribute (null for null).
PYLLDCI_EXPORT const char* pylLdapAttributeName(const char* modelName);
// The model's name of a server attribute (null for null).
PYLLDCI_EXPORT const char* pylModelAttributeName(const char* ldapName);
}
