// Connection set-up through the real loader: fixture directory exit,
// loopback transport and recording exits.
#include "road/connection_setup.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/failure_trace.h"
#include "core/tests/scoped_env.h"
#include "core/tests/test_support.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "directory/environment_data.h"
#include "exits/exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/environment_setup.h"
#include "test_exits/exit_log.h"
#include "test_exits/fixture_directory.h"
#include "trailers/service_trailers.h"

namespace pyl::test {
namespace {

std::string connectionSetupFile() { return testDataFile("road", "connection_setup_fixture.txt"); }

PYLAPPDEF appDef(uint32_t version, const char* name) {
  PYLAPPDEF d{};
  d.Signature = PYLAPPDEF_SIGNATURE;
  d.Version = version;
  std::memset(d.Name, ' ', sizeof d.Name);
  std::memcpy(d.Name, name, std::strlen(name));
  return d;
}

class ConnectionSetupTest : public CoreTest {
 protected:
  void TearDown() override { ffdcReset(); }

  ScopedEnv dirExits_{"PYLDIREXITS", "pyltestfixdir"};
  ScopedEnv fixture_{"PYL_FIXTURE_DIRECTORY", connectionSetupFile().c_str()};
  ScopedEnv nls_{"NLS1_LOCALEDIR", "/usr/share/locale"};
  ScopedEnv node_{"PYLNODENAME", "SETUPNODE"};
  ScopedEnv size_{"PYLCACHESIZE", nullptr};
  ScopedEnv retain_{"PYLCACHERETAIN", nullptr};
  ScopedEnv nodeKey_{"PYLNODEKEY", nullptr};
};

// On a fresh thread: initialises the element, hands the connection to
// check, and terminates it.
void withConnection(uint32_t version, const char* name, int32_t type,
                    const std::function<void(PylConnection&)>& check) {
  onFreshThread([&] {
    PYLAPPDEF definition = appDef(version, name);
    HPYL handle = 0;
    ASSERT_EQ(connectionInitialize(static_cast<uint32_t>(type), &definition, &handle), 1)
        << name << " v" << version << " rc " << pylContextAccess()->errorStatus.Main.ReturnCode;
    check(*resolveConnection(handle));
    EXPECT_EQ(connectionTerminate(handle), 1);
    EXPECT_EQ(resolveConnection(handle), nullptr);
  });
}

// The names of the thread's exit instances, oldest first, without the XML
// routing exit the core appends to a client's exits whenever its library
// has been built.
std::vector<std::string> instanceNames() {
  std::vector<std::string> names;
  for (PylExitInstance* i = pylContextAccess()->exitInstances; i; i = i->next)
    if (std::strcmp(i->name, PYL_ROUTING_EXIT) != 0) names.insert(names.begin(), i->name);
  return names;
}

TEST_F(ConnectionSetupTest, ClientOfEachDefinitionVersionInitialises) {
  for (uint32_t version : {1u, 2u, 3u}) {
    withConnection(version, "SETUPCLIENT", PYL_ELEMENT_CLIENT, [](PylConnection& connection) {
      EXPECT_EQ(connection.appDef.Version, PYLAPPDEF_VERSION_3);
      EXPECT_STREQ(connection.elementName, "SETUPCLIENT");
      EXPECT_STREQ(connection.subnet, "NET1");
      EXPECT_EQ(connection.transportType, 1);
      EXPECT_NE(connection.routeCache.table, nullptr);
      EXPECT_NE(connection.routeCache.inputRoute, 0u);
      EXPECT_NE(connection.directory.formatCache.table, nullptr);
    });
  }
}

TEST_F(ConnectionSetupTest, DirectoryExitsLoadBeforeTheElementsOwn) {
  withConnection(3, "SETUPCLIENT", PYL_ELEMENT_CLIENT, [](PylConnection& connection) {
    const std::vector<std::string> expected{"pyltestfixdir", "pylloopback", "pyltestsvc",
                                            "pyltestweb"};
    EXPECT_EQ(instanceNames(), expected);
    // The element's exits were initialised after the directory exit had
    // answered the element's initialisation record.
    PylExitNode* service = connection.exits.chains[PYLXTYPE_SERVICE].head;
    ASSERT_NE(service, nullptr);
    auto* log = reinterpret_cast<test_exits::ExitLog*>(service->ctl.HandleContext);
    EXPECT_GE(log->initCalls, 1u);
    auto* directory = reinterpret_cast<test_exits::FixtureDirectoryControl*>(
        connection.exits.chains[PYLXTYPE_ROUTER].head->ctl.HandleContext);
    EXPECT_GE(directory->calls[PYLXDIR_INIT_CLIENT], 1u);
    EXPECT_NE(connection.exits.chains[PYLXTYPE_WEB].head, nullptr);
  });
}

TEST_F(ConnectionSetupTest, RetentionOfFiveMinutesGivesThreeAndNineHundredSeconds) {
  ScopedEnv retain("PYLCACHERETAIN", "5");
  ScopedEnv size("PYLCACHESIZE", "2");
  withConnection(3, "SETUPSERVER", PYL_ELEMENT_SERVER, [](PylConnection& connection) {
    EXPECT_EQ(connection.routeCache.retainSeconds, 300u);
    EXPECT_EQ(connection.directory.formatCache.retention.seconds, 300u);
    EXPECT_EQ(connection.directory.formatCache.expiry.seconds, 900u);
    EXPECT_EQ(connection.routeCache.entryCount, 4u);
  });
}

TEST_F(ConnectionSetupTest, ConfiguredNodeGivesItsCacheSizeAndKeyIsPadded) {
  ScopedEnv key("PYLNODEKEY", "AB");
  withConnection(3, "SETUPSERVER", PYL_ELEMENT_SERVER, [](PylConnection& connection) {
    EXPECT_EQ(connection.routeCache.entryCount, 8u);
    EXPECT_EQ(connection.routeCache.retainSeconds, 300u);
    EXPECT_EQ(std::string(connection.context->node.nodeKey, PYL_NODE_KEY_SIZE), "AB      ");
    EXPECT_STREQ(connection.context->environmentData->node.DeadLetterQueue, "NODEDLQ");
  });
}

TEST_F(ConnectionSetupTest, NoNodeAndNoNlsDirectoryFailsWithConfigError) {
  ScopedEnv node("PYLNODENAME", "UNKNOWNNODE");
  ScopedEnv nls("NLS1_LOCALEDIR", nullptr);
  onFreshThread([&] {
    PYLAPPDEF definition = appDef(3, "SETUPCLIENT");
    HPYL handle = 0;
    EXPECT_EQ(connectionInitialize(PYL_ELEMENT_CLIENT, &definition, &handle), 0);
    EXPECT_EQ(handle, 0u);
    const PYLERROR& status = pylContextAccess()->errorStatus;
    EXPECT_EQ(status.Main.ReturnCode, PYLRC_CONFIG_ERROR);
    EXPECT_EQ(status.Main.Position, 1);
    EXPECT_EQ(pylContextAccess()->firstConnection, 0u);
  });
}

TEST_F(ConnectionSetupTest, UnknownNodeTakesTheDefaults) {
  ScopedEnv node("PYLNODENAME", "UNKNOWNNODE");
  withConnection(3, "SETUPSERVER", PYL_ELEMENT_SERVER, [](PylConnection& connection) {
    const PYLNODEREC& record = connection.context->environmentData->node;
    EXPECT_STREQ(record.NodeName, "UNKNOWNNODE");
    EXPECT_STREQ(record.ModelQueue, "PYLMODEL");
    EXPECT_EQ(record.FfdcSize, 1000u);
    EXPECT_EQ(record.Word1536, 60u);
  });
}

TEST_F(ConnectionSetupTest, UnknownElementFailsAndLeavesNoConnection) {
  onFreshThread([&] {
    PYLAPPDEF definition = appDef(3, "NOSUCHCLIENT");
    HPYL handle = 0;
    EXPECT_EQ(connectionInitialize(PYL_ELEMENT_CLIENT, &definition, &handle), 0);
    EXPECT_NE(pylContextAccess()->errorStatus.Main.ReturnCode, 0u);
    EXPECT_EQ(pylContextAccess()->firstConnection, 0u);
  });
}

// The end of the thread's last connection frees its blocks; a context kept
// for an error to report must not hand the freed trailer buffers to the
// next connection's sends.
TEST_F(ConnectionSetupTest, ContextKeptPastItsLastConnectionForgetsItsTrailerBuffers) {
  onFreshThread([&] {
    PYLAPPDEF definition = appDef(3, "SETUPSERVER");
    // Sets a trailer and writes the send's block: "" when that went well.
    auto sendsTrailer = [](HPYL handle, const std::string& data) -> std::string {
      PylSendControl send{};
      PYLBUFFER buffer{0, static_cast<uint32_t>(data.size()), const_cast<char*>(data.data())};
      if (pylServiceSetTrailer(handle, &send, 7, 0, &buffer) != 1) return "not set";
      if (pylServiceCreateTrailer(handle, &send, 320) != 1) return "not created";
      if (send.serviceTrailerLength != data.size() + PYLST_V1_HEADER) return "wrong length";
      return std::string(send.serviceTrailers, data.size()) == data ? "" : "wrong data";
    };
    HPYL first = 0;
    ASSERT_EQ(connectionInitialize(PYL_ELEMENT_SERVER, &definition, &first), 1);
    EXPECT_EQ(sendsTrailer(first, std::string(300, 'a')), "");
    PylThreadContext* context = pylContextAccess();
    PylTrailerState* state = context->trailerState;
    ASSERT_NE(state, nullptr);
    const void* pending = state->pendingTrailers;
    ASSERT_NE(libraryBlock(pending), nullptr);
    // As the core ends a connection whose set-up failed: the context stays.
    context->errorActionFlag = 1;
    EXPECT_EQ(connectionTerminate(first), 1);
    context->errorActionFlag = 0;
    ASSERT_EQ(contextOfThread(pthread_self()), context);
    ASSERT_EQ(context->trailerState, state);
    EXPECT_EQ(state->pendingTrailers, nullptr);
    EXPECT_EQ(state->serviceTrailer, nullptr);
    EXPECT_EQ(state->pendingTrailersUsed, 0u);
    EXPECT_EQ(context->pendingServiceTrailers, nullptr);

    HPYL second = 0;
    ASSERT_EQ(connectionInitialize(PYL_ELEMENT_SERVER, &definition, &second), 1);
    EXPECT_EQ(sendsTrailer(second, "bb"), "");
    EXPECT_NE(libraryBlock(state->pendingTrailers), nullptr);
    EXPECT_NE(libraryBlock(state->serviceTrailer), nullptr);
    pylServiceFreeTrailer(second);
    EXPECT_EQ(connectionTerminate(second), 1);
  });
}

TEST_F(ConnectionSetupTest, SetEnvDataReportsTheVariable) {
  ScopedEnv keep("PYL_SETUP_PROBE", nullptr);
  EXPECT_EQ(pylSetEnvData("PYL_SETUP_PROBE", "x", 0), 1);
  EXPECT_STREQ(std::getenv("PYL_SETUP_PROBE"), "x");
  EXPECT_EQ(pylSetEnvData("PYL_SETUP_PROBE", nullptr, 0), 0);
  EXPECT_EQ(pylSetEnvData("A=B", "x", 0), 0);
}

}  // namespace
}  // namespace pyl::test
