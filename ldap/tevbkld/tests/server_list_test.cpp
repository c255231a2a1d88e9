/*
 * Checks that `nextServer` turns a ';' list into host and port pairs and that `upperCased` leaves
 * non-ASCII bytes alone. `walk` drives `nextServer` to the end of a list, and one parameterised
 * test compares the outcome for each `ListCase`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_list.h"

namespace tevbkld {
namespace {

// `nextServer` moves the cursor on by itself; its empty result ends the loop, so a list without
// LDAP URLs gives no servers.
std::vector<std::string> walk(std::string_view list) {
  std::vector<std::string> servers;
  size_t cursor = 0;
  while (auto server = nextServer(list, cursor))
    servers.push_back(server->host + ":" + std::to_string(server->port));
  return servers;
}

struct ListCase {
  const char* list;
  std::vector<std::string> servers;
};

class ServerListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ServerListTest, WalksTheLdapUrlsAndSkipsTheRest) {
  EXPECT_EQ(walk(GetParam().list), GetParam().servers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerListTest,
    testing::Values(ListCase{"LDAP://A;JUNK;LDAP://B:1389", {"A:389", "B:1389"}},
                    ListCase{"ldap://a;junk;LDAP://b:1389", {"a:389", "b:1389"}},
                    ListCase{"LDAP://", {"localhost:389"}}, ListCase{"ldap://h:0", {"h:389"}},
                    ListCase{"junk;more junk", {}}, ListCase{"", {}},
                    ListCase{";;ldap://x:1;;", {"x:1"}},
                    ListCase{"ldaps://secure:636;ldap://plain", {"secure:636", "plain:389"}},
                    ListCase{"ldap://[::1]:1389", {"::1:1389"}}));

TEST(UpperCased, ChangesAsciiLettersOnly) {
  EXPECT_EQ(upperCased("ldap://a;junk;LDAP://b:1389"), "LDAP://A;JUNK;LDAP://B:1389");
  // 0xC3 0xA9 is one UTF-8 letter: both bytes stay while the x after them becomes X.
  EXPECT_EQ(upperCased("\xc3\xa9x"), "\xc3\xa9X");
}

}  // namespace
}  // namespace tevbkld
