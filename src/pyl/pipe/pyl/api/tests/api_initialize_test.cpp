// Initialise and terminate through the exports.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "api/tests/api_fixture.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/exit_log.h"
#include "core/thread_context.h"

namespace pyl::test {
namespace {

class ApiInitializeTest : public ApiTest {
 protected:
  // The recording transport exit's log of a connection.
  static test_exits::ExitLog* transportLog(HPYL handle) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) return nullptr;
    for (PylExitNode* node = connection->exits.chains[PYLXTYPE_TRANSPORT].head; node;
         node = node->next)
      if (node->instance && std::strcmp(node->instance->name, "pyltestxport5") == 0)
        return reinterpret_cast<test_exits::ExitLog*>(node->ctl.HandleContext);
    return nullptr;
  }
  static constexpr int kSyncSlot = 6;
};

TEST_F(ApiInitializeTest, NullHandlePointer) {
  PYLAPPDEF definition = appDefinition("APICLIENT");
  EXPECT_EQ(pylClientInitialize(&definition, nullptr), 0);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_PARAMETER);
  EXPECT_EQ(error.position, 2);
  EXPECT_EQ(error.text, "NULL HPYL handle pointer");
}

TEST_F(ApiInitializeTest, DefinitionVersionsAccepted) {
  struct Case {
    uint32_t signature;
    uint32_t version;
    int32_t result;
  };
  const Case cases[] = {{PYLAPPDEF_SIGNATURE, 1, 1}, {PYLAPPDEF_SIGNATURE, 2, 1},
                        {PYLAPPDEF_SIGNATURE, 3, 1}, {PYLAPPDEF_SIGNATURE, 4, 0},
                        {PYLAPPDEF_SIGNATURE, 0, 0}, {PYLMSG_SIGNATURE, 3, 0}};
  for (const Case& c : cases) {
    PYLAPPDEF definition = appDefinition("APICLIENT", c.version);
    definition.Signature = c.signature;
    HPYL handle = 0x77;
    EXPECT_EQ(pylClientInitialize(&definition, &handle), c.result) << c.version;
    if (c.result) {
      EXPECT_NE(handle, 0u);
      EXPECT_EQ(pylTerminate(&handle), 1);
      continue;
    }
    EXPECT_EQ(handle, 0u);
    const LastError error = lastError();
    EXPECT_EQ(error.returnCode, PYLRC_INVALID_APPDEF);
    EXPECT_EQ(error.position, 3);
    EXPECT_EQ(error.text, "Invalid Signature/Version on PYLAPPDEF structure");
  }
}

TEST_F(ApiInitializeTest, ElementTypeFourLeavesNoConnection) {
  PYLAPPDEF definition = appDefinition("APICLIENT");
  HPYL handle = 0;
  EXPECT_EQ(pylSPIInitialize(&definition, 4, &handle, nullptr, nullptr), 0);
  EXPECT_EQ(handle, 0u);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_NOT_SUPPORTED);
  EXPECT_EQ(error.position, 5);
  EXPECT_EQ(error.text, "Invalid Initialization Element Type (4)");
  const PylThreadContext* context = contextOfThread(pthread_self());
  EXPECT_TRUE(!context || context->firstConnection == 0);
}

// The recording transport exit (XPORTCLIENT) and the loopback transport
// (APICLIENT) are both transport instances of the thread: a syncpoint of
// either connection reaches both.
TEST_F(ApiInitializeTest, OnlyTheLastConnectionCommits) {
  HPYL loopback = openClient();
  HPYL recording = openClient("XPORTCLIENT");
  ASSERT_NE(loopback, 0u);
  ASSERT_NE(recording, 0u);
  test_exits::ExitLog* log = transportLog(recording);
  ASSERT_NE(log, nullptr);
  const uint32_t before = log->slotCalls[kSyncSlot];
  ASSERT_EQ(pylTerminate(&loopback), 1);
  EXPECT_EQ(log->slotCalls[kSyncSlot], before) << "another connection of the thread remains";
  ASSERT_EQ(pylTerminate(&recording), 1);
  EXPECT_EQ(log->slotCalls[kSyncSlot], before + 1);
  EXPECT_EQ(contextOfThread(pthread_self()), nullptr) << "the last one takes the context along";
}

TEST_F(ApiInitializeTest, FastPathFromTheEnvironmentReachesTheCallersDefinition) {
  // The setting is read when a thread's context is made: a new thread.
  setenv("PYLMQFASTPATH", "1", 1);
  PYLAPPDEF definition = appDefinition("APICLIENT");
  std::thread([&] {
    HPYL handle = 0;
    EXPECT_EQ(pylClientInitialize(&definition, &handle), 1) << lastError().text;
    EXPECT_EQ(pylTerminate(&handle), 1);
  }).join();
  unsetenv("PYLMQFASTPATH");
  EXPECT_EQ(definition.Options & PYLAPPOPT_FASTPATH, PYLAPPOPT_FASTPATH);
}

TEST_F(ApiInitializeTest, TerminateTwiceFailsInTheGate) {
  HPYL client = openClient();
  ASSERT_EQ(pylTerminate(&client), 1);
  EXPECT_EQ(pylTerminate(&client), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_CONTEXT);
  EXPECT_EQ(pylTerminate(nullptr), 0);
  EXPECT_EQ(lastError().position, 1);
}

TEST_F(ApiInitializeTest, FailedCommitOfTheFirstTransportRollsTheSecondBack) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  HPYL recording = openClient("XPORTCLIENT");
  track(recording);
  test_exits::ExitLog* log = transportLog(recording);
  ASSERT_NE(log, nullptr);
  HTHEME theme = 0;
  PYLSYNC sync = localSync();
  ASSERT_EQ(putRequest(client, "rolled back", &theme, &sync), 1) << lastError().text;
  log->slotResult = 0;
  const int32_t committed = pylCommit(client, &sync);
  log->slotResult = 1;
  EXPECT_EQ(committed, 0);
  ASSERT_EQ(pylCommit(client, &sync), 1);
  std::string data;
  HTHEME received = 0;
  EXPECT_EQ(getRequest(server, data, &received, 1), 0) << "the put was backed out, got " << data;
  EXPECT_EQ(lastError().returnCode, PYLRC_NO_MSG_AVAILABLE);
  // With both transports committing, the next put arrives.
  ASSERT_EQ(putRequest(client, "committed", &theme, &sync), 1) << lastError().text;
  ASSERT_EQ(pylCommit(client, &sync), 1);
  EXPECT_EQ(getRequest(server, data, &received, 1), 1) << lastError().text;
  EXPECT_EQ(data, "committed");
}

}  // namespace
}  // namespace pyl::test
