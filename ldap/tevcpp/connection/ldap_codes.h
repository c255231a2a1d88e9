// The classic form of the client's own failures: OpenLDAP reports them as
// negative codes, the API hands them out counted up from LDAP_OTHER
// (LDAP_SERVER_DOWN becomes 0x51).
#pragma once

#include <ldap.h>

inline constexpr bool ds_is_client_code(int code) {
  return code < 0 && code >= LDAP_REFERRAL_LIMIT_EXCEEDED;
}

// The classic code of a client result; other codes stay as they are.
inline constexpr int ds_classic_code(int code) {
  return ds_is_client_code(code) ? LDAP_OTHER - code : code;
}

// The client code of a classic one (what ldap_err2string knows); other
// codes stay as they are.
inline constexpr int ds_client_code(int classic) {
  return ds_is_client_code(LDAP_OTHER - classic) ? LDAP_OTHER - classic : classic;
}
