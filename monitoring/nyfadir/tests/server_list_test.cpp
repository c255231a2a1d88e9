/*
 * Checks how a list of LDAP URLs is reduced to the ports of servers on this node, which addresses
 * count as this node's, and where PYLDIR is read from. The list tests pass in their own host
 * check, so their results depend on the text alone. The last test changes the process environment
 * and writes a settings file, and removes both again at its end.
 */
#include "monitors/server_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "monitors/hoz_directory.h"

namespace nyf {
namespace {

bool onMyhost(const std::string& host) { return host == "myhost"; }

TEST(ServerList, TakesTheLdapEntriesOfThisNode) {
  // Commas separate entries only in a list without a semicolon: "1,2;3" gives 1 and 3, because the
  // text after the first port is ignored. A missing or unusable port, such as 99999 or x, becomes
  // 389, and equal ports are not merged.
  struct Case {
    const char* list;
    std::vector<int32_t> ports;
  } const cases[] = {
      {"LDAP://MYHOST:1389;ldap://otherhost:389", {1389}},
      {"ldap://otherhost:389;ldap://myhost", {389}},
      {"ldap://myhost:389/o=x", {389}},
      {"file:///;ldap://myhost:2000", {2000}},
      {"file:///etc/ldap", {}},
      {"ldap://myhost:1,ldap://myhost:2,ldap://otherhost:3", {1, 2}},
      {"ldap://myhost:1,ldap://myhost:2;ldap://myhost:3", {1, 3}},
      {"ldap://myhost:389;ldap://myhost:1389", {389, 1389}},
      {"ldap://myhost:;ldap://myhost:99999;ldap://myhost:x", {389, 389, 389}},
      {"", {}},
      {";;;ldap://", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalServerPorts(c.list, onMyhost), c.ports) << c.list;
}

TEST(ServerList, BoundsTheNumberOfServers) {
  std::string list;
  // Every port is different, so the size can only come from the limit.
  for (size_t i = 0; i < kMaxServers + 5; ++i)
    list += "ldap://myhost:" + std::to_string(i + 1) + ";";
  EXPECT_EQ(LocalServerPorts(list, onMyhost).size(), kMaxServers);
}

TEST(ServerList, MatchesOnlyAddressesOfThisNodesInterfaces) {
  EXPECT_TRUE(IsLocalInterface("127.0.0.1"));
  EXPECT_FALSE(IsLocalInterface("192.0.2.77"));  // documentation range
  EXPECT_FALSE(IsLocalInterface("no-such-host.invalid"));
}

// The agent reads PYLDIR as the directory interface does: a service
// manager starts it with its home alone, the setting in the settings file.
TEST(ServerList, PyldirIsTheEnvironmentsElseTheSettingsFiles) {
  struct Case {
    std::optional<std::string> environment;
    std::optional<std::string> file;
    std::string read;
  } const cases[] = {
      {std::nullopt, "ldap://myhost:1389", "ldap://myhost:1389"},
      {"ldap://myhost:2000", "ldap://myhost:1389", "ldap://myhost:2000"},
      {"", "ldap://myhost:1389", ""},  // empty: the DNS list's turn
      {std::nullopt, std::nullopt, ""},
  };
  const std::string settings = testing::TempDir() + "nyf_settings_" + std::to_string(getpid());
  setenv("ORVANE_QUVO_SETTINGS", settings.c_str(), 1);
  for (const Case& c : cases) {
    std::ofstream(settings, std::ios::trunc) << (c.file ? "PYLDIR=" + *c.file + "\n" : "");
    // An empty variable is not the same as an unset one: empty still wins over the file, and only
    // an unset one lets the file's line through.
    if (c.environment)
      setenv("PYLDIR", c.environment->c_str(), 1);
    else
      unsetenv("PYLDIR");
    EXPECT_EQ(DefaultServerSources().pyldir(), c.read)
        << c.environment.value_or("unset") << " / " << c.file.value_or("none");
  }
  unsetenv("PYLDIR");
  unsetenv("ORVANE_QUVO_SETTINGS");
  std::remove(settings.c_str());
}

}  // namespace
}  // namespace nyf
