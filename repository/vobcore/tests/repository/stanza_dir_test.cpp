// The stanza directory over the repository LDIF file and over a real slapd:
// context and node records, credentials, settings and entry operations.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "repository_test_support.h"
#include "slapd_test/slapd_server.h"
#include "tests/core_test_support.h"
#include "tests/stanza/ldap_adapter_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"

namespace {

using core_test::raised;
using core_test::utf8;
using repository_test::ldifUrl;
using repository_test::ScopedEnv;

using core_test::formatId;
using core_test::namespaceId;

// The directory is not a member: each test builds its own, so it can first replace any of these
// settings with a ScopedEnv of its own, which is undone before the fixture's.
class StanzaDirFileTest : public ::testing::Test {
 protected:
  ScopedEnv node{"PYLNODENAME", "node1"};
  ScopedEnv ctime{"PYLCTIME", std::nullopt};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
};

TEST_F(StanzaDirFileTest, ContextRecordGivesRootAndNamespace) {
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  EXPECT_EQ(utf8(dir.getRootDn()), "dc=Vela,dc=example,dc=com");
  // Both sides are compared in printed absolute form, so the test does not depend on how the
  // identifier was written in the record.
  EXPECT_EQ(dir.getNamespace().print(), namespaceId(u"ns1").makeAbs().print());
}

TEST_F(StanzaDirFileTest, NodeRecordSetsTimeoutsAndSettings) {
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  // This is the first use of the directory, so dirInfo has to read the records itself before it
  // answers. PYLCTIME is unset here, which leaves the value to the node record.
  EXPECT_EQ(dir.dirInfo().m_cacheTimeout, 0);
  EXPECT_TRUE(dir.dirInfo().idleTimeoutSet);
  EXPECT_EQ(dir.dirInfo().idleTimeout, 30);
  const VobNodeSettings settings = dir.nodeSettings();
  // A setting keeps all its values; this one has three.
  EXPECT_EQ(settings.at("entry").size(), 3u);
}

// An unescaped comma would end the name early and split it into two parts of the DN. The trace
// line shows the name a,b with a backslash before the comma.
TEST_F(StanzaDirFileTest, NodeNameIsEscapedIntoTheDn) {
  ScopedEnv named("PYLNODENAME", "a,b");
  ldap_adapter_test::TraceLines trace;
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  // The result is not needed: the call makes the directory look for its node record, which writes
  // the trace line.
  dir.getRootDn();
  EXPECT_TRUE(trace.has("Check for node record: (cn=a\\,b,dc=Node,dc=Vela,dc=example,dc=com)"));
}

TEST_F(StanzaDirFileTest, EnvironmentTimeoutsAreRangeChecked) {
  // The prefix selects the number base, so 0x10 is 16 and 010 is octal 8. Zero is valid, while a
  // negative number, text that is no number and a value too large for a 32-bit int are refused.
  struct Case {
    const char* value;
    int timeout;  // -1: raises VOBRC_ENV_INVALID
  } cases[] = {{"0x10", 16}, {"010", 8}, {"0", 0}, {"-5", -1}, {"x", -1}, {"99999999999", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedEnv env("PYLCTIME", c.value);
    // The constructor is outside the raised call: a bad time-out must surface at first use, not
    // here.
    VobStanzaDirImpl dir(nullptr, "", ldifUrl());
    if (c.timeout < 0) {
      EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 6), "21010:");
      // The next use synchronises again rather than using the defaults.
      EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 6), "21010:");
    } else {
      EXPECT_EQ(dir.dirInfo().m_cacheTimeout, c.timeout);
    }
  }
}

TEST_F(StanzaDirFileTest, BadNodeRecordCtimeRaisesUnlessTheEnvironmentSetsIt) {
  ScopedEnv badNode("PYLNODENAME", "badnode");
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 6), "21010:");
  // A value from the environment takes precedence, so the record's bad one no longer raises. A
  // second directory is built to read the settings afresh.
  ScopedEnv env("PYLCTIME", "7");
  VobStanzaDirImpl overridden(nullptr, "", ldifUrl());
  EXPECT_EQ(overridden.dirInfo().m_cacheTimeout, 7);
}

TEST_F(StanzaDirFileTest, AddUnderBareNamespaceCreatesConnectorsThenTheEntry) {
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  const VobId id = formatId(u":bare:obj");
  EXPECT_FALSE(dir.exists(id));
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<T/>");
  // The levels between the namespace and the new entry are missing at this point, and add has to
  // create them first.
  dir.add(*stanza);
  EXPECT_TRUE(dir.exists(id));
  EXPECT_TRUE(dir.exists(namespaceId(u":bare")));
  VobUniTextList dns;
  dir.searchEx("cn=bare,dc=Namespace,dc=Vela,dc=example,dc=com", "objectclass=*", 2, dns);
  // A connector too many or too few changes this count.
  ASSERT_EQ(dns.size(), 4u);
  std::unique_ptr<VobStanza> read = dir.get(id);
  // An absent entry is reported as a null pointer and not as an error, so the pointer must be
  // checked before it is used.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(utf8(static_cast<VobDefinitionStanza&>(*read).definition()), "<T/>");

  // The identifier is now taken, so adding it a second time raises.
  std::unique_ptr<VobStanza> again = id.domain().createStanza(id, nullptr);
  EXPECT_EQ(raised([&] { dir.add(*again); }).substr(0, 6), "21104:");
  EXPECT_EQ(dir.get(formatId(u":bare:absent")), nullptr);
}

