# The LDAP back end over the LDAP client extensions (tested against slapd in
# tests/directory).
list(APPEND PYLLDCI_SOURCES
  ldap_backend/ldap_bases.cpp
  ldap_backend/ldap_connection.cpp
  ldap_backend/ldap_entry_operations.cpp
  ldap_backend/ldap_typed_operations.cpp)
