/*
 * Checks how LDAP and LDIF URLs are put together from arguments and defaults, how the context DN
 * is read back out of them, and how DN characters are escaped. Defaults come from the environment
 * variable PYLDIR or, failing that, from a settings file whose path is itself taken from the
 * environment. The fixture therefore resets both variables around each test.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/ldap_util.h"

namespace {

class LdapUtil : public ::testing::Test {
 protected:
  // A PYLDIR inherited from the shell would change the expected URLs. The settings path carries
  // the process id so that test processes running at the same time don't share it, and the file
  // doesn't exist until a test writes it.
  void SetUp() override {
    unsetenv("PYLDIR");
    conf_ =
        std::filesystem::temp_directory_path() / ("vobldap" + std::to_string(getpid()) + ".conf");
    setenv("ORVANE_QUVO_SETTINGS", conf_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PYLDIR");
    unsetenv("ORVANE_QUVO_SETTINGS");
    std::filesystem::remove(conf_);
  }
  std::filesystem::path conf_;
};

TEST_F(LdapUtil, MakeUrl) {
  EXPECT_EQ(VobLdapUtil::makeUrl("", "", "", ""), "ldap://127.0.0.1:389");
  EXPECT_EQ(VobLdapUtil::makeUrl("", "", "", "dc=Vela"), "ldap://127.0.0.1:389/dc=Vela");
  EXPECT_EQ(VobLdapUtil::makeUrl("", "h", "", ""), "ldap://h:389");
  EXPECT_EQ(VobLdapUtil::makeUrl("c:/d/x.ldif", "", "", "dc=Vela"), "file:///c:/d/x.ldif/dc=Vela");
  // The path's own leading slash follows the three of the scheme, which gives four.
  EXPECT_EQ(VobLdapUtil::makeUrl("/d/x.ldif", "", "", "dc=Vela"), "file:////d/x.ldif/dc=Vela");
  // A relative path is taken from the current folder.
  EXPECT_EQ(VobLdapUtil::makeUrl("d/x.ldif", "", "", "dc=Vela"),
            "file:///" + (std::filesystem::current_path() / "d/x.ldif").string() + "/dc=Vela");
  setenv("PYLDIR", "ldap://s:1389/dc=Old", 1);
  // Given arguments win over PYLDIR part by part: here the DN is replaced and the server kept, and
  // in the next check it is the other way round.
  EXPECT_EQ(VobLdapUtil::makeUrl("", "", "", "dc=Vela"), "ldap://s:1389/dc=Vela");
  EXPECT_EQ(VobLdapUtil::makeUrl("", "h", "2", ""), "ldap://h:2/dc=Old");
}

TEST_F(LdapUtil, SettingsDefault) {
  std::string out = "unchanged";
  // Failure leaves the output text untouched.
  EXPECT_FALSE(vobGetPYLDIR(out));
  EXPECT_EQ(out, "unchanged");
  // The temporary stream closes at the end of the statement, so the line is on disk before the
  // next call. The lookup must read the file again, as it was missing a moment ago.
  std::ofstream(conf_) << "PYLDIR=ldap://conf:389/o=a\n";
  EXPECT_TRUE(vobGetPYLDIR(out));
  EXPECT_EQ(out, "ldap://conf:389/o=a");
  setenv("PYLDIR", "ldap://env:389", 1);
  EXPECT_TRUE(vobGetPYLDIR(out));
  EXPECT_EQ(out, "ldap://env:389");
  EXPECT_FALSE(vobIsNT());
}

// An LDIF file's path is the user's, '=' in its folders' names and all:
// the context DN is what follows the file, there or not yet.
TEST_F(LdapUtil, AnLdifPathWithEqualsInItsFoldersKeepsThemAll) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vobldap-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs the string's own buffer.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern + "/o=files";
  std::filesystem::create_directory(folder);
  const std::string store = folder + "/s.ldif";
  std::ofstream(store) << "\n";
  const struct {
    std::string url;
    const char* contextDn;
  } cases[] = {
      {VobLdapUtil::makeUrl(store, "", "", "dc=Vela"), "dc=Vela"},
      {VobLdapUtil::makeUrl(store, "", "", ""), ""},
      {VobLdapUtil::makeUrl(folder + "/none.ldif", "", "", "dc=Vela"), "dc=Vela"},
      {VobLdapUtil::makeUrl(folder + "/none.ldif", "", "", ""), ""},
      {"FILE:///" + store + "/dc=Vela;x", "dc=Vela"},
  };
  for (const auto& c : cases) EXPECT_EQ(VobLdapUtil::extractContextDn(c.url), c.contextDn) << c.url;
  // Set after the table was built, since the entries with an empty DN would otherwise pick up
  // "dc=Old".
  setenv("PYLDIR", ("file:///" + store + "/dc=Old").c_str(), 1);
  EXPECT_EQ(VobLdapUtil::makeUrl("", "", "", "dc=Vela"), "file:///" + store + "/dc=Vela");
  EXPECT_EQ(VobLdapUtil::makeUrl(store, "", "", ""), "file:///" + store + "/dc=Old");
  setenv("PYLDIR", ("file:///" + store).c_str(), 1);
  EXPECT_EQ(VobLdapUtil::makeUrl("", "", "", "dc=Vela"), "file:///" + store + "/dc=Vela");
  std::filesystem::remove_all(pattern);
}

TEST_F(LdapUtil, ContextDnAndEscapes) {
  EXPECT_EQ(VobLdapUtil::extractContextDn("ldap://h:389"), "");
  // Of several URLs joined by semicolons, the DN is taken from the first and ends at the
  // semicolon.
  EXPECT_EQ(VobLdapUtil::extractContextDn("ldap://h:389/o=a,c=b;ldap://g:389/o=a"), "o=a,c=b");
  const VobUniString escaped = VobLdapUtil::dnEscape(VobUniString(u"a=b,c"));
  EXPECT_EQ(escaped.toUString(), u"a\\=b\\,c");
  EXPECT_EQ(VobLdapUtil::dnUnEscape(escaped).toUString(), u"a=b,c");
  // A lone backslash is not escaped, so escaping doesn't tell it from one that was added.
  EXPECT_EQ(VobLdapUtil::dnEscape(VobUniString(u"a\\b")).toUString(), u"a\\b");
  try {
    // The escape character at the end has nothing after it, which raises an internal error instead
    // of reading past the text.
    VobLdapUtil::dnUnEscape(VobUniString(u"ab\\"));
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
    EXPECT_STREQ(error.what(), "Internal error: ++pos < dn.length()");
  }
  EXPECT_EQ(VobLdapUtil::dnEscapeToNative(VobUniString(u"\u00e9+")), "\xC3\xA9\\+");
  EXPECT_EQ(VobLdapUtil::dnUnEscapeFromNative("a;b").toUString(), u"a\\;b");
}

}  // namespace
