// A server list whose first server goes away while requests are out and
// comes back later: every answer asked for is given or refused, at once.
#include <gtest/gtest.h>
#include <ldap.h>

#include <random>
#include <string>

#include "slapd_test/slapd_server.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"

namespace {

using slapd_test::SlapdServer;

std::string sharedPassword() {
  std::random_device random;
  return "pw-" + std::to_string(random()) + std::to_string(random());
}

class ServerListFailover : public ::testing::Test {
 protected:
  ServerListFailover() : password(sharedPassword()), a(password), b(password) {}
  void SetUp() override {
    const std::string list = "LDAP://127.0.0.1:" + std::to_string(a.port()) +
                             "/dc=test;LDAP://127.0.0.1:" + std::to_string(b.port()) + "/dc=test";
    DException* error = nullptr;
    connection.connect(list.c_str(), 0, a.settings().rootDn.c_str(), password.c_str(), &error);
    ASSERT_EQ(error, nullptr) << take(connection, error).text;
  }

  int32_t sendAdd(const char* cn) {
    DEntry* entry = connection.newDEntry((std::string("cn=") + cn + ",dc=test").c_str());
    entry->addAttribute(connection.newAttribute("objectClass", "person"));
    entry->addAttribute(connection.newAttribute("cn", cn));
    entry->addAttribute(connection.newAttribute("sn", "Lost"));
    DException* error = nullptr;
    const int32_t id = connection.add_asyn(entry, &error);
    connection.deleteObject(entry);
    EXPECT_EQ(error, nullptr) << take(connection, error).text;
    return id;
  }

  // The answer of id: a failure with an LDAP code, or 0 for a success.
  int32_t answerOf(int32_t id, int kind) {
    Results* answer = connection.getResult(id, 0);
    EXPECT_NE(answer, nullptr);
    if (answer == nullptr) return -1;
    DException* error = nullptr;
    if (kind == RES_ADD && answer->IsType(RES_ADD))
      answer->getAddResult(&error);
    else
      connection.deleteObject(answer->getSearchResult(&error));
    connection.deleteObject(answer);
    const Failure failure = take(connection, error);
    EXPECT_TRUE(failure.ldap != 0 || failure.code == 0) << failure.text;
    return failure.ldap;
  }

  std::string password;
  SlapdServer a;
  SlapdServer b;
  DConnection connection;
};

TEST_F(ServerListFailover, RequestsOutWhenTheServerWentAreAnsweredOrRefused) {
  const int32_t add = sendAdd("before-loss");
  DException* error = nullptr;
  const int32_t search =
      connection.search_asyn("dc=test", 1, "(objectclass=*)", nullptr, true, &error);
  ASSERT_GT(search, 0);
  a.stop();
  // A synchronous read moves the list to the second server.
  DEntry* root = connection.read("dc=test", &error);
  EXPECT_NE(root, nullptr) << take(connection, error).text;
  connection.deleteObject(root);
  EXPECT_EQ(connection.isHostChanged(), 1);
  EXPECT_NE(std::string(connection.getHost()).find(std::to_string(b.port())), std::string::npos)
      << connection.getHost();
  // Both requests went with the first server: their answers cannot come,
  // and the wait for them says so at once instead of running out.
  EXPECT_EQ(answerOf(add, RES_ADD), 0x51);
  EXPECT_EQ(answerOf(search, RES_SEARCH), 0x51);
  EXPECT_EQ(answerOf(search, RES_SEARCH), 0x5E) << "told once, then unknown";
  // The first server back: the list stays where it is, and new requests
  // are answered.
  a.start();
  const int32_t later = sendAdd("after-return");
  EXPECT_EQ(answerOf(later, RES_ADD), 0);
}

}  // namespace
