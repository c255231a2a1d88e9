// Directory items and agent over the real messaging core, on the sessions'
// configuration in an LDIF file and loaded into the test slapd.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pylo/pylo.h"
#include "session_environment.h"
#include "slapd_test/slapd_server.h"

namespace {

enum class Store { File, Slapd };

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The sessions' configuration under a root entry of its own in the slapd.
std::string configUnder(const std::string& rdn, const std::string& root) {
  std::ifstream in(PYLO_TEST_LDIF);
  std::stringstream text;
  text << in.rdbuf();
  std::string ldif = replaceAll(text.str(), "dn: o=demo\nobjectClass: organization\no: demo\n",
                                "dn: " + root + "\nobjectClass: domain\ndc: " + rdn + "\n");
  return replaceAll(ldif, "o=demo", root);
}

class Directory : public ::testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    root_ = "o=demo";
    if (GetParam() == Store::Slapd) {
      const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
      static int count = 0;
      const std::string rdn = "pylo" + std::to_string(::getpid()) + "n" + std::to_string(++count);
      root_ = "dc=" + rdn + "," + server.baseDn;
      ASSERT_EQ(slapd_test::ldapModify(server, configUnder(rdn, root_), true), 0);
      setenv("PYLDIR", (server.url + "/cn=context," + root_).c_str(), 1);
      access_ = VelaDirectoryAccess(server.rootDn.c_str(), server.rootPassword.c_str());
    }
    ASSERT_TRUE(client_.connect("OmClient", 0, VelaSecurityDef(), nullptr, VelaILSData(), access_))
        << textOf(client_.error());
  }

  std::string base() const { return "dc=Vela," + root_; }
  static std::string textOf(VelaError& error) {
    const char* text = error.errorText(Vela::Primary, Vela::Full);
    return text ? text : "(none)";
  }

  pylo_test::SessionEnvironment environment_;
  std::string root_;
  VelaDirectoryAccess access_;
  VelaClient client_;
};

TEST_P(Directory, AStoredItemIsFoundAgainWithItsValues) {
  const std::string dn = "cn=OmExtra,dc=Client," + base();
  VelaDirectoryAgent agent(client_, ("dc=Client," + base()).c_str(), "cn=OmExtra",
                           Vela::SearchSubtree, Vela::SearchFromOrigin);
  EXPECT_EQ(agent.matches(), 0);
  VelaDirectoryItem item(dn.c_str(), "Client");
  item.addAttribute("cn", "OmExtra");
  item.addAttribute("subnet", "OMNET@MQSeries");
  item.setItemMustNotExist(true);
  ASSERT_TRUE(agent.storeItem(item)) << textOf(client_.error());
  EXPECT_FALSE(client_.anyError());
  // Must not exist: the second store of the same entry is refused.
  EXPECT_FALSE(agent.storeItem(item));
  EXPECT_TRUE(client_.anyError());

  bool changed = false;
  ASSERT_EQ(agent.matches(changed), 1);
  std::unique_ptr<VelaDirectoryItem> found(agent.item(0));
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->dn(), nullptr);
  EXPECT_STRCASEEQ(found->dn(), dn.c_str());
  EXPECT_STREQ(found->attributeValue("subnet", 0), "OMNET@MQSeries");
  EXPECT_EQ(agent.item(1), nullptr);

  ASSERT_TRUE(agent.deleteItem(dn.c_str())) << textOf(client_.error());
  EXPECT_EQ(agent.matches(), 0);
  EXPECT_EQ(agent.item(0), nullptr);
}

class StoppingAgent : public VelaDirectoryAgent {
 public:
  using VelaDirectoryAgent::VelaDirectoryAgent;
  std::vector<std::string> seen;

 protected:
  bool action(VelaDirectoryItem* item) override {
    seen.push_back(item && item->dn() ? item->dn() : "(none)");
    return seen.size() < 2;
  }
};

TEST_P(Directory, ProcessAllStopsAtTheFirstRefusal) {
  const std::string origin = "dc=Vela," + root_;
  VelaDirectoryAgent all(client_, origin.c_str(), "objectclass=domain", Vela::SearchOneLevel,
                         Vela::SearchFromOrigin);
  const int domains = all.matches();
  ASSERT_GE(domains, 3) << textOf(client_.error());
  EXPECT_EQ(all.processAll(), domains);
  StoppingAgent stopping(client_, origin.c_str(), "objectclass=domain", Vela::SearchOneLevel,
                         Vela::SearchFromOrigin);
  EXPECT_EQ(stopping.processAll(), 1);
  ASSERT_EQ(stopping.seen.size(), 2u) << "no third item is fetched";
  EXPECT_NE(stopping.seen[0], stopping.seen[1]);
}

INSTANTIATE_TEST_SUITE_P(Stores, Directory, ::testing::Values(Store::File, Store::Slapd),
                         [](const auto& info) {
                           return std::string(info.param == Store::File ? "File" : "Slapd");
                         });

}  // namespace
