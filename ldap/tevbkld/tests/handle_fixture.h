// Helpers of the tests that run tevbkld against real slapd servers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slapd_test/slapd_server.h"
#include "tevbkld/ldap_cext.h"

namespace tevbkld_test {

struct Unbind {
  void operator()(st_ldapcext* h) const { ldap_cext_unbind(h); }
};
using Handle = std::unique_ptr<st_ldapcext, Unbind>;

// A text of the library, freed with ldap_cext_SLfree.
inline std::string take(char* text) {
  std::string copy = text ? text : "(null)";
  ldap_cext_SLfree(text);
  return copy;
}

inline std::string serverUrl(const slapd_test::SlapdSettings& s) {
  return "LDAP://127.0.0.1:" + std::to_string(s.port);
}

// A port nobody listens on: that of a server that was started and stopped.
inline int deadPort() {
  static int port = [] {
    slapd_test::SlapdServer server;
    return server.port();
  }();
  return port;
}

// Opens list and binds as the server's root.
inline Handle openBound(const std::string& list, const slapd_test::SlapdSettings& root,
                        uint32_t flags) {
  Handle h(ldap_cext_open(list.c_str(), 0, flags));
  if (h) {
    EXPECT_EQ(ldap_cext_simple_bind_s(h.get(), root.rootDn.c_str(), root.rootPassword.c_str(), 0),
              0);
  }
  return h;
}

// The DNs found by a one-level search under base, or the code.
struct Found {
  int code;
  std::vector<std::string> dns;
};

inline Found searchChildren(st_ldapcext* h, const std::string& base, uint32_t options) {
  LDAPMessage* res = nullptr;
  Found found{ldap_cext_search_s(h, base.c_str(), LDAP_SCOPE_ONELEVEL, "(objectClass=*)", nullptr,
                                 0, &res, options),
              {}};
  for (LDAPMessage* e = ldap_cext_first_entry(h, res); e; e = ldap_cext_next_entry(h, e)) {
    char* dn = ldap_cext_get_dn(h, e);
    found.dns.push_back(dn);
    ldap_cext_memfree(dn);
  }
  if (res) ldap_cext_msgfree(res);
  return found;
}

inline std::string testEntry(const std::string& cn) {
  return "dn: cn=" + cn + ",dc=test\nobjectClass: quvoTestEntry\ncn: " + cn + "\n";
}

}  // namespace tevbkld_test
