/*
 * Runs the settings parser over a table of texts and compares the connection type and the three
 * optional fields with what each text should yield. Separate tests cover refused input, fields
 * left from an earlier parse, and the PYLDIR environment variable. The last test runs the word
 * search and the plain pattern search on the same inputs to show where they differ.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pylldci/settings/pyl_dir_settings.h"

using namespace pylldci;

namespace {

// A null expectation means that the field must stay unset, not that it is empty.
struct SettingsCase {
  const char* text;
  DirConnectionType type;
  const char* ldapUrl;
  const char* dnsName;
  const char* filePath;
};

const char* orNone(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

void expectText(const char* expected, const std::optional<std::string>& actual, const char* text) {
  if (!expected) {
    EXPECT_FALSE(actual) << text << " gave " << orNone(actual);
  } else {
    // The assertion leaves only this function, so the missing value is not dereferenced and the
    // caller still checks the remaining fields and cases.
    ASSERT_TRUE(actual) << text;
    EXPECT_EQ(*actual, expected) << text;
  }
}

// The cases pin down where a value ends: a semicolon ends a file path but stays inside an LDAP
// URL, which can list several servers. A slash does not end a path, so "/dc=Vela,o=root" remains
// part of it. Scheme names match in either case, and "ldap:/x" with one slash is unknown.
const SettingsCase kCases[] = {
    {"file:///etc/vela/conf.ldif", kConnectFile, nullptr, nullptr, "/etc/vela/conf.ldif"},
    {"FILE:///d:/x.ldif;rest", kConnectFile, nullptr, nullptr, "d:/x.ldif"},
    {"\"file:///etc/x.ldif\"", kConnectFile, nullptr, nullptr, "/etc/x.ldif"},
    {"file:///var/dir/conf.ldif/dc=Vela,o=root", kConnectFile, nullptr, nullptr,
     "/var/dir/conf.ldif/dc=Vela,o=root"},
    {"dns", kConnectLdap, nullptr, nullptr, nullptr},
    {"dns:", kConnectLdap, nullptr, nullptr, nullptr},
    {"dnsname", kConnectLdap, nullptr, nullptr, nullptr},
    {"dns x", kConnectLdap, nullptr, "x", nullptr},
    {"dns:x", kConnectLdap, nullptr, "x", nullptr},
    {"DNS : x", kConnectLdap, nullptr, "x", nullptr},
    {"\"dns: ldap.example/o=root\"", kConnectLdap, nullptr, "ldap.example/o=root", nullptr},
    {"ldap://h1:389/o=a;ldap://h2 file:///var/b.ldif", kConnectLdap, "ldap://h1:389/o=a;ldap://h2",
     nullptr, "/var/b.ldif"},
    {"LDAP://h:389/o=a file:///c:/b.ldif;x", kConnectLdap, "LDAP://h:389/o=a", nullptr,
     "c:/b.ldif"},
    {"ldap://h:389/o=a and more", kConnectLdap, "ldap://h:389/o=a", nullptr, nullptr},
    {"\"ldap://h:389/o=a\"", kConnectLdap, "ldap://h:389/o=a", nullptr, nullptr},
    {"ldap:/x", kConnectUnknown, nullptr, nullptr, nullptr},
    {"", kConnectUnknown, nullptr, nullptr, nullptr},
    {"\"", kConnectUnknown, nullptr, nullptr, nullptr},
    {"/etc/x.ldif", kConnectUnknown, nullptr, nullptr, nullptr},
};

TEST(DirSettings, ParsesEachForm) {
  for (const SettingsCase& c : kCases) {
    // A fresh object for each case is needed because the parser leaves fields it does not set
    // alone.
    DirSettings settings;
    EXPECT_EQ(parseDirSettings(c.text, settings), c.type) << c.text;
    expectText(c.ldapUrl, settings.ldapUrl, c.text);
    expectText(c.dnsName, settings.dnsName, c.text);
    expectText(c.filePath, settings.filePath, c.text);
  }
}

TEST(DirSettings, NoTextAndOverlongTextAreRefused) {
  DirSettings settings;
  EXPECT_EQ(parseDirSettings(nullptr, settings), kConnectUnknown);
  // The prefix makes this a valid file form, so its length, eight over the limit, is the only
  // reason for refusal.
  std::string overlong = "file:///" + std::string(kMaxSettingsLength, 'a');
  EXPECT_EQ(parseDirSettings(overlong.c_str(), settings), kConnectUnknown);
  EXPECT_FALSE(settings.filePath);
}

TEST(DirSettings, DnsFormClearsAnEarlierLdapUrlAndKeepsOtherFields) {
  DirSettings settings;
  settings.ldapUrl = "ldap://old";
  settings.filePath = "/kept";
  EXPECT_EQ(parseDirSettings("dns", settings), kConnectLdap);
  EXPECT_FALSE(settings.ldapUrl);
  EXPECT_EQ(*settings.filePath, "/kept");
}

// The variable belongs to the whole process and is removed at the end so that later tests do not
// see it. The second value shows that bad text is reported as unknown and does not fall back to
// the default.
TEST(DirSettings, ReadsPyldirFromTheEnvironment) {
  ::setenv("PYLDIR", "file:///tmp/env.ldif", 1);
  DirSettings settings;
  EXPECT_EQ(readDirSettings(settings), kConnectFile);
  EXPECT_EQ(*settings.filePath, "/tmp/env.ldif");
  ::setenv("PYLDIR", "ldap:/x", 1);
  EXPECT_EQ(readDirSettings(settings), kConnectUnknown);
  ::unsetenv("PYLDIR");
}

struct SearchCase {
  const char* text;
  const char* word;
  int wordAt;     // -1: not found
  int patternAt;  // strstrncase
};

TEST(TextSearch, FindsWordsAndPatternsWithoutCase) {
  // In "dname" the pattern is found at 0, but the "a" after it means there is no word. In "xdn dn"
  // the pattern is at 1 and the word at 4. Punctuation bounds a word, as in "a,DN=b".
  const SearchCase cases[] = {
      {"x dn y", "dn", 2, 2}, {"dname", "dn", -1, 0}, {"a,DN=b", "dn", 2, 2},
      {"xdn dn", "DN", 4, 1}, {"dn", "dn", 0, 0},     {"abc", "d", -1, -1},
  };
  for (const SearchCase& c : cases) {
    const char* word = wordInText(c.text, c.word);
    EXPECT_EQ(word ? word - c.text : -1, c.wordAt) << c.text << " / " << c.word;
    const char* pattern = strstrncase(c.text, c.word);
    EXPECT_EQ(pattern ? pattern - c.text : -1, c.patternAt) << c.text << " / " << c.word;
  }
  EXPECT_EQ(wordInText(nullptr, "dn"), nullptr);
  EXPECT_EQ(strstrncase("abc", nullptr), nullptr);
  EXPECT_TRUE(strCompare("Bridge", "BRIDGE"));
  EXPECT_FALSE(strCompare("Bridge", "Bridges"));
}

}  // namespace