TEST_F(StanzaDirFileTest, AddingANamespaceAddsItsContextRecordOnce) {
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  const VobId id = namespaceId(u":fresh");
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
  dir.add(*stanza);
  VobSearchSetList results;
  VobSearchSet request(std::string("cn=fresh,dc=Context,dc=Vela,dc=example,dc=com"));
  // The request names the attributes wanted, and the search returns their values in the results.
  request.add("commonroot", u"");
  request.add("namespace", u"");
  dir.search(results, request, "objectclass=*", 0);
  ASSERT_EQ(results.size(), 1u);
  // The record holds the common root without the leading dc=Vela, and the namespace without its
  // leading colon.
  EXPECT_EQ(utf8(results[0].get("commonroot").second), "dc=example,dc=com");
  EXPECT_EQ(utf8(results[0].get("namespace").second), "fresh");
  // The record was already written by add, and addContext answers false when there is nothing left
  // to create.
  EXPECT_FALSE(dir.addContext(id));
}

TEST_F(StanzaDirFileTest, ListUnescapesNames) {
  VobStanzaDirImpl dir(nullptr, "", ldifUrl());
  VobUniTextList names;
  dir.list(namespaceId(u":ns1"), core_test::formatDomain(), names);
  // Calling front on an empty list is undefined, so the test must stop here if nothing was listed.
  ASSERT_FALSE(names.empty());
  // The comma is escaped in the entry's DN, but callers must get the plain name back.
  EXPECT_EQ(utf8(names.front()), "a,b");
}

TEST_F(StanzaDirFileTest, RenameAndClearDomainAreNotSupported) {
  // No server is expected at this address. The calls must refuse before they connect, or a
  // connection error would appear in place of the one checked.
  VobStanzaDirImpl dir(nullptr, "", "ldap://127.0.0.1:1");
  EXPECT_EQ(raised([&] { dir.rename(formatId(u":ns1:x"), u"y"); }),
            "21101: Not supported for V1.0");
  EXPECT_EQ(raised([&] { dir.clearDomain(formatId(u":ns1:x"), core_test::formatDomain()); }),
            "21101: Not supported for V1.0");
  EXPECT_EQ(raised([] { VobStanzaDir::makeInterface(nullptr, nullptr); }),
            "21101: Not supported for V1.0");
}

// Against a real server with a context record below dc=test.
class StanzaDirSlapdTest : public ::testing::Test {
 protected:
  // One server serves the whole suite. What a test writes stays there for the tests that run after
  // it, so they must not rely on an untouched directory.
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                     "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                                     "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                                     "dc: Context\n\n"
                                     "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                                     "cn: ctx\ncommonroot: dc=test\n",
                                     true),
              0);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  std::string url(const char* context) const {
    return server->url() + "/" + context + ",dc=Context,dc=Vela,dc=test";
  }

  static slapd_test::SlapdServer* server;
  ScopedEnv node{"PYLNODENAME", "none"};
  ScopedEnv ctime{"PYLCTIME", std::nullopt};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
};
slapd_test::SlapdServer* StanzaDirSlapdTest::server = nullptr;

TEST_F(StanzaDirSlapdTest, DownServerSwitchesOnceToTheBackupFile) {
  // A server of its own is stopped here, because the suite's server must stay up for the other
  // tests.
  slapd_test::SlapdServer down;
  // The URL lists the server first and the backup file second, separated by a space. It names no
  // context record, so the built-in root DN applies.
  const std::string url = down.url() + " file://" + repository_test::ldifPath();
  down.stop();
  ldap_adapter_test::TraceLines trace;
  VobStanzaDirImpl dir(nullptr, "", url);
  EXPECT_EQ(utf8(dir.getRootDn()), utf8(VobStanzaDirImpl::defaultRootDn()));
  EXPECT_TRUE(trace.has("Switched to backup LDIF: file://" + repository_test::ldifPath()));
  // The built-in root DN is the file's.
  EXPECT_TRUE(dir.exists(VobNamespaceDomain::getInstance().parseId(u":ns1")));
}

TEST_F(StanzaDirSlapdTest, CommonRootOfTheContextRecord) {
  VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"));
  // The root DN is dc=Vela put in front of the record's commonroot, so dc=test gives
  // dc=Vela,dc=test.
  EXPECT_EQ(utf8(dir.getRootDn()), "dc=Vela,dc=test");
  // The context record has no namespace attribute, and this means the root namespace.
  EXPECT_TRUE(dir.getNamespace().isRoot());
}

TEST_F(StanzaDirSlapdTest, MissingContextRecordRaisesEveryTime) {
  VobStanzaDirImpl dir(nullptr, "", url("cn=absent"));
  EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 6), "21108:");
  // A failed synchronisation must not count as done; otherwise the second call would return a root
  // DN that was not read from any record.
  EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 6), "21108:");
}

