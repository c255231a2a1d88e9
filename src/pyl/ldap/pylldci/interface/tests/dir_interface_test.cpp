// The directory interface over an LDIF file: opening, settings, gateways
// and bridge routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "connection/tests/directory_files.h"
#include "entry_facade.h"
#include "entry_test_support.h"
#include "oslayer/clock.h"
#include "pyl/pyl_workflow.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/typed_entries/pyl_bridge.h"
#include "pylxtra/pyl_error_codes.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

constexpr uint32_t kMq = 1;

// A workflow with room for four routes.
struct Workflow {
  PYLWFLOW_5 flow{};
  PYLWROUTE_4 more[3]{};
};

class DirInterface : public testing::Test {
 protected:
  void SetUp() override {
    dropFileStore();
    ::unsetenv("PYLDIR");
    ::unsetenv("PYLBRITIME");
    writeFile(file(), kDirectoryLdif);
    dir.reset(open());
    ASSERT_TRUE(dir);
  }
  void TearDown() override {
    dir.reset();
    osl::setClockForTesting({});
    ::unsetenv("PYLBRITIME");
    dropFileStore();
  }
  std::string file() const { return folder.path("dir.ldif"); }
  std::string settings() const { return "file://" + file() + "/cn=ctx,o=example"; }
  pylDirInterfaceImpl* open() {
    return pylDirInterfaceImpl::makeInterface(ctl.get(), nullptr, settings().c_str());
  }
  // A bridge from subnet `from` to `to` (both MQSeries).
  void addBridge(const char* name, const char* from, const char* to, int32_t available = 1) {
    pylEntryFacade<pylBridgeImpl> bridge;
    bridge.setName(name);
    std::string subnet = std::string(from) + "@MQSeries";
    bridge.Value().setInputQ(pylRouteDef("q", "qm", subnet.c_str()));
    std::string target = std::string(to) + "@MQSeries";
    const char* targets[] = {target.c_str()};
    bridge.Value().setConnectedSubnets(1, targets);
    bridge.Value().setAvailable(available);
    bridge.Value().setInlineService("none");
    ASSERT_TRUE(dir->add(ctl.get(), bridge, nullptr)) << name;
  }
  bool getBridge(const char* from, const char* to, Workflow& workflow, uint32_t routes = 4) {
    workflow.flow.RouteCount = routes;
    uint32_t status = 99;
    return dir->getBridge(ctl.get(), from, kMq, to, kMq, workflow.flow, &status);
  }
  uint32_t lastError() const { return ctl.errors.empty() ? 0 : ctl.errors.back().returnCode; }

  TempFolder folder;
  RecordingControlBlock ctl;
  std::unique_ptr<pylDirInterfaceImpl> dir;
};

TEST_F(DirInterface, OpensTheFileOfItsSettings) {
  EXPECT_TRUE(dir->haveConnected());
  EXPECT_EQ(dir->getConnectionType(), 1);
  EXPECT_EQ(std::string(dir->getServer()), "FILE:///" + file());
  EXPECT_EQ(pylDirInterfaceImpl::objectCount(), 1u);
  EXPECT_STREQ(dir->constructDn(ctl.get(), "b1", pylETBridge, nullptr),
               "cn=b1,dc=Bridge,dc=Vela,o=example");
  EXPECT_EQ(dir->constructDn(ctl.get(), "x", static_cast<pylEntryType>(99), nullptr), nullptr);
}

TEST_F(DirInterface, UnrecognisedSettingsGiveNullWithError71) {
  struct Case {
    const char* settings;
    const char* pyldir;
    int32_t position;
    const char* text;
  };
  const Case cases[] = {{"ldap:/x", nullptr, 2, "the settings name no directory"},
                        {"", nullptr, 2, "the settings are empty"},
                        {nullptr, "bogus", 1, "PYLDIR names no directory"},
                        {nullptr, "", 1, "PYLDIR is empty"}};
  for (const Case& c : cases) {
    RecordingControlBlock block;
    if (c.pyldir) ::setenv("PYLDIR", c.pyldir, 1);
    EXPECT_EQ(pylDirInterfaceImpl::makeInterface(block.get(), nullptr, c.settings), nullptr);
    ::unsetenv("PYLDIR");
    ASSERT_EQ(block.errors.size(), 1u);
    EXPECT_EQ(block.errors[0].returnCode, PYLRC_INVALID_SERVERNAME);
    EXPECT_EQ(block.errors[0].position, c.position);
    EXPECT_EQ(block.errors[0].text, c.text);
  }
}

TEST_F(DirInterface, MissingFileGivesNull) {
  std::string missing = "file://" + folder.path("none.ldif");
  EXPECT_EQ(pylDirInterfaceImpl::makeInterface(ctl.get(), nullptr, missing.c_str()), nullptr);
  EXPECT_EQ(pylDirInterfaceImpl::objectCount(), 1u);
}

TEST_F(DirInterface, BridgeRefreshTimeComesFromPylbritimeInMinutes) {
  const std::pair<const char*, int32_t> cases[] = {{"20", 1200}, {"-5", 900}, {"x", 0}};
  dir.reset();
  for (const auto& [value, seconds] : cases) {
    ::setenv("PYLBRITIME", value, 1);
    std::unique_ptr<pylDirInterfaceImpl> opened(open());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getBRITime(), seconds) << value;
    EXPECT_FALSE(opened->setBRITime(5));
  }
  ::unsetenv("PYLBRITIME");
  dir.reset(open());
  EXPECT_TRUE(dir->setBRITime(5));
  EXPECT_EQ(dir->getBRITime(), 5);
}

