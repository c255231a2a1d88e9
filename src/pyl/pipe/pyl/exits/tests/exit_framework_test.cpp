// Exits loaded through the real loader: the test libraries of tests/exits.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/exit_guard.h"
#include "core/tests/test_support.h"
#include "exits/core_service_table.h"
#include "exits/exits.h"
#include "oslayer/shared_library.h"
#include "oslayer/testing_hooks.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/exit_log.h"

namespace pyl::test {
namespace {

class ExitFrameworkTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
  }
  void TearDown() override {
    pylExitTerminate(handle_, 0);
    endConnection(handle_);
    unsetenv("PYLDIREXITS");
  }
  PylConnectionExits& exits() { return *connectionExits(handle_); }
  const std::string errorText() {
    const PYLSUBERRINFO_1& main = pylContextAccess()->errorInfo.Main;
    return main.Data ? std::string(main.Data, main.DataLen) : "";
  }
  static test_exits::ExitLog& logOf(const PylExitNode* node) {
    return *reinterpret_cast<test_exits::ExitLog*>(node->ctl.HandleContext);
  }
  int32_t initialise(PylExitNames names, uint32_t type = PYL_ELEMENT_SERVER) {
    return pylExitInitialize(handle_, nullptr, names, type);
  }
  HPYL handle_ = 0;
};

TEST_F(ExitFrameworkTest, ChainsAndInitialisesTheElementExits) {
  ASSERT_EQ(initialise({"pyltestsvc", "pyltestweb", "pyltestsm"}), 1);
  const PylExitNode* service = exits().chains[PYLXTYPE_SERVICE].head;
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->state & PYLXNODE_INITIALISED);
  EXPECT_EQ(logOf(service).lastInitVersion, 4u);
  EXPECT_NE(exits().chains[PYLXTYPE_WEB].head, nullptr);
  EXPECT_TRUE(exits().flags & PYLXFLAG_SYSMGMT_METHOD1);
  EXPECT_EQ(logOf(exits().chains[PYLXTYPE_SYSMGMT].head).lastInitVersion, 5u);
  EXPECT_EQ(exits().details.Marker, PYLINITDTL_MARKER);
}

TEST_F(ExitFrameworkTest, MissingRoutingExitIsNotAnError) {
  ASSERT_EQ(initialise({"pyltestsvc"}), 1);
  EXPECT_EQ(mainError().returnCode, 0u);
}