TEST_F(StanzaDirSlapdTest, CredentialsFromPylauth) {
  const auto& settings = server->settings();
  {
    // The quotes around the value are not part of the credentials: user() below must equal the
    // bare root DN.
    ScopedEnv env("PYLAUTH", "\"" + settings.rootDn + ":" + settings.rootPassword + "\"");
    ldap_adapter_test::TraceLines trace;
    VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"));
    EXPECT_EQ(dir.user(), settings.rootDn);
    // This connects with the credentials, so the trace has had its chance to show the password
    // before it is checked.
    EXPECT_EQ(utf8(dir.getRootDn()), "dc=Vela,dc=test");
    EXPECT_FALSE(trace.has(settings.rootPassword));
  }
  {
    ScopedEnv env("PYLAUTH", "admin:pw");
    ldap_adapter_test::TraceLines trace;
    VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"));
    EXPECT_EQ(dir.user(), "admin");
    // The name is split off without any check; the credentials fail only when the directory is
    // first used.
    EXPECT_EQ(raised([&] { dir.getRootDn(); }).substr(0, 3), "82:");
    // The password is looked for in two spellings, after the colon and in brackets, since two bare
    // letters could turn up in other trace text.
    EXPECT_FALSE(trace.has(":pw"));
    EXPECT_FALSE(trace.has("(pw)"));
  }
  {
    // Without a colon the value is not taken as a user name, and the user stays empty.
    ScopedEnv env("PYLAUTH", "nocolon");
    VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"));
    EXPECT_EQ(dir.user(), "");
  }
  // The variable holds credentials that failed above, so success here proves that the
  // constructor's arguments take precedence over it.
  ScopedEnv env("PYLAUTH", "admin:pw");
  VobStanzaDirImpl explicitUser(nullptr, "", url("cn=ctx"), settings.rootDn, settings.rootPassword);
  EXPECT_EQ(utf8(explicitUser.getRootDn()), "dc=Vela,dc=test");
}

TEST_F(StanzaDirSlapdTest, ModsCountFollowsChangesOncePerTimeout) {
  // The lambda captures nothing, so the clock must be static for it to reach. The hook is shared
  // by all directories, and the test has to reset it at the end.
  static time_t clock = 1000;
  VobStanzaDirImpl::setClock([] { return clock; });
  VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"));
  const int first = dir.modsCount();
  ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                   "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nchangetype: modify\n"
                                   "replace: description\ndescription: changed\n"),
            0);
  // The time-out is 300 seconds here. At 1010 the count read at 1000 is still used, although the
  // directory has changed; at 1310 the time-out has passed and the new count is read.
  clock += 10;
  EXPECT_EQ(dir.modsCount(), first);
  clock += 300;
  EXPECT_NE(dir.modsCount(), first);
  // In this mode the count stays as it is: even 1000 seconds after another change it must equal
  // the last one.
  dir.setUtilMode(true);
  const int last = dir.modsCount();
  ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                   "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nchangetype: modify\n"
                                   "replace: description\ndescription: again\n"),
            0);
  clock += 1000;
  EXPECT_EQ(dir.modsCount(), last);
  VobStanzaDirImpl::setClock(nullptr);
}

// One thread reads the root DN and the namespace (as the format finder
// does) while another changes the directory and refreshes after each change.
TEST_F(StanzaDirSlapdTest, RootDnAndNamespaceHoldWhileAnotherThreadRefreshes) {
  // The clock is atomic because the reader thread may read it while this thread moves it on.
  static std::atomic<time_t> clock{1000};
  VobStanzaDirImpl::setClock([] { return clock.load(); });
  const auto& settings = server->settings();
  // Explicit credentials are given because this test writes through the directory itself.
  VobStanzaDirImpl dir(nullptr, "", url("cn=ctx"), settings.rootDn, settings.rootPassword);
  const int first = dir.modsCount();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      const std::u16string rootDn = dir.getRootDn();
      EXPECT_EQ(utf8(rootDn), "dc=Vela,dc=test");
      EXPECT_TRUE(dir.getNamespace().isRoot());
      EXPECT_EQ(dir.dirInfo().m_cacheTimeout, 300);
    }
  });
  // Errors are caught as text so that the reader is still joined. An exception leaving the test
  // with the thread joinable would end the process.
  const std::string failure = raised([&] {
    for (int i = 0; i < 40; ++i) {
      const std::string name = ":race" + std::to_string(i);
      const VobId id = namespaceId(std::u16string(name.begin(), name.end()).c_str());
      std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
      dir.add(*stanza);
      // A step of 1000 seconds is beyond the 300-second time-out, so each pass makes modsCount
      // refresh while the reader is at work.
      clock += 1000;
      dir.modsCount();
    }
  });
  // The reader loops until this flag is set, so joining before it would wait for ever.
  done = true;
  reader.join();
  EXPECT_EQ(failure, "none");
  EXPECT_NE(dir.modsCount(), first);
  // The clock is reset only after the join, when the reader can no longer be using it.
  VobStanzaDirImpl::setClock(nullptr);
}

}  // namespace
