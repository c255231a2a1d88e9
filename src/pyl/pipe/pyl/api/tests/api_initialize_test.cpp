// Initialise and terminate through the exports.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "api/tests/api_fixture.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "core/thread_context.h"
#include "pyl/pyl_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/exit_log.h"
#include "test_exits/fixture_directory.h"

namespace pyl::test {
namespace {

// Opens and ends connections through the exports and checks what each call writes back: the
// handle, the definition, the details record and the inline service data. Where outputs do not
// tell enough, the tests look behind the handle, at the thread's context and at the logs the
// recording exits keep as their handle context.
class ApiInitializeTest : public ApiTest {
 protected:
  // The recording transport exit's log of a connection.
  static test_exits::ExitLog* transportLog(HPYL handle) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) return nullptr;
    // The chain is searched by instance name, because only the recording exit's context is an
    // ExitLog; another transport's must not be cast to it. A connection without that exit gives
    // null.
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
  // Versions 1 to 3 pass; 4 and 0 lie just outside on either side, and the last case has a good
  // version under another record's signature.
  const Case cases[] = {{PYLAPPDEF_SIGNATURE, 1, 1}, {PYLAPPDEF_SIGNATURE, 2, 1},
                        {PYLAPPDEF_SIGNATURE, 3, 1}, {PYLAPPDEF_SIGNATURE, 4, 0},
                        {PYLAPPDEF_SIGNATURE, 0, 0}, {PYLMSG_SIGNATURE, 3, 0}};
  for (const Case& c : cases) {
    PYLAPPDEF definition = appDefinition("APICLIENT", c.version);
    definition.Signature = c.signature;
    // Starts at a value that is not 0, so the check below proves that a refused call clears the
    // handle and does not merely leave it.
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
  // A failed call may or may not leave a context for the thread; if there is one, no connection
  // may hang on it. Connections left open on this thread by an earlier test would upset this,
  // which is why they are tracked.
  EXPECT_TRUE(!context || context->firstConnection == 0);
}

// The service-provider call hands back the directory exit's word and the
// caller's record as used: the directory's answers over the caller's
// fields, in the caller's form.
TEST_F(ApiInitializeTest, ServiceProviderCallReturnsExitWordAndRecord) {
  PYLAPPDEF definition = appDefinition("APICLIENT");
  PYLINITDTL full{};
  full.Version = 4;
  // Only this field is filled in by the caller. InputQueue goes in empty, so its value afterwards
  // must come from the directory, while this one has to survive.
  std::strcpy(full.DefaultService, "CALLERSVC");
  uint32_t word = 0;
  HPYL handle = 0;
  ASSERT_EQ(pylSPIInitialize(&definition, PYL_ELEMENT_CLIENT, &handle, &word, &full), 1)
      << lastError().text;
  track(handle);
  EXPECT_EQ(word, test_exits::kFixtureDirectoryWord);
  EXPECT_EQ(full.Version, 4u) << "the caller's form";
  EXPECT_STREQ(full.InputQueue, "ACQ@QMA@NETA@MQSeries");
  EXPECT_STREQ(full.DefaultService, "CALLERSVC");
  EXPECT_EQ(full.Marker, PYLINITDTL_MARKER);
  EXPECT_EQ(full.DirectoryUser, nullptr);
  // The connection keeps the merged details as well, not only the record handed back.
  EXPECT_STREQ(resolveConnection(handle)->exits.details.DefaultService, "CALLERSVC");

  // The earlier form is written no further than its own end.
  struct {
    // The guard lies behind the shorter record, so writing the longer form into it would change
    // the guard's pattern.
    PYLINITDTL_3 record;
    uint32_t guard;
  } shortForm{};
  shortForm.record.Version = 3;
  std::strcpy(shortForm.record.Text2, "CALLERTEXT");
  shortForm.guard = 0xA5A5A5A5;
  HPYL second = 0;
  // The exit's word is optional: null is accepted for it here.
  ASSERT_EQ(pylSPIInitialize(&definition, PYL_ELEMENT_CLIENT, &second, nullptr, &shortForm), 1)
      << lastError().text;
  track(second);
  EXPECT_EQ(shortForm.record.Version, 3u);
  EXPECT_STREQ(shortForm.record.InputQueue, "ACQ@QMA@NETA@MQSeries");
  EXPECT_STREQ(shortForm.record.Text2, "CALLERTEXT");
  EXPECT_EQ(shortForm.guard, 0xA5A5A5A5u);
}

TEST_F(ApiInitializeTest, FailedServiceProviderCallLeavesItsOutputs) {
  PYLAPPDEF definition = appDefinition("APICLIENT");
  PYLINITDTL full{};
  full.Version = 4;
  // A value the exit does not give, so that any write to it would be noticed.
  uint32_t word = 0x1234;
  HPYL handle = 0;
  // The two failures come at different points: this one at the element type, the next at the
  // directory, which has no entry for the changed name XPICLIENT.
  EXPECT_EQ(pylSPIInitialize(&definition, 4, &handle, &word, &full), 0);
  EXPECT_EQ(word, 0x1234u);
  EXPECT_EQ(full.InputQueue[0], '\0');
  definition.Name[0] = 'X';  // unknown to the directory
  EXPECT_EQ(pylSPIInitialize(&definition, PYL_ELEMENT_CLIENT, &handle, &word, &full), 0);
  EXPECT_EQ(word, 0x1234u);
  EXPECT_EQ(full.InputQueue[0], '\0');
}

// The service exit of ILSCLIENT gets its entry of hToILS and answers with
// "seen " and that data; the answer comes back through hFromILS.
TEST_F(ApiInitializeTest, ServiceExitsExchangeInlineServiceDataAtInitialisation) {
  constexpr uint32_t kMethod = 5;  // the recording service exit's
  char data[] = "params";
  PYLILSOPT store{};
  store.Signature = PYLILSOPT_SIGNATURE;
  store.Version = 1;
  store.ILSType = PYLILSTYPE_SERVICE;
  store.Method = kMethod;
  store.DataBuf = PYLBUFFER{0, 6, data};
  // Differs from the buffer length of 6 so that a mix-up of the two would show: the exit must see
  // all of "params" and the word 5.
  store.DataLen = 5;  // kept as given, whatever the size
  HPYLILS toExits = 0;
  ASSERT_EQ(pylSetILSData(&store, &toExits), 1) << lastError().text;
  struct Case {
    bool givenFrom;  // the caller hands its own hFromILS
  };
  for (const Case c : {Case{false}, Case{true}}) {
    HPYLILS given = 0;
    if (c.givenFrom) {
      // The caller's own handle is seeded with an entry for method 9. It must still be there after
      // the exit has added its answer under method 5.
      store.Method = 9;  // another exit's data stays in the handle
      ASSERT_EQ(pylSetILSData(&store, &given), 1) << lastError().text;
      store.Method = kMethod;
    }
    PYLAPPDEF definition = appDefinition("ILSCLIENT");
    definition.hToILS = toExits;
    definition.hFromILS = given;
    HPYL handle = 0;
    ASSERT_EQ(pylClientInitialize(&definition, &handle), 1) << lastError().text;
    track(handle);
    // The call writes the handle for the answers back into the definition: a new one when the
    // caller gave 0, otherwise the caller's own.
    ASSERT_NE(definition.hFromILS, 0u);
    if (c.givenFrom) {
      EXPECT_EQ(definition.hFromILS, given) << "answers go into the caller's";
    }
    PylExitNode* node = resolveConnection(handle)->exits.chains[PYLXTYPE_SERVICE].head;
    ASSERT_NE(node, nullptr);
    // The cast takes the first service exit of ILSCLIENT to be the recording one.
    auto* log = reinterpret_cast<test_exits::ExitLog*>(node->ctl.HandleContext);
    EXPECT_STREQ(log->lastOwnIls, "params");
    EXPECT_EQ(log->lastOwnIlsWord, 5u);
    PYLILSOPT read{};
    read.Signature = PYLILSOPT_SIGNATURE;
    read.ILSType = PYLILSTYPE_SERVICE;
    read.Method = kMethod;
    ASSERT_EQ(pylGetILSData(&read, definition.hFromILS), 1) << lastError().text;
    EXPECT_EQ(std::string(static_cast<const char*>(read.DataBuf.pBuffer), read.DataBuf.BufLen),
              "seen params");
    // The exit's own word travels apart from the size here too: 6, while the answer "seen params"
    // has 11 bytes.
    EXPECT_EQ(read.DataLen, 6u);
    // The buffer returned by pylGetILSData is the caller's to free, after its text has been
    // compared.
    EXPECT_EQ(pylFreeBuffer(0, &read.DataBuf), 1);
    read.Method = 9;
    // Without a handle from the caller nothing was stored for method 9, so the read fails and
    // there is no buffer to free.
    EXPECT_EQ(pylGetILSData(&read, definition.hFromILS), c.givenFrom ? 1 : 0);
    if (c.givenFrom) {
      EXPECT_EQ(pylFreeBuffer(0, &read.DataBuf), 1);
    }
    // Covers both cases, as the definition now holds either the new handle or the given one; each
    // round closes its own.
    PYLHANDLE closing = definition.hFromILS;
    EXPECT_EQ(pylCloseHandle(0, &closing), 1) << lastError().text;
  }
  // Without data for it the exit is given none and answers none.
  PYLAPPDEF plain = appDefinition("ILSCLIENT");
  HPYL handle = 0;
  ASSERT_EQ(pylClientInitialize(&plain, &handle), 1) << lastError().text;
  track(handle);
  EXPECT_EQ(plain.hFromILS, 0u);
  // Closed only now, because both rounds passed the same data to the exits.
  PYLHANDLE closing = toExits;
  EXPECT_EQ(pylCloseHandle(0, &closing), 1) << lastError().text;
}

// The recording transport exit (XPORTCLIENT) and the loopback transport
// (APICLIENT) are both transport instances of the thread: a syncpoint of
// either connection reaches both. Each connection ends its own unit of
// work: another connection of the thread would never end it.
TEST_F(ApiInitializeTest, EveryConnectionEndsItsUnitOfWork) {
  HPYL loopback = openClient();
  HPYL recording = openClient("XPORTCLIENT");
  ASSERT_NE(loopback, 0u);
  ASSERT_NE(recording, 0u);
  test_exits::ExitLog* log = transportLog(recording);
  ASSERT_NE(log, nullptr);
  // Taken once both connections are open, so that only the syncpoints of the two terminations are
  // counted.
  const uint32_t before = log->slotCalls[kSyncSlot];
  ASSERT_EQ(pylTerminate(&loopback), 1);
  EXPECT_EQ(log->slotCalls[kSyncSlot], before + 1);
  ASSERT_EQ(pylTerminate(&recording), 1);
  EXPECT_EQ(log->slotCalls[kSyncSlot], before + 2);
  // Holds only if no other connection is open on this thread. These two are therefore ended here
  // and never tracked.
  EXPECT_EQ(contextOfThread(pthread_self()), nullptr) << "the last one takes the context along";
}

TEST_F(ApiInitializeTest, FastPathFromTheEnvironmentReachesTheCallersDefinition) {
  // The setting is read when a thread's context is made: a new thread.
  setenv("PYLMQFASTPATH", "1", 1);
  // Lives outside the thread because the call writes the option into it; it is read after the
  // join.
  PYLAPPDEF definition = appDefinition("APICLIENT");
  std::thread([&] {
    HPYL handle = 0;
    EXPECT_EQ(pylClientInitialize(&definition, &handle), 1) << lastError().text;
    EXPECT_EQ(pylTerminate(&handle), 1);
  }).join();
  // Removed only after the thread has ended, so that contexts made later do not pick the setting
  // up.
  unsetenv("PYLMQFASTPATH");
  EXPECT_EQ(definition.Options & PYLAPPOPT_FASTPATH, PYLAPPOPT_FASTPATH);
}

TEST_F(ApiInitializeTest, TerminateTwiceFailsInTheGate) {
  HPYL client = openClient();
  ASSERT_EQ(pylTerminate(&client), 1);
  // The first call set client to 0, so this one presents 0 and not the old handle value.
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
  // Makes the recording transport fail its part of the commit. The result is kept and checked only
  // after the exit works again, so that no failed check can leave it refusing the commits that
  // follow.
  log->slotResult = 0;
  const int32_t committed = pylCommit(client, &sync);
  log->slotResult = 1;
  EXPECT_EQ(committed, 0);
  // This commit succeeds but must have nothing left to deliver: had the put only stayed pending,
  // it would arrive now and the get below would find it.
  ASSERT_EQ(pylCommit(client, &sync), 1);
  std::string data;
  HTHEME received = 0;
  EXPECT_EQ(getRequest(server, data, &received, 1), 0) << "the put was backed out, got " << data;
  EXPECT_EQ(lastError().returnCode, PYLRC_NO_MSG_AVAILABLE);
  // With both transports committing, the next put arrives.
  ASSERT_EQ(putRequest(client, "committed", &theme, &sync), 1) << lastError().text;
  ASSERT_EQ(pylCommit(client, &sync), 1);
  // The counterpart of the empty get above: the same route delivers when both transports commit,
  // so the earlier miss was due to the rollback. One try is enough, as the commit has already
  // returned.
  EXPECT_EQ(getRequest(server, data, &received, 1), 1) << lastError().text;
  EXPECT_EQ(data, "committed");
}

}  // namespace
}  // namespace pyl::test
