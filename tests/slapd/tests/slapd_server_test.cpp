#include <gtest/gtest.h>
#include <ldap.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "slapd_test/slapd_server.h"

namespace {

using slapd_test::SlapdServer;
using slapd_test::SlapdSettings;

std::string entry(const SlapdSettings& s, const std::string& cn) {
  return "dn: cn=" + cn + "," + s.baseDn + "\nobjectClass: quvoTestEntry\ncn: " + cn +
         "\nquvoTestValue: x\n";
}

TEST(SlapdFixture, SharedServerTakesRootWritesWithTheProjectSchema) {
  const SlapdSettings& s = SlapdServer::shared();
  EXPECT_EQ(s.baseDn, "dc=test");
  EXPECT_EQ(s.rootDn, "cn=admin,dc=test");
  EXPECT_EQ(s.url, "ldap://127.0.0.1:" + std::to_string(s.port));
  std::string cn = "fixture-" + std::to_string(::getpid());
  EXPECT_EQ(slapd_test::ldapModify(s, entry(s, cn), true), 0);
  EXPECT_EQ(slapd_test::ldapModify(s, "dn: cn=" + cn + ",dc=test\nchangetype: delete\n"), 0);
}

// A count read right after ldapModify has moved by every operation it
// sent: adds, a modification, a rename and deletions.
TEST(SlapdFixture, LdapModifyReturnsOnceTheMonitorCountsItsOperations) {
  SlapdServer server;
  const SlapdSettings& s = server.settings();
  const std::optional<long long> start = slapd_test::modifyingOperationsCompleted(s);
  ASSERT_TRUE(start);
  ASSERT_EQ(slapd_test::ldapModify(s, entry(s, "a") + "\n" + entry(s, "b"), true), 0);
  EXPECT_EQ(slapd_test::modifyingOperationsCompleted(s), *start + 2);
  ASSERT_EQ(slapd_test::ldapModify(s,
                                   "dn: cn=a,dc=test\nchangetype: modify\nreplace: quvoTestValue\n"
                                   "quvoTestValue: y\n-\n\ndn: cn=b,dc=test\nchangetype: modrdn\n"
                                   "newrdn: cn=c\ndeleteoldrdn: 1\n\ndn: cn=a,dc=test\n"
                                   "changetype: delete\n\ndn: cn=c,dc=test\nchangetype: delete\n"),
            0);
  EXPECT_EQ(slapd_test::modifyingOperationsCompleted(s), *start + 6);
  // A change that fails moves no count and is not waited for.
  EXPECT_NE(slapd_test::ldapModify(s, "dn: cn=absent,dc=test\nchangetype: delete\n"), 0);
}

TEST(SlapdFixture, UnknownBindDnIsRefused) {
  SlapdServer server;
  SlapdSettings wrong = server.settings();
  // ldapmodify reads the password from the server's file; a DN the server
  // does not know must not get in with it.
  wrong.rootDn = "cn=nobody,dc=test";
  EXPECT_NE(slapd_test::ldapModify(wrong, entry(wrong, "x"), true), 0);
}

TEST(SlapdFixture, TwoPrivateServersRunAtOnceAndStopOnDemand) {
  SlapdServer first;
  SlapdServer second;
  EXPECT_NE(first.port(), second.port());
  EXPECT_TRUE(slapd_test::acceptsConnections(first.port()));
  EXPECT_TRUE(slapd_test::acceptsConnections(second.port()));

  first.stop();
  EXPECT_FALSE(first.running());
  EXPECT_FALSE(slapd_test::acceptsConnections(first.port()));
  EXPECT_TRUE(slapd_test::acceptsConnections(second.port()));

  first.start();
  EXPECT_TRUE(slapd_test::acceptsConnections(first.port()));
  EXPECT_EQ(
      slapd_test::ldapModify(first.settings(), entry(first.settings(), "after-restart"), true), 0);
}

// The code of a StartTLS to the server that trusts only caFile, then of a
// simple bind as its root over it.
std::pair<int, int> startTlsAndBind(const SlapdSettings& s, const std::string& caFile) {
  LDAP* ld = nullptr;
  if (ldap_initialize(&ld, s.url.c_str()) != LDAP_SUCCESS) return {-1, -1};
  int version = LDAP_VERSION3;
  int demand = LDAP_OPT_X_TLS_DEMAND;
  int client = 0;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand);
  ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, caFile.c_str());
  ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client);
  const int tls = ldap_start_tls_s(ld, nullptr, nullptr);
  int bind = -1;
  if (tls == LDAP_SUCCESS) {
    berval password{s.rootPassword.size(), const_cast<char*>(s.rootPassword.c_str())};
    bind = ldap_sasl_bind_s(ld, s.rootDn.c_str(), LDAP_SASL_SIMPLE, &password, nullptr, nullptr,
                            nullptr);
  }
  ldap_unbind_ext_s(ld, nullptr, nullptr);
  return {tls, bind};
}

TEST(SlapdFixture, TlsServerTakesStartTlsWithItsOwnCaOnly) {
  SlapdServer server({}, slapd_test::Transport::startTls);
  const SlapdSettings& s = server.settings();
  ASSERT_FALSE(s.caFile.empty());
  const std::optional<long long> binds = slapd_test::operationsCompleted(s, "Bind");
  const std::optional<long long> extended = slapd_test::operationsCompleted(s, "Extended");
  ASSERT_TRUE(binds && extended);
  EXPECT_EQ(startTlsAndBind(s, s.caFile), std::make_pair(LDAP_SUCCESS, LDAP_SUCCESS));
  EXPECT_EQ(slapd_test::operationsCompleted(s, "Bind"), *binds + 1);
  // StartTLS is an extended operation.
  EXPECT_EQ(slapd_test::operationsCompleted(s, "Extended"), *extended + 1);
  const std::string otherCa = slapd_test::makeThrowAwayCa(s.dir + "/other");
  EXPECT_NE(startTlsAndBind(s, otherCa).first, LDAP_SUCCESS);
  // A plain server has no CA and refuses StartTLS.
  SlapdServer plain;
  EXPECT_TRUE(plain.settings().caFile.empty());
  EXPECT_NE(startTlsAndBind(plain.settings(), s.caFile).first, LDAP_SUCCESS);
  EXPECT_EQ(slapd_test::operationsCompleted(s, "Bind"), *binds + 1);
}

TEST(SlapdFixture, DestructorRemovesTheFolder) {
  std::string dir;
  {
    SlapdServer server;
    dir = server.settings().dir;
    EXPECT_TRUE(std::filesystem::exists(dir + "/slapd.conf"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
