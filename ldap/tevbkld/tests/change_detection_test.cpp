// ldap_cext_is_changed against the monitor database of a real server.
#include "handle_fixture.h"

namespace tevbkld_test {
namespace {

using slapd_test::SlapdServer;

// ldapModify returns once the server counts its operations as completed:
// the next call says "changed" and has read all `mods` of them.
bool seesModifications(st_ldapcext* h, int mods) {
  return ldap_cext_is_changed(h) == 1 && h->last_mods == mods;
}

TEST(CextIsChanged, ModificationsOfAnotherClientAreSeenOnce) {
  SlapdServer server;
  Handle h = openBound("ldap://127.0.0.1:" + std::to_string(server.port()), server.settings(), 0);
  ASSERT_TRUE(h);
  // A fresh server has made no modification yet: the count equals the
  // handle's start value.
  EXPECT_EQ(ldap_cext_is_changed(h.get()), 0);
  EXPECT_EQ(h->last_mods, 0);

  ASSERT_EQ(
      slapd_test::ldapModify(server.settings(), testEntry("one") + "\n" + testEntry("two"), true),
      0);
  EXPECT_TRUE(seesModifications(h.get(), 2));
  EXPECT_EQ(ldap_cext_is_changed(h.get()), 0);

  ASSERT_EQ(
      slapd_test::ldapModify(server.settings(),
                             "dn: cn=one,dc=test\nchangetype: modify\nreplace: quvoTestValue\n"
                             "quvoTestValue: x\n\ndn: cn=two,dc=test\nchangetype: modrdn\n"
                             "newrdn: cn=three\ndeleteoldrdn: 1\n\ndn: cn=one,dc=test\n"
                             "changetype: delete\n"),
      0);
  EXPECT_TRUE(seesModifications(h.get(), 5));
  // Searches are no modification.
  EXPECT_EQ(searchChildren(h.get(), "dc=test", 0).code, 0);
  EXPECT_EQ(ldap_cext_is_changed(h.get()), 0);
}

// The server (OpenLDAP) publishes no "modsCompleted": once a read has found
// that out, each further read asks it one search, not two.
TEST(CextIsChanged, ACountReadAfterTheFirstIsOneSearch) {
  SlapdServer server;
  Handle h = openBound("ldap://127.0.0.1:" + std::to_string(server.port()), server.settings(), 0);
  ASSERT_TRUE(h);
  EXPECT_EQ(ldap_cext_is_changed(h.get()), 0);
  auto searches = [&] {
    return slapd_test::operationsCompleted(server.settings(), "Search").value_or(-1);
  };
  const long long before = searches();
  ASSERT_GE(before, 0);
  constexpr int kReads = 5;
  for (int i = 0; i < kReads; ++i) EXPECT_EQ(ldap_cext_is_changed(h.get()), 0);
  // Less the count's own reading.
  EXPECT_EQ(searches() - before - 1, kReads);
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), testEntry("four"), true), 0);
  EXPECT_TRUE(seesModifications(h.get(), 1));
}

TEST(CextIsChanged, LostServerWithoutFailoverGivesTheCode) {
  SlapdServer server;
  Handle h = openBound("ldap://127.0.0.1:" + std::to_string(server.port()), server.settings(), 0);
  ASSERT_TRUE(h);
  server.stop();
  EXPECT_EQ(ldap_cext_is_changed(h.get()), 0x51);
}

}  // namespace
}  // namespace tevbkld_test
