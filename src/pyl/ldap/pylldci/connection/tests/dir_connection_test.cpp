// The connection base: its defaults and the DNs it builds, over a file
// directory whose bases exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "directory_files.h"
#include "entry_test_support.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

// A back end that supplies nothing but the required operations.
class BareConnection : public pylDirConnection {
 public:
  int exists(PYLXCTL*, const pylFreeFormImpl&) override { return 0; }
  int add(PYLXCTL*, const pylFreeFormImpl&) override { return 0; }
  int remove(PYLXCTL*, const pylFreeFormImpl&) override { return 0; }
  int modify(PYLXCTL*, const pylFreeFormImpl&) override { return 0; }
  int move(PYLXCTL*, const char*, const char*) override { return -1; }
  // Records the base so a test can see what getEntriesFromBase handed on. base must not be null
  // here, because a std::string cannot be assigned from a null pointer.
  int getEntries(PYLXCTL*, const char* base, pylSearchType, const char*) override {
    lastBase = base;
    return 0;
  }
  int list(PYLXCTL*, const char*, const char*, char**&) override { return 0; }
  int getDNList(PYLXCTL*, const char*, const char*, char**&) override { return 0; }
  bool makeConnection(PYLXCTL*) override { return false; }
  const char* getBaseDn(PYLXCTL*) override { return "o=example"; }
  // Returns the member rather than a literal, so a test can change the product base on a live
  // connection.
  const char* getVelaBaseDn(PYLXCTL*) override { return productBase; }
  const char* getVrkBaseDn(PYLXCTL*, const char*) override { return ""; }
  using pylDirConnection::exists;
  using pylDirConnection::list;
  using pylDirConnection::remove;
  std::string lastBase;
  const char* productBase = "dc=Vela,o=example";
};

// Takes over the string nameToDn returns and frees it after copying. A null result becomes
// "(null)", so it cannot be mistaken for the empty DN that several cases expect.
std::string dnOf(pylDirConnection& connection, PYLXCTL* ctl, const char* name, int type,
                 const char* gateway) {
  // The cast lets the table use plain numbers, among them 0 and 21, for which an empty DN is
  // expected.
  char* dn = connection.nameToDn(ctl, name, static_cast<pylEntryType>(type), gateway);
  std::string copy = dn ? dn : "(null)";
  std::free(dn);
  return copy;
}

TEST(DirConnectionBase, Defaults) {
  BareConnection connection;
  EXPECT_FALSE(connection.exists(nullptr, "a", pylETBridge, nullptr));
  EXPECT_FALSE(connection.remove(nullptr, "cn=a"));
  EXPECT_EQ(connection.list(nullptr, pylETBridge, nullptr, nullptr), 0);
  EXPECT_EQ(connection.getModCount(nullptr), 0);
  EXPECT_EQ(connection.getLdap(), nullptr);
  // persist and setCSize report success although the base keeps nothing: after setCSize(5),
  // getCSize still gives 0.
  EXPECT_TRUE(connection.persist(true));
  EXPECT_TRUE(connection.setCSize(5));
  EXPECT_EQ(connection.getCSize(), 0);
  EXPECT_EQ(connection.getServer(), nullptr);
  EXPECT_EQ(connection.CountEntries(nullptr), 0);
  const char* ns = connection.getContextNamespace(nullptr);
  EXPECT_STREQ(ns, "");
  // Compares the addresses, not the text: a second call must return the very same empty string.
  EXPECT_EQ(connection.getContextNamespace(nullptr), ns);
}

TEST(DirConnectionBase, SearchesBelowTheProductBase) {
  BareConnection connection;
  // A relative base is put in front of the product base with a comma; the null base below gives
  // the product base alone, without a leading comma.
  connection.getEntriesFromBase(nullptr, "dc=Bridge", pylSearchOneLevel, "objectclass=*");
  EXPECT_EQ(connection.lastBase, "dc=Bridge,dc=Vela,o=example");
  connection.getEntriesFromBase(nullptr, nullptr, pylSearchOneLevel, "objectclass=*");
  EXPECT_EQ(connection.lastBase, "dc=Vela,o=example");
  // With no product base, type 1 has nothing to stand under and gives an empty DN. Type 18 still
  // gives cn=ldap1, since its DN never includes a base.
  connection.productBase = "";
  EXPECT_EQ(dnOf(connection, nullptr, "Svc1", 1, nullptr), "");
  EXPECT_EQ(dnOf(connection, nullptr, "ldap1", 18, nullptr), "cn=ldap1");
}

struct DnCase {
  int type;
  const char* name;
  const char* gateway;
  const char* dn;
};

// Type 15 depends on the directory's content: gateway east exists and gives a full DN, north does
// not and gives an empty one. Without a name, types 2 and 19 give their container, while type 18
// gives nothing. In the last row the comma and the plus sign are escaped, so they stay part of the
// cn value.
const DnCase kDns[] = {
    {1, "Svc1", nullptr, "cn=Svc1,dc=BusinessService,dc=Vela,o=example"},
    {2, nullptr, nullptr, "dc=BusinessComponent,dc=Vela,o=example"},
    {15, "GW", "east", "cn=GW,dc=GatewayConfiguration,dc=east,dc=qor,o=example"},
    {16, "MP", nullptr, "cn=MP,dc=ToMessagePartner,dc=qor,o=example"},
    {19, "east", nullptr, "dc=east,dc=qor,o=example"},
    {19, nullptr, nullptr, "dc=qor,o=example"},
    {18, "ldap1", nullptr, "cn=ldap1"},
    {18, nullptr, nullptr, ""},
    {20, "node1", nullptr, "cn=node1,dc=Node,dc=Vela,o=example"},
    {0, "x", nullptr, ""},
    {21, "x", "east", ""},
    {15, "GW", "north", ""},
    {4, "a,b+c", nullptr, "cn=a\\,b\\+c,dc=Bridge,dc=Vela,o=example"},
};

TEST(DirConnectionNames, TheDnOfEveryType) {
  TempFolder folder;
  // The file store belongs to the whole process, so it is dropped before and after, and neither
  // this test nor the next sees foreign entries.
  dropFileStore();
  writeFile(folder.path("dir.ldif"), kDirectoryLdif);
  pylFileConnection connection(nullptr, (folder.path("dir.ldif") + "/cn=ctx,o=example").c_str());
  for (const DnCase& c : kDns)
    EXPECT_EQ(dnOf(connection, nullptr, c.name, c.type, c.gateway), c.dn)
        << c.type << " " << (c.name ? c.name : "-");
  dropFileStore();
}

}  // namespace
