# The LDAP back end over the LDAP client extensions.
set(PYLLDCI_LDAP_BACKEND_SOURCES
  ldap_backend/ldap_connection.cpp ldap_backend/ldap_bases.cpp
  ldap_backend/ldap_typed_operations.cpp ldap_backend/ldap_entry_operations.cpp)
