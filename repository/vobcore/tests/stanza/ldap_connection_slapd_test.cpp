// The adapter's connection against private slapd servers it loses and gets
// back, and against a backup LDIF file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ldap_adapter_test_support.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"

namespace {

using ldap_adapter_test::Raised;
using ldap_adapter_test::raisedBy;
using ldap_adapter_test::TraceLines;
using slapd_test::SlapdServer;

const std::string kBackupPath = std::string(VELA_TEST_DATA_DIR) + "/tests/stanza/ldap_backup.ldif";
const std::string kBackupUrl = "file://" + kBackupPath;

VobFreeFormAdapter formAt(const std::string& dn) {
  VobFreeFormAdapter form;
  form.setDn(dn);
  return form;
}

TEST(LdapConnectionTest, AnonymousConnectReadsEntries) {
  SlapdServer server;
  TraceLines trace;
  VobLDAPDirInterfaceAdapter adapter;
  adapter.connect(server.url(), 0);
  EXPECT_TRUE(trace.has("Connected to LDAP: PYLDIR URL(" + server.url() + ")"));
  EXPECT_TRUE(adapter.exists(formAt(server.settings().baseDn)));
  EXPECT_FALSE(adapter.exists(formAt("cn=absent," + server.settings().baseDn)));
  EXPECT_NE(std::string(adapter.getHost()), "");
  EXPECT_GE(adapter.getModsCount(), 0);
}

// The server's configuration without its monitor database, as a site's
// own server may be set up; the server restarts with it.
void withoutMonitor(SlapdServer& server) {
  server.stop();
  const std::string path = server.settings().dir + "/slapd.conf";
  std::string config;
  {
    std::ifstream in(path);
    config.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t monitor = config.find("database monitor");
  ASSERT_NE(monitor, std::string::npos);
  std::ofstream(path, std::ios::trunc) << config.substr(0, monitor);
  server.start();
}

// Without a monitor entry the server has no modification count to read:
// that tells of no change (nor of another server), so the repository's
// reading of the directory's context, repeated while the adapter reports
// a change, ends.
TEST(LdapConnectionTest, AServerWithoutAMonitorReportsNoChange) {
  SlapdServer server;
  ASSERT_NO_FATAL_FAILURE(withoutMonitor(server));
  VobLDAPDirInterfaceAdapter adapter;
  adapter.connect(server.url(), 0);
  ASSERT_TRUE(adapter.exists(formAt(server.settings().baseDn)));
  for (int look = 0; look < 3; ++look) EXPECT_FALSE(adapter.isHostChanged()) << look;
}

TEST(LdapConnectionTest, LoginBindsAndBadPasswordIsRefused) {
  SlapdServer server;
  const auto& settings = server.settings();
  VobLDAPDirInterfaceAdapter good;
  good.connect(settings.url, 0, settings.rootDn, settings.rootPassword);
  EXPECT_TRUE(good.exists(formAt(settings.baseDn)));

  TraceLines trace;
  VobLDAPDirInterfaceAdapter bad;
  const Raised raised = raisedBy([&] { bad.connect(settings.url, 0, settings.rootDn, "wrong"); });
  EXPECT_EQ(raised.code, 82u);
  EXPECT_EQ(raised.layer, 6u);
  EXPECT_FALSE(trace.has("Connected to LDAP"));
  EXPECT_FALSE(trace.has("wrong"));
}

TEST(LdapConnectionTest, PlainLoginBindsAsCommonName) {
  SlapdServer server;
  VobLDAPDirInterfaceAdapter adapter;
  // "admin" is not an entry of its own: binding as cn=admin is refused,
  // whereas the full DN binds (above).
  const Raised raised =
      raisedBy([&] { adapter.connect(server.url(), 0, "admin", server.settings().rootPassword); });
  EXPECT_EQ(raised.code, 82u);
}

TEST(LdapConnectionTest, LostServerIsRecoveredByCheckConnect) {
  SlapdServer server;
  const std::string base = server.settings().baseDn;
  VobLDAPDirInterfaceAdapter adapter;
  adapter.setIdleTmo(30);
  adapter.connect(server.url(), 0);
  ASSERT_TRUE(adapter.exists(formAt(base)));

  server.stop();
  const Raised lost = raisedBy([&] { adapter.exists(formAt(base)); });
  ASSERT_TRUE(lost.raised);
  EXPECT_EQ(lost.layer, 6u);

  server.start();
  TraceLines trace;
  adapter.checkConnect();
  EXPECT_TRUE(trace.has("About to recover lost LDAP connection has been lost."));
  EXPECT_TRUE(trace.has("*m_idleTmo(30)"));
  EXPECT_TRUE(adapter.exists(formAt(base)));
}

TEST(LdapConnectionTest, DownServerSwitchesOnceToTheBackupFile) {
  SlapdServer server;
  const std::string url = server.url() + " " + kBackupUrl;
  server.stop();
  TraceLines trace;
  VobLDAPDirInterfaceAdapter adapter;
  adapter.setIdleTmo(30);
  trace.clear();
  adapter.connect(url, 0);
  EXPECT_TRUE(trace.has("Switched to backup LDIF: " + kBackupUrl));
  EXPECT_FALSE(trace.has("*m_idleTmo"));
  EXPECT_TRUE(adapter.exists(formAt("cn=fromBackup,dc=test")));
  // The backup counts as connected: nothing to recover.
  trace.clear();
  adapter.checkConnect();
  EXPECT_FALSE(trace.has("About to recover"));
}

TEST(LdapConnectionTest, DownServerWithoutBackupRaisesOpenFailure) {
  SlapdServer server;
  server.stop();
  VobLDAPDirInterfaceAdapter adapter;
  EXPECT_EQ(raisedBy([&] { adapter.connect(server.url(), 0); }).code, 81u);
  const std::string missing = server.url() + " file:///nonexistent/backup.ldif";
  EXPECT_EQ(raisedBy([&] { adapter.connect(missing, 0); }).code, 81u);
  // Also while the process serves another LDIF file: that file must not be
  // served in place of the missing one.
  VobLDAPDirInterfaceAdapter other;
  other.connect(kBackupUrl, 0);
  EXPECT_EQ(raisedBy([&] { adapter.connect(missing, 0); }).code, 81u);
}

// While the process serves one LDIF file, another asked for directly is
// refused, named with why, not served by the file already held.
TEST(LdapConnectionTest, AnotherFileIsRefusedWhileTheProcessServesOne) {
  VobLDAPDirInterfaceAdapter serving;
  serving.connect(kBackupUrl, 0);
  const std::string other = ::testing::TempDir() + "other.ldif";
  std::ofstream(other) << "dn: dc=test\nobjectclass: domain\ndc: test\n";
  const struct {
    std::string url;
    std::string why;
  } cases[] = {{"file:///nonexistent/store.ldif/dc=test", "/nonexistent/store.ldif is missing"},
               {"file://" + other, "other.ldif is there and readable"}};
  for (const auto& c : cases) {
    VobLDAPDirInterfaceAdapter adapter;
    const Raised raised = raisedBy([&] { adapter.connect(c.url, 0); });
    EXPECT_EQ(raised.code, 81u) << c.url;
    EXPECT_NE(raised.detail.find("the process serves (" + kBackupUrl + ")"), std::string::npos)
        << raised.detail;
    EXPECT_NE(raised.detail.find(c.why), std::string::npos) << raised.detail;
  }
  // The file served, named again, is still taken.
  VobLDAPDirInterfaceAdapter same;
  EXPECT_FALSE(raisedBy([&] { same.connect(kBackupUrl + "/dc=test", 0); }).raised);
  std::remove(other.c_str());
}

// The process already serves the backup's file, named another way: the
// scheme in capitals, or a context DN that holds '/'.
TEST(LdapConnectionTest, TheBackupIsTakenWhenTheProcessServesItsFileUnderAnotherName) {
  SlapdServer server;
  server.stop();
  VobLDAPDirInterfaceAdapter serving;
  serving.connect("FILE://" + kBackupPath + "/dc=test", 0);
  for (const std::string& backup : {kBackupUrl, kBackupUrl + "/cn=a/b,dc=test"}) {
    VobLDAPDirInterfaceAdapter adapter;
    const Raised raised = raisedBy([&] { adapter.connect(server.url() + " " + backup, 0); });
    EXPECT_FALSE(raised.raised) << backup << ": " << raised.code;
    if (!raised.raised) {
      EXPECT_TRUE(adapter.exists(formAt("cn=fromBackup,dc=test"))) << backup;
    }
  }
}

}  // namespace
