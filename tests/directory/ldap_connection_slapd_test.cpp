// The LDAP back end against a real slapd: server lists and the context
// entry, credentials, the modification count, cache settings and the
// results that tell a refusal from a lost server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "entry_test_support.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "slapd_test/slapd_server.h"

namespace {

using pylldci_test::RecordingControlBlock;

const slapd_test::SlapdSettings& server() { return slapd_test::SlapdServer::shared(); }

// A context entry naming its own root, made once per process.
const std::string& root() {
  // The initialiser runs on the first call only, so the entries are added once and later calls
  // return the same DN. The process id keeps the root apart from that of a parallel run.
  static const std::string dn = [] {
    std::string made = "dc=conn" + std::to_string(::getpid()) + "," + server().baseDn;
    // The records carry no changetype, so ldapModify is told by its last argument to treat them as
    // additions. The root precedes the context entry, which needs it as its parent.
    std::string ldif = "dn: " + made + "\nobjectclass: domain\ndc: conn" +
                       std::to_string(::getpid()) + "\n\ndn: cn=ctx," + made +
                       "\nobjectclass: context\ncn: ctx\ncommonroot: " + made + "\n\n";
    EXPECT_EQ(slapd_test::ldapModify(server(), ldif, true), 0);
    return made;
  }();
  return dn;
}

std::string url(const std::string& host, int port, const std::string& dn = {}) {
  return "ldap://" + host + ":" + std::to_string(port) + (dn.empty() ? "" : "/" + dn);
}

TEST(LdapConnection, ContextDnComesFromTheUrlOfTheServerOrTheOneBefore) {
  RecordingControlBlock ctl;
  // Nothing listens on port 1: the handle opens the second server, whose
  // URL names no DN and inherits the first one's.
  std::string servers =
      url("127.0.0.1", 1, "cn=ctx," + root()) + ";" + url("localhost", server().port);
  pylLdapConnection connection(ctl.get(), servers.c_str(), nullptr);
  ASSERT_TRUE(connection.connect(ctl.get()));
  EXPECT_STREQ(connection.contextDn(), ("cn=ctx," + root()).c_str());
  EXPECT_STREQ(connection.getBaseDn(ctl.get()), root().c_str());
}

// The URL carries no DN, so there is no context entry to read a common root from. Both calls
// return an empty string and not null, and the second adds no further error.
TEST(LdapConnection, WithoutContextTheCommonRootIsEmptyAndReportedOnce) {
  RecordingControlBlock ctl;
  std::string servers = url("127.0.0.1", server().port);
  pylLdapConnection connection(ctl.get(), servers.c_str(), nullptr);
  EXPECT_STREQ(connection.getBaseDn(ctl.get()), "");
  EXPECT_STREQ(connection.getBaseDn(ctl.get()), "");
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_CONFIG_ERROR);
  EXPECT_EQ(ctl.errors[0].position, 3);
  EXPECT_EQ(ctl.errors[0].text, "No context schema specified");
}

TEST(LdapConnection, SameCredentialsKeepTheHandleOthersReleaseIt) {
  RecordingControlBlock ctl;
  std::string servers = url("127.0.0.1", server().port, "cn=ctx," + root());
  pylLdapConnection connection(ctl.get(), servers.c_str(), nullptr);
  // Credentials are given before the connection is opened, so connect uses them for its bind.
  ASSERT_TRUE(connection.bindAs(ctl.get(), server().rootDn.c_str(), server().rootPassword.c_str()));
  ASSERT_TRUE(connection.connect(ctl.get()));
  st_ldapcext* handle = connection.getLdap();
  EXPECT_TRUE(connection.bindAs(ctl.get(), server().rootDn.c_str(), server().rootPassword.c_str()));
  // Comparing the pointers shows that the open session was kept and not replaced by an equal one.
  EXPECT_EQ(connection.getLdap(), handle);
  // Different credentials are accepted at once and only drop the handle. The server judges them at
  // the next connect, which is where the failure is reported.
  EXPECT_TRUE(connection.bindAs(ctl.get(), server().rootDn.c_str(), "wrong"));
  EXPECT_EQ(connection.getLdap(), nullptr);
  EXPECT_FALSE(connection.isConnected());
  EXPECT_FALSE(connection.connect(ctl.get()));
  // Stops the test here when nothing was recorded, because back() on an empty vector is undefined.
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDAP_BIND_FAILURE);
  EXPECT_EQ(ctl.errors.back().position, 2);
  EXPECT_EQ(ctl.errors.back().reason, 49u);  // invalid credentials
}

