// The adapter's entry operations and searches against private slapd
// servers loaded from an LDIF file, and against a backup LDIF file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "ldap_adapter_test_support.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"

namespace {

using ldap_adapter_test::raisedBy;
using ldap_adapter_test::TraceLines;
using slapd_test::SlapdServer;

const std::string kDataDir = std::string(VELA_TEST_DATA_DIR) + "/tests/stanza/";

// A file that cannot be opened gives an empty text, not an exception.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in known do double duty: on a write they are the attributes sent, on a read they
// decide which attributes land in the known map and which in the unknown one.
VobFreeFormAdapter formOf(const std::string& dn, const std::string& objectclass,
                          const VobAttrMap& known) {
  VobFreeFormAdapter form(known);
  form.setDn(dn);
  form.setObjectclass(objectclass);
  return form;
}

// Takes a copy, so the caller's list keeps its order. LDAP promises no order of results, hence the
// sort before comparing.
VobUniTextList sorted(VobUniTextList texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A private server loaded with the entries file and an adapter bound as
// its root DN.
class LdapEntryTest : public testing::Test {
 protected:
  // The entries must be loaded before a test reads them. A fatal failure here makes gtest skip the
  // test body, so no test runs against a server without its data.
  void SetUp() override {
    ASSERT_EQ(
        slapd_test::ldapModify(server_.settings(), fileText(kDataDir + "ldap_entries.ldif"), true),
        0);
    const auto& settings = server_.settings();
    adapter_.connect(settings.url, 0, settings.rootDn, settings.rootPassword);
  }

  // Members are destroyed in reverse order, so the adapter goes first, while its server still
  // exists. Keep this order.
  SlapdServer server_;
  VobLDAPDirInterfaceAdapter adapter_;
};

TEST(LdapFilterEscapeTest, EscapesTheFilterSpecials) {
  const std::string value("a*(b)\\c\0d", 9);
  EXPECT_EQ(VobLDAPDirInterfaceAdapter::escapeFilterValue(value), "a\\2a\\28b\\29\\5cc\\00d");
  EXPECT_EQ(VobLDAPDirInterfaceAdapter::escapeFilterValue("plain=x"), "plain=x");
}

TEST_F(LdapEntryTest, AddThenGetSortsKnownAndUnknownAttributes) {
  const VobAttrMap written{{"cn", {"alpha"}},
                           {"objectClass", {"quvoTestEntry"}},
                           {"quvoTestValue", {"one\r\ntwo", "three"}},
                           {"description", {}}};
  adapter_.add(formOf("cn=alpha,dc=test", "quvoTestEntry", written));

  // The declared names differ in case from those written, and still match. The object class is
  // filled in from the entry read.
  VobFreeFormAdapter read = formOf("cn=alpha,dc=test", "", {{"CN", {}}, {"OBJECTCLASS", {}}});
  ASSERT_TRUE(adapter_.get(read));
  EXPECT_EQ(*read.getAttrValues("cn"), VobAttrValueList{"alpha"});
  EXPECT_EQ(read.getObjectclass(), "quvoTestEntry");
  // quvoTestValue was not declared in this form, so it arrives in the unknown map with the CR LF
  // it was written with.
  const auto& unknown = read.getUnknownAttrs();
  ASSERT_EQ(unknown.count("quvoTestValue"), 1u);
  EXPECT_EQ(unknown.at("quvoTestValue"), (VobAttrValueList{"one\r\ntwo", "three"}));
  // The empty known attribute was left out of the new entry.
  EXPECT_EQ(unknown.count("description"), 0u);

  // The same attribute, now declared, goes through the known map's normalisation: one CR LF two
  // becomes one LF two. What a caller sees thus depends on the declaration, not only on the stored
  // value.
  VobFreeFormAdapter known = formOf("cn=alpha,dc=test", "", {{"quvotestvalue", {}}});
  ASSERT_TRUE(adapter_.get(known));
  EXPECT_EQ(*known.getAttrValues("quvoTestValue"), (VobAttrValueList{"one\ntwo", "three"}));
}

// A get that finds nothing returns false and leaves the form untouched, so a caller must check the
// result before using the values: those still there are its own old ones.
TEST_F(LdapEntryTest, AbsentEntryIsNotReadAndExistingOneIsNotAddedAgain) {
  VobFreeFormAdapter absent = formOf("cn=absent,dc=test", "kept", {{"cn", {"old"}}});
  EXPECT_FALSE(adapter_.get(absent));
  EXPECT_EQ(absent.getObjectclass(), "kept");
  EXPECT_EQ(*absent.getAttrValues("cn"), VobAttrValueList{"old"});

  // cn=box is among the loaded entries. The error names the DN, so the caller can tell which entry
  // was in the way.
  const auto raised = raisedBy([&] {
    adapter_.add(formOf("cn=box,dc=test", "quvoTestEntry", {{"cn", {"box"}}}));
  });
  EXPECT_EQ(raised.code, 21104u);
  EXPECT_EQ(raised.layer, 6u);
  EXPECT_NE(raised.detail.find("Entry (cn=box,dc=test) is already in LDAP"), std::string::npos);
}

// The caller gets the password value, the trace must not. Tracing is fully on here, and the
// Value(other) line shows that values do get traced, so the missing password is a real result and
// not just silence.
TEST_F(LdapEntryTest, GetNeverTracesPasswords) {
  VobFreeFormAdapter person = formOf("cn=person,cn=box,dc=test", "", {});
  TraceLines trace;
  ASSERT_TRUE(adapter_.get(person));
  EXPECT_EQ(person.getUnknownAttrs().at("userPassword"), VobAttrValueList{"topsecret"});
  EXPECT_EQ(person.getObjectclass(), "person");
  EXPECT_TRUE(trace.has("Value(other)"));
  EXPECT_FALSE(trace.has("topsecret"));
}

// Names are appended, so "before" stays in the list. The deep entry under cn=a is two levels down
// and is left out, and x,y comes back without the escape its DN carries. An absent container gives
// no names and no error.
TEST_F(LdapEntryTest, ListGivesUnescapedCommonNamesOfTheClassOneLevelDown) {
  VobUniTextList names{u"before"};
  adapter_.list(formOf("cn=box,dc=test", "quvoTestEntry", {}), names);
  EXPECT_EQ(sorted(names), (VobUniTextList{u"a", u"before", u"x,y"}));

  VobUniTextList none;
  adapter_.list(formOf("cn=absent,dc=test", "quvoTestEntry", {}), none);
  // The class is a value, not a pattern.
  adapter_.list(formOf("cn=box,dc=test", "quvoTest*", {}), none);
  EXPECT_TRUE(none.empty());
}

// The pairs in the request name the attributes wanted. The escaped filter finds star*(1) literally
// instead of using its asterisk as a wildcard. An attribute that yields no value, as sn here, gets
// no pair at all, so count is the way to ask for it.
TEST_F(LdapEntryTest, RequestSearchTakesEscapedValuesAndFirstValuesOnly) {
  VobSearchSet request(std::string("cn=box,dc=test"));
  request.add("quvoTestValue", u"");
  request.add("sn", u"");
  const std::string filter =
      "(quvoTestValue=" + VobLDAPDirInterfaceAdapter::escapeFilterValue("star*(1)") + ")";
  VobSearchSetList results;
  adapter_.search(results, request, filter, 1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].getDn(), "cn=a,cn=box,dc=test");
  EXPECT_EQ(results[0].count("quvoTestValue"), 1u);
  EXPECT_EQ(results[0].get("quvoTestValue").second, u"star*(1)");
  EXPECT_EQ(results[0].count("sn"), 0u);

  // With no attributes requested, the result carries the DN alone.
  VobSearchSetList dnsOnly;
  adapter_.search(dnsOnly, VobSearchSet(std::string("cn=box,dc=test")), "(cn=person)", 1);
  ASSERT_EQ(dnsOnly.size(), 1u);
  EXPECT_EQ(dnsOnly[0].size(), 0u);
}

// The flag chooses between one level and the whole subtree. One level leaves out both cn=box
// itself and cn=deep below cn=a; the subtree takes in both. The DNs keep the server's escape \2C
// for the comma, unlike the names from list.
TEST_F(LdapEntryTest, FlagAndLevelSearchesGiveDns) {
  const std::string filter = "(objectclass=quvoTestEntry)";
  VobUniTextList oneLevel;
  adapter_.search("cn=box,dc=test", filter, false, oneLevel);
  EXPECT_EQ(sorted(oneLevel),
            (VobUniTextList{u"cn=a,cn=box,dc=test", u"cn=x\\2Cy,cn=box,dc=test"}));

  VobUniTextList subtree;
  adapter_.search("cn=box,dc=test", filter, true, subtree);
  EXPECT_EQ(sorted(subtree),
            (VobUniTextList{u"cn=a,cn=box,dc=test", u"cn=box,dc=test",
                            u"cn=deep,cn=a,cn=box,dc=test", u"cn=x\\2Cy,cn=box,dc=test"}));

  // searchEx takes the LDAP scope as a number: 0 is the base entry alone, 1 one level, 2 the
  // subtree. A base that does not exist gives an empty result, where modify and remove raise an
  // error.
  VobUniTextList base;
  adapter_.searchEx("cn=box,dc=test", filter, 0, base);
  EXPECT_EQ(base, VobUniTextList{u"cn=box,dc=test"});

  VobUniTextList absent;
  adapter_.searchEx("cn=absent,dc=test", filter, 2, absent);
  EXPECT_TRUE(absent.empty());
}

// The form asks for four changes and two are carried out: the empty quvoTestValue deletes that
// attribute and description is replaced. cn and objectclass are passed over, so the entry reads
// back as a and quvoTestEntry, not as renamed and person.
TEST_F(LdapEntryTest, ModifyReplacesKnownAttributesButNeverCnOrObjectclass) {
  // A replaced cn would drop the naming value and be refused.
  const auto modified = raisedBy([&] {
    adapter_.modify(formOf("cn=a,cn=box,dc=test", "quvoTestEntry",
                           {{"cn", {"renamed"}},
                            {"objectclass", {"person"}},
                            {"quvoTestValue", {}},
                            {"description", {"new\r\ntext"}}}));
  });
  ASSERT_FALSE(modified.raised) << modified.code << " " << modified.detail;
  VobFreeFormAdapter read = formOf("cn=a,cn=box,dc=test", "", {{"cn", {}}, {"description", {}}});
  ASSERT_TRUE(adapter_.get(read));
  EXPECT_EQ(*read.getAttrValues("cn"), VobAttrValueList{"a"});
  EXPECT_EQ(*read.getAttrValues("description"), VobAttrValueList{"new\ntext"});
  EXPECT_EQ(read.getUnknownAttrs().count("quvoTestValue"), 0u);
  EXPECT_EQ(read.getObjectclass(), "quvoTestEntry");

  // Emptying an attribute the entry lacks and a form of only cn change nothing.
  adapter_.modify(formOf("cn=box,dc=test", "", {{"cn", {"box"}}, {"description", {}}}));
  // Reaching this point is the main check, since an error from modify would have left the test.
  EXPECT_TRUE(adapter_.exists(formOf("cn=box,dc=test", "", {})));

  // This form holds nothing to change, yet the missing entry is still reported: having no work to
  // do does not hide it.
  const auto absent = raisedBy([&] { adapter_.modify(formOf("cn=absent,dc=test", "", {})); });
  EXPECT_EQ(absent.code, 83u);
}

// The entry chosen is a leaf, as LDAP refuses to delete an entry that has others below it; cn=a
// would not do. A second remove raises 89, so a caller that may repeat the call must expect that.
TEST_F(LdapEntryTest, RemoveDeletesTheEntryOnce) {
  const VobFreeFormAdapter deep = formOf("cn=deep,cn=a,cn=box,dc=test", "", {});
  TraceLines trace;
  adapter_.remove(deep);
  EXPECT_TRUE(trace.has("Removing done"));
  EXPECT_FALSE(adapter_.exists(deep));
  EXPECT_EQ(raisedBy([&] { adapter_.remove(deep); }).code, 89u);
}

// The connection is made while the server is up, so the loss only shows in the get. That call has
// to switch to the second URL and repeat the read there without the caller noticing.
TEST(LdapEntryBackupTest, ReadsAndSearchesSwitchToTheBackupFile) {
  SlapdServer server;
  const std::string url = server.url() + " file://" + kDataDir + "ldap_backup.ldif";
  VobLDAPDirInterfaceAdapter adapter;
  adapter.connect(url, 0);
  server.stop();

  VobFreeFormAdapter read = formOf("cn=fromBackup,dc=test", "", {{"sn", {}}});
  // ASSERT_TRUE returns from the function it stands in, here the lambda, which therefore has to
  // return void.
  const auto raised = raisedBy([&] { ASSERT_TRUE(adapter.get(read)); });
  EXPECT_FALSE(raised.raised);
  EXPECT_EQ(*read.getAttrValues("sn"), VobAttrValueList{"backup"});

  VobUniTextList dns;
  // A one-level search from dc=test, answered from the file as well.
  adapter.searchEx("dc=test", "(sn=backup)", 1, dns);
  EXPECT_EQ(dns, VobUniTextList{u"cn=fromBackup,dc=test"});

  // Values are byte strings cut at their first NUL byte.
  VobFreeFormAdapter cut = formOf("cn=fromBackup,dc=test", "", {});
  ASSERT_TRUE(adapter.get(cut));
  EXPECT_EQ(cut.getUnknownAttrs().at("description"), VobAttrValueList{"a"});
}

}  // namespace
