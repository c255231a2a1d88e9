// Opening handles: server lists, DNS, the server in use.
#include <cstring>

#include "handle_fixture.h"
#include "testing_hooks.h"
#include "tests/dns_answer_builder.h"

namespace tevbkld_test {
namespace {

using slapd_test::SlapdServer;

TEST(CextOpen, OpensTheFirstServerAndNamesIt) {
  SlapdServer server;
  Handle h = openBound("ldap://127.0.0.1:" + std::to_string(server.port()), server.settings(), 0);
  ASSERT_TRUE(h);
  EXPECT_EQ(take(ldap_cext_get_server(h.get())), serverUrl(server.settings()));
  EXPECT_EQ(searchChildren(h.get(), "dc=test", 0).code, 0);
  EXPECT_EQ(h->bind_method, LDAP_AUTH_SIMPLE);
  EXPECT_EQ(h->from_dns, 0);
}

TEST(CextOpen, ListIsUpperCasedAndLaterServersNeedFailover) {
  SlapdServer b;
  std::string list = "ldap://127.0.0.1:" + std::to_string(deadPort()) +
                     ";junk;LDAP://127.0.0.1:" + std::to_string(b.port());
  EXPECT_EQ(ldap_cext_open(list.c_str(), 0, 0), nullptr);
  Handle h(ldap_cext_open(list.c_str(), 0, LDAP_CEXT_FAILOVER));
  ASSERT_TRUE(h);
  EXPECT_EQ(take(ldap_cext_get_servers(h.get())),
            "LDAP://127.0.0.1:" + std::to_string(deadPort()) +
                ";JUNK;LDAP://127.0.0.1:" + std::to_string(b.port()));
  EXPECT_EQ(take(ldap_cext_get_server(h.get())), serverUrl(b.settings()));
}

TEST(CextOpen, NoUsableServerGivesNoHandle) {
  EXPECT_EQ(ldap_cext_open("junk;more junk", 0, LDAP_CEXT_FAILOVER), nullptr);
  EXPECT_EQ(ldap_cext_open("", 0, LDAP_CEXT_FAILOVER), nullptr);
}

TEST(CextOpen, SetServersKeepsTheTextAsGiven) {
  SlapdServer server;
  Handle h(ldap_cext_open(("ldap://127.0.0.1:" + std::to_string(server.port())).c_str(), 0, 0));
  ASSERT_TRUE(h);
  ldap_cext_set_servers(h.get(), "ldap://x");
  EXPECT_EQ(take(ldap_cext_get_servers(h.get())), "ldap://x");
  EXPECT_EQ(h->from_dns, 0);
  ldap_cext_set_servers(h.get(), nullptr);
  EXPECT_EQ(ldap_cext_get_servers(h.get()), nullptr);
}

TEST(CextOpen, NullHandles) {
  EXPECT_EQ(ldap_cext_unbind(nullptr), 80);
  EXPECT_EQ(ldap_cext_get_server(nullptr), nullptr);
  EXPECT_EQ(ldap_cext_get_servers(nullptr), nullptr);
  EXPECT_EQ(ldap_cext_search_s(nullptr, "", 0, "(a=*)", nullptr, 0, nullptr, 0), 0x59);
  EXPECT_EQ(ldap_cext_is_changed(nullptr), 0x59);
}

// DNS answers of the tests: name -> TXT text, or no answer record.
std::string dnsText;
std::string dnsAskedName;
bool dnsHasAnswer = true;

int fakeResolver(const char* name, unsigned char* answer, int size) {
  dnsAskedName = name;
  auto reply =
      tevbkld::testing_dns::txtAnswer(name, {dnsText}, {1, uint16_t(dnsHasAnswer ? 1 : 0)});
  if (reply.size() > static_cast<size_t>(size)) return -1;
  std::memcpy(answer, reply.data(), reply.size());
  return static_cast<int>(reply.size());
}

class CextDns : public testing::Test {
 protected:
  void SetUp() override {
    dnsHasAnswer = true;
    cext_set_txt_resolver_for_testing(fakeResolver);
  }
  void TearDown() override {
    cext_set_txt_resolver_for_testing(nullptr);
    setDNSName(nullptr);
  }
};

TEST_F(CextDns, OpenWithoutListTakesTheTxtRecordOfTheDefaultName) {
  SlapdServer server;
  dnsText = "ldap://127.0.0.1:" + std::to_string(server.port()) + ";ldap://s2";
  Handle h(ldap_cext_open(nullptr, 0, 0));
  ASSERT_TRUE(h);
  char name[100];
  ASSERT_EQ(getDNSName(name, sizeof name), 0);
  EXPECT_EQ(dnsAskedName, name);
  EXPECT_EQ(h->from_dns, 1);
  EXPECT_EQ(take(ldap_cext_get_servers(h.get())),
            "LDAP://127.0.0.1:" + std::to_string(server.port()) + ";LDAP://S2");
}

TEST_F(CextDns, ServerListEntryCopiesOrGivesTheSize) {
  dnsText = "ldap://s1:389;ldap://s2";
  const std::string expected = "LDAP://S1:389;LDAP://S2";
  char buffer[64];
  EXPECT_EQ(getDNSServerListEntry(buffer, static_cast<int>(expected.size())),
            static_cast<int>(expected.size()) + 1);
  EXPECT_EQ(getDNSServerListEntry(buffer, static_cast<int>(expected.size()) + 1), 0);
  EXPECT_EQ(buffer, expected);
  dnsHasAnswer = false;
  EXPECT_EQ(getDNSServerListEntry(buffer, sizeof buffer), -1);
  EXPECT_EQ(ldap_cext_open(nullptr, 0, LDAP_CEXT_FAILOVER), nullptr);
}

TEST_F(CextDns, NameIsForgottenByAnyUnbind) {
  char dflt[100];
  ASSERT_EQ(getDNSName(dflt, sizeof dflt), 0);
  setDNSName("servers.example");
  char name[16];
  EXPECT_EQ(getDNSName(name, 15), 16);  // exactly as long as the name
  EXPECT_EQ(getDNSName(name, 16), 0);
  EXPECT_STREQ(name, "servers.example");
  dnsText = "junk";
  EXPECT_EQ(getDNSServerListEntry(name, sizeof name), 0);
  EXPECT_EQ(dnsAskedName, "servers.example");

  SlapdServer server;
  ldap_cext_unbind(
      ldap_cext_open(("ldap://127.0.0.1:" + std::to_string(server.port())).c_str(), 0, 0));
  char after[100];
  ASSERT_EQ(getDNSName(after, sizeof after), 0);
  EXPECT_STREQ(after, dflt);
}

}  // namespace
}  // namespace tevbkld_test
