// LDIF attribute lines and Base64 values.
#include "ldapcore/ldif_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

ldapcore::LdifLineStatus parse(std::string text, ldapcore::LdifAttributeLine& line) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return ldapcore::parseLdifLine(buffer.data(), line);
}

TEST(LdifLine, ReadsPlainAndBase64Values) {
  ldapcore::LdifAttributeLine line;
  ASSERT_EQ(parse("cn: John Smith", line), ldapcore::LdifLineStatus::kValue);
  EXPECT_EQ(line.name, "cn");
  EXPECT_EQ(line.value, "John Smith");
  ASSERT_EQ(parse("description:: IGxlYWRpbmcgYmxhbms=", line), ldapcore::LdifLineStatus::kValue);
  EXPECT_EQ(line.name, "description");
  EXPECT_EQ(line.value, " leading blank");
}

// "definition:: " is the legal empty Base64 value, not the text "::".
TEST(LdifLine, AnEmptyBase64ValueIsTheEmptyValue) {
  ldapcore::LdifAttributeLine line{"x", "x"};
  ASSERT_EQ(parse("definition:: ", line), ldapcore::LdifLineStatus::kValue);
  EXPECT_EQ(line.name, "definition");
  EXPECT_EQ(line.value, "");
  ASSERT_EQ(parse("definition::", line), ldapcore::LdifLineStatus::kValue);
  EXPECT_EQ(line.value, "");
  std::string bytes = "stale";
  EXPECT_TRUE(ldapcore::decodeLdifBase64(" ", bytes));
  EXPECT_EQ(bytes, "");
}

TEST(LdifLine, RefusesUrlValuesBadBase64AndLinesWithoutName) {
  ldapcore::LdifAttributeLine line;
  EXPECT_EQ(parse("jpegPhoto:< file:///etc/passwd", line), ldapcore::LdifLineStatus::kUrlValue);
  EXPECT_EQ(parse("userPassword:: c2VjcmV0!", line), ldapcore::LdifLineStatus::kBadBase64);
  EXPECT_EQ(parse("no colon here", line), ldapcore::LdifLineStatus::kMalformed);
  EXPECT_EQ(parse(": value without name", line), ldapcore::LdifLineStatus::kMalformed);
  std::string bytes;
  EXPECT_FALSE(ldapcore::decodeLdifBase64("not base64!", bytes));
  EXPECT_TRUE(ldapcore::decodeLdifBase64("YWJj", bytes));
  EXPECT_EQ(bytes, "abc");
}

TEST(LdifLine, NamesALineWithoutItsValue) {
  EXPECT_EQ(ldapcore::ldifLineName("userPassword :: c2VjcmV0"), "userPassword");
  EXPECT_EQ(ldapcore::ldifLineName("no colon"), "");
}

}  // namespace