TEST_F(DirInterface, ChecksArgumentsBeforeReadingTheDirectory) {
  pylEntryFacade<pylBridgeImpl> bridge;
  EXPECT_FALSE(dir->get(ctl.get(), "b1", pylETClient, &bridge, nullptr));
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].position, 3);
  EXPECT_EQ(ctl.errors[0].text, "type");
  EXPECT_EQ(dir->getEntries(ctl.get(), "o=example", pylSearchSubtree, nullptr), -2);
  EXPECT_EQ(ctl.errors.back().position, 2);
  EXPECT_EQ(ctl.errors.back().text, "filter");
  EXPECT_EQ(dir->getEntries(ctl.get(), nullptr, pylSearchSubtree, "cn=*"), -2);
  EXPECT_EQ(ctl.errors.back().text, "base");
  pylFreeFormImpl missing("cn=none,o=example", "top", false);
  EXPECT_EQ(dir->get(ctl.get(), missing), 0);
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDAP_SEARCH_FAILURE);
  EXPECT_EQ(ctl.errors.back().opType, 6u);
}

TEST_F(DirInterface, AnEntryThatDoesNotImportIsAnInvalidRecord) {
  pylBridgeImpl bridge;
  EXPECT_FALSE(dir->getI(ctl.get(), "b1", pylETBridge, &bridge));  // no queue, no inline service
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors.back().returnCode, PYLRC_LDAP_INVALID_RECORD);
  EXPECT_EQ(ctl.errors.back().errorType, 0x44u);
  EXPECT_EQ(ctl.errors.back().text, "b1");
}

TEST_F(DirInterface, AddGatewayWritesTheDomainAndItsThreeSubDomains) {
  ASSERT_TRUE(dir->addGateway(ctl.get(), "north"));
  std::string text = readFile(file());
  for (const char* dn :
       {"dn: dc=north,dc=qor,o=example", "dn: dc=GatewayConfiguration,dc=north,dc=qor,o=example",
        "dn: dc=ToMessagePartner,dc=north,dc=qor,o=example",
        "dn: dc=FromMessagePartner,dc=north,dc=qor,o=example"}) {
    EXPECT_NE(text.find(dn), std::string::npos) << dn;
  }
  EXPECT_TRUE(dir->removeGateway(ctl.get(), "north"));
  EXPECT_EQ(readFile(file()).find("dc=north"), std::string::npos);
}

TEST_F(DirInterface, OneBridgeGivesOneClientRouteOneWayOnly) {
  addBridge("bAB", "A", "B");
  Workflow workflow;
  ASSERT_TRUE(getBridge("A", "B", workflow));
  EXPECT_EQ(workflow.flow.RouteCount, 1u);
  const PYLWROUTE_4& route = workflow.flow.Routes[0];
  EXPECT_EQ(route.Type, 2);
  EXPECT_STREQ(route.TargetComponent, "$$Client");
  EXPECT_STREQ(route.TargetElement, "bAB");
  EXPECT_STREQ(route.TargetQueue, "q@qm@A@MQSeries");
  EXPECT_EQ(route.Flags, 0u);
  EXPECT_FALSE(getBridge("B", "A", workflow));
  EXPECT_EQ(lastError(), PYLRC_UNKNOWN_BRIDGE);
  EXPECT_FALSE(getBridge("A", "A", workflow));
  EXPECT_EQ(lastError(), PYLRC_UNKNOWN_BRIDGE);
}

TEST_F(DirInterface, TooFewRouteRecordsAndUnavailableBridges) {
  addBridge("bAB", "A", "B");
  addBridge("bBC", "B", "C");
  addBridge("bAD", "A", "D", 2);
  Workflow workflow;
  EXPECT_FALSE(getBridge("A", "C", workflow, 1));
  EXPECT_EQ(lastError(), PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(workflow.flow.RouteCount, 2u);
  ASSERT_TRUE(getBridge("A", "C", workflow));
  const PYLWROUTE_4* routes = workflow.flow.Routes;
  EXPECT_STREQ(routes[1].TargetElement, "bBC");
  EXPECT_FALSE(getBridge("A", "D", workflow));
  EXPECT_EQ(lastError(), PYLRC_BRIDGE_UNAVAILABLE);
}

TEST_F(DirInterface, PersistModeWithAnUnchangedCountRebuildsNothing) {
  osl::WallTime now{2000000, 0};
  osl::setClockForTesting([&] { return now; });
  addBridge("bAB", "A", "B");
  ASSERT_TRUE(dir->setBRITime(60));
  dir->persist(true);
  Workflow workflow;
  ASSERT_TRUE(getBridge("A", "B", workflow));
  now.seconds += 120;  // the first stale check takes the directory's count
  ASSERT_TRUE(getBridge("A", "B", workflow));
  addBridge("bBC", "B", "C");
  now.seconds += 120;
  EXPECT_FALSE(getBridge("A", "C", workflow));  // the file's count never changes
  EXPECT_EQ(dir->subnetMap().stamp().seconds, static_cast<uint32_t>(now.seconds));
  dir->persist(false);
  now.seconds += 120;
  EXPECT_TRUE(getBridge("A", "C", workflow));
}

TEST_F(DirInterface, RefreshCachesRebuildsTheMapAtOnce) {
  Workflow workflow;
  // The bare bridges of the file do not import: no map, and a false result.
  EXPECT_FALSE(dir->refreshCaches(ctl.get()));
  EXPECT_TRUE(dir->subnetMap().isEmpty());
  addBridge("bAB", "A", "B");
  EXPECT_TRUE(dir->refreshCaches(ctl.get()));
  EXPECT_TRUE(getBridge("A", "B", workflow));
}

}  // namespace