// The routing exit the core adds itself may be absent, but one that is
// installed and does not load stops the element as any exit would.
TEST_F(ExitFrameworkTest, RoutingExitThatIsThereButDoesNotLoadIsAnError) {
  const std::string real = osl::findLibraryFile(PYL_ROUTING_EXIT);
  if (void* loaded = real.empty() ? nullptr : dlopen(real.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(loaded);
    GTEST_SKIP() << "the routing exit is already loaded in this process";
  }
  char folder[] = "/tmp/pyl_routing_exit.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string saved = getenv("ORVANE_QUVO_LIBPATH") ? getenv("ORVANE_QUVO_LIBPATH") : "";
  osl::searchProjectLibraryFolderForTesting(false);
  setenv("ORVANE_QUVO_LIBPATH", (saved + ":" + folder).c_str(), 1);
  EXPECT_TRUE(pylRoutingExitAbsent(PYL_ROUTING_EXIT));
  EXPECT_EQ(initialise({"pyltestsvc"}), 1);
  pylExitTerminate(handle_, 0);
  std::ofstream(std::string(folder) + "/libzemilsrt.so") << "not a library";
  EXPECT_FALSE(pylRoutingExitAbsent(PYL_ROUTING_EXIT));
  EXPECT_FALSE(pylRoutingExitAbsent("pylnosuchexit"));  // only the routing exit may be absent
  EXPECT_EQ(initialise({"pyltestsvc"}), 0);
  EXPECT_RECORDED(PYLRC_EXIT_FAILURE, 1);
  EXPECT_EQ(errorText(), PYL_ROUTING_EXIT);
  setenv("ORVANE_QUVO_LIBPATH", saved.c_str(), 1);
  osl::searchProjectLibraryFolderForTesting(true);
  std::filesystem::remove_all(folder);
}

TEST_F(ExitFrameworkTest, ClientRoutingExitNamedGetsNothingAppended) {
  PylExitNames names{"pyltestsvc", "ZEMILSC"};
  EXPECT_EQ(pylExitInitialize(handle_, nullptr, names, PYL_ELEMENT_CLIENT), 0);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_RECORDED(PYLRC_EXIT_FAILURE, 1);
  EXPECT_EQ(errorText(), "ZEMILSC");
}

TEST_F(ExitFrameworkTest, RoutingExitAppendedUnlessBridgeOrServiceProvider) {
  PylExitNames names{"pyltestsvc"};
  EXPECT_EQ(pylExitInitialize(handle_, nullptr, names, PYL_ELEMENT_SERVER), 1);
  EXPECT_EQ(names.back(), "zemilsrt");
  pylExitTerminate(handle_, 0);
  PylExitNames bridge{"pyltestsvc"};
  EXPECT_EQ(pylExitInitialize(handle_, nullptr, bridge, PYL_ELEMENT_BRIDGE), 1);
  EXPECT_EQ(bridge.size(), 1u);
}

TEST_F(ExitFrameworkTest, TransportFamilyNameLoadsItsLevel5Library) {
  PylExitNames names{"pylmqs"};
  std::vector<PylExitInstance*> instances;
  EXPECT_EQ(pylExitBuildList(handle_, names, 0, instances), 1);
  EXPECT_EQ(names[0], "pylmqs5");
  EXPECT_EQ(instances.size(), 1u);
  pyl::releaseIdleInstances(handle_);
  instances.clear();
  // Only the lower-case family name is completed.
  PylExitNames upper{"PYLMQS"};
  EXPECT_EQ(pylExitBuildList(handle_, upper, 0, instances), 0);
  EXPECT_EQ(upper[0], "PYLMQS");
}

TEST_F(ExitFrameworkTest, DirectoryListSkipsNamesThatFail) {
  setenv("PYLDIREXITS", "pylnosuchexit:pyltestdir", 1);
  ASSERT_EQ(pylExitDirInitialize(handle_, nullptr, PYL_ELEMENT_SERVER), 1);
  EXPECT_EQ(mainError().returnCode, 0u);
  ASSERT_NE(exits().chains[PYLXTYPE_ROUTER].head, nullptr);
  EXPECT_EQ(logOf(exits().chains[PYLXTYPE_ROUTER].head).lastInitVersion, 5u);
}

TEST_F(ExitFrameworkTest, DirectoryListWhereNothingLoadsKeepsTheLastError) {
  setenv("PYLDIREXITS", "pylnosuchexit:pylnorthisone", 1);
  EXPECT_EQ(pylExitDirInitialize(handle_, nullptr, PYL_ELEMENT_SERVER), 0);
  EXPECT_RECORDED(PYLRC_EXIT_FAILURE, 1);
  EXPECT_EQ(errorText(), "pylnorthisone");
}

TEST_F(ExitFrameworkTest, NamesWithAPathAreRefused) {
  setenv("PYLDIREXITS", "../lib/pyltestdir", 1);
  EXPECT_EQ(pylExitDirInitialize(handle_, nullptr, PYL_ELEMENT_SERVER), 0);
  EXPECT_RECORDED(PYLRC_EXIT_FAILURE, 1);
  EXPECT_EQ(exits().chains[PYLXTYPE_ROUTER].head, nullptr);
}

struct RefusedCase {
  const char* name;
  PylExitNames names;
  uint32_t returnCode;
  int32_t position;
  std::string text;
};

class RefusedExitTest : public ExitFrameworkTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedExitTest, IsRefusedWithItsText) {
  const RefusedCase& c = GetParam();
  EXPECT_EQ(initialise(c.names), 0);
  EXPECT_RECORDED(c.returnCode, c.position);
  EXPECT_EQ(errorText(), c.text);
  for (const PylExitChain& chain : exits().chains) EXPECT_EQ(chain.head, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedExitTest,
    ::testing::Values(RefusedCase{"duplicate",
                                  {"pyltestsvc", "pyltestsvcdup"},
                                  PYLRC_CONFIG_ERROR,
                                  3,
                                  "Duplicate ILS [pyltestsvc]"},
                      RefusedCase{"incompatible_transport",
                                  {"pyltestxport5", "pyltestxdata6"},
                                  PYLRC_CONFIG_ERROR,
                                  12,
                                  "Incompatible transport and transport d/s ILSs"},
                      RefusedCase{"directory_in_element_list",
                                  {"pyltestdir"},
                                  PYLRC_CONFIG_ERROR,
                                  10,
                                  "Unable to add ILS [pyltestdir] to exit list"},
                      RefusedCase{"system_management_functions",
                                  {"pyltestbadsm"},
                                  PYLRC_CONFIG_ERROR,
                                  5,
                                  "Invalid number of exported functions for ILS [pyltestbadsm]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitFrameworkTest, Level3ExitGetsEightServicesAndLevel3Records) {
  ASSERT_EQ(initialise({"pyltestsvc3", "pyltestsm3"}), 1);
  const PylExitNode* node = exits().chains[PYLXTYPE_SERVICE].head;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ctl.CoreServices, pylCoreServiceTable(PYLXTYPE_SERVICE, 3));
  EXPECT_NE(node->ctl.CoreServices, pylCoreServiceTable(PYLXTYPE_SERVICE, 4));
  EXPECT_EQ(logOf(node).lastCoreServices, node->ctl.CoreServices);
  EXPECT_EQ(logOf(node).lastInitVersion, 3u);
  EXPECT_EQ(logOf(node).lastDetailsVersion, 3u);
}

TEST_F(ExitFrameworkTest, TransportDataTableRefusesTheQueueServices) {
  const PYLCORESERVICE* table = pylCoreServiceTable(PYLXTYPE_XPORT_DATA, 6);
  const PYLCORESERVICE* full = pylCoreServiceTable(PYLXTYPE_SERVICE, 6);
  EXPECT_EQ(table[PYLCS_BUFFER_ALLOC], full[PYLCS_BUFFER_ALLOC]);
  EXPECT_EQ(table[PYLCS_RECORD_ERROR], full[PYLCS_RECORD_ERROR]);
  EXPECT_NE(table[PYLCS_QUEUE_OPEN], full[PYLCS_QUEUE_OPEN]);
  EXPECT_EQ(reinterpret_cast<int32_t (*)()>(table[PYLCS_QUEUE_OPEN])(), 0);
}

TEST_F(ExitFrameworkTest, SecondConnectionSharesTheInstance) {
  ASSERT_EQ(initialise({"pyltestsvc"}), 1);
  test_exits::ExitLog& log = logOf(exits().chains[PYLXTYPE_SERVICE].head);
  EXPECT_EQ(log.lastInitMode & PYLXMODE_INSTANCE, PYLXMODE_INSTANCE);
  HPYL second = newConnection(PYL_ELEMENT_SERVER);
  PylExitNames names{"pyltestsvc"};
  ASSERT_EQ(pylExitInitialize(second, nullptr, names, PYL_ELEMENT_SERVER), 1);
  EXPECT_EQ(log.lastInitMode, 0u);
  EXPECT_EQ(pylExitTerminate(second, 0), 1);
  EXPECT_EQ(log.lastTermMode, 0u);
  endConnection(second);
  ASSERT_NE(exits().chains[PYLXTYPE_SERVICE].head, nullptr);
}

TEST_F(ExitFrameworkTest, ServiceOnlyTerminationLeavesTheOtherChains) {
  ASSERT_EQ(initialise({"pyltestsvc", "pyltestsm"}), 1);
  pylExitTerminate(handle_, PYLXTERM_SERVICE_ONLY);
  EXPECT_EQ(exits().chains[PYLXTYPE_SERVICE].head, nullptr);
  EXPECT_NE(exits().chains[PYLXTYPE_SYSMGMT].head, nullptr);
}

TEST_F(ExitFrameworkTest, ThrowingExitIsCaughtAndTheNextCallWorks) {
  ASSERT_EQ(initialise({"pyltestthrow"}), 1);
  const PylExitNode* node = exits().chains[PYLXTYPE_SERVICE].head;
  ASSERT_NE(node, nullptr);
  using Slot = int32_t (*)(PYLXCTL*);
  PYLXCTL ctl = node->ctl;
  EXPECT_EQ(callExitSlot<Slot>(node->descriptor, 2, &ctl), 0);
  EXPECT_RECORDED(PYLRC_EXCEPTION_CAUGHT, 1000);
  EXPECT_EQ(pylContextAccess()->errorInfo.Main.LastReason, PYL_CXX_EXCEPTION_CODE);
  clearErrors();
  EXPECT_EQ(callExitSlot<Slot>(node->descriptor, 3, &ctl), 1);
  EXPECT_EQ(mainError().returnCode, 0u);
  EXPECT_EQ(callExitSlot<Slot>(node->descriptor, 2, &ctl), 0);
  EXPECT_RECORDED(PYLRC_EXCEPTION_CAUGHT, 1000);
}

TEST_F(ExitFrameworkTest, FailedInitialiseLeavesNoHalfInitialisedConnection) {
  ASSERT_EQ(initialise({"pyltestweb"}), 1);
  test_exits::ExitLog& log = logOf(exits().chains[PYLXTYPE_WEB].head);
  pylExitTerminate(handle_, 0);
  log.initResult = 0;
  EXPECT_EQ(initialise({"pyltestsvc", "pyltestweb"}), 0);
  log.initResult = 1;
  for (const PylExitChain& chain : exits().chains) EXPECT_EQ(chain.head, nullptr);
}

}  // namespace
}  // namespace pyl::test