// The count is read twice without a change to show that reading does not move it. Then an entry is
// added and deleted between two reads, and these two changes are seen as one step.
TEST(LdapConnection, ModificationCountMovesByOnePerChangeSeen) {
  RecordingControlBlock ctl;
  std::string servers = url("127.0.0.1", server().port, "cn=ctx," + root());
  pylLdapConnection connection(ctl.get(), servers.c_str(), nullptr);
  int first = connection.getModCount(ctl.get());
  EXPECT_EQ(connection.getModCount(ctl.get()), first);
  // The count is part of the name only to make it distinct; the entry is deleted again below.
  std::string dn = "cn=count" + std::to_string(first) + "," + root();
  ASSERT_EQ(
      slapd_test::ldapModify(
          server(),
          "dn: " + dn + "\nobjectclass: context\ncn: count" + std::to_string(first) + "\n\n", true),
      0);
  ASSERT_EQ(slapd_test::ldapModify(server(), "dn: " + dn + "\nchangetype: delete\n\n"), 0);
  EXPECT_EQ(connection.getModCount(ctl.get()), first + 1);
}

TEST(LdapConnection, RefusalsAreNotALostServer) {
  RecordingControlBlock ctl;
  std::string servers = url("127.0.0.1", server().port, "cn=ctx," + root());
  pylLdapConnection connection(ctl.get(), servers.c_str(), nullptr);
  ASSERT_TRUE(connection.bindAs(ctl.get(), server().rootDn.c_str(), server().rootPassword.c_str()));
  // The server's schema has no such class, so it answers the add with an error. The result 0
  // stands for that refusal, with the session still usable for the calls that follow.
  pylFreeFormImpl refused(("cn=bad," + root()).c_str(), "noSuchClass", false);
  EXPECT_EQ(connection.add(ctl.get(), refused), 0);
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDAP_ADD_FAILURE);
  pylFreeFormImpl missing(("cn=missing," + root()).c_str(), "context", false);
  EXPECT_EQ(connection.modify(ctl.get(), missing), 0);
  // An empty free-form entry names nothing to delete, and its removal counts as done.
  EXPECT_EQ(connection.remove(ctl.get(), pylFreeFormImpl()), 1);
  char** dns = nullptr;
  // A missing filter gives -1, unlike the refusals above, which give 0.
  EXPECT_EQ(connection.getDNList(ctl.get(), nullptr, root().c_str(), dns), -1);
  EXPECT_EQ(connection.exists(ctl.get(), "x", pylETClient, nullptr), 0);  // no product base
}

TEST(LdapConnection, CacheSettingsFollowTheEnvironment) {
  struct Case {
    const char* value;
    int32_t size;
  };
  // A negative size falls back to 65536, while text that is no number counts as 0, just like "0"
  // itself.
  const Case cases[] = {{"0", 0}, {"-5", 65536}, {"x", 0}, {"4096", 4096}};
  for (const Case& c : cases) {
    ::setenv("PYLCSIZE", c.value, 1);
    // Nothing listens on this port, which does not matter: the settings are checked without a call
    // to connect. The variable is set before each construction.
    pylLdapConnection connection(nullptr, "ldap://127.0.0.1:1", nullptr);
    EXPECT_EQ(connection.getCSize(), c.size) << c.value;
    // Setting the size already in force returns false. Further down a new value returns true and
    // is read back.
    EXPECT_FALSE(connection.setCSize(c.size));
  }
  ::unsetenv("PYLCSIZE");
  pylLdapConnection connection(nullptr, "ldap://127.0.0.1:1", nullptr);
  EXPECT_TRUE(connection.setCSize(100));
  EXPECT_EQ(connection.getCSize(), 100);
  EXPECT_TRUE(connection.setCTime(5));
  EXPECT_EQ(connection.getCTime(), 5);
  EXPECT_TRUE(connection.persist(true));
}

}  // namespace

namespace {

// The text before the first slash names the server and the text after it the context. "/o=b" has
// an empty server part, and "ldap.example" has no slash and gives an empty context.
TEST(LdapConnection, DnsEntryNamesTheServerAndTheContext) {
  const std::pair<const char*, const char*> cases[] = {
      {"ldap.example/o=a", "o=a"}, {"/o=b", "o=b"}, {"ldap.example", ""}};
  for (const auto& [dnsEntry, context] : cases) {
    pylLdapConnection connection(nullptr, nullptr, dnsEntry);
    EXPECT_STREQ(connection.contextDn(), context) << dnsEntry;
  }
  pylLdapConnection defaults(nullptr, nullptr, nullptr);
  // Without any DNS entry the context is null, not the empty string that an entry without a slash
  // gives.
  EXPECT_EQ(defaults.contextDn(), nullptr);
}

}  // namespace
