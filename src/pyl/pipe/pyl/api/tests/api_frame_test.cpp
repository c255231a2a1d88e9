// The frame of the exports: gate refusals, nesting and caught exceptions.
#include <stdexcept>
#include <thread>

#include "api/api_frame.h"
#include "api/tests/api_fixture.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// Drives the frame mostly through pylCommit, a call that needs little more than a handle and a
// sync record. A refusal by the frame is told from one by the call itself through return code and
// position.
class ApiFrameTest : public ApiTest {};

TEST_F(ApiFrameTest, ForeignThreadHandleIsRefusedAndOwnerUntouched) {
  HPYL client = openClient();
  track(client);
  PYLSYNC sync = localSync();
  // Leaves the owner with an OK status, which the refusal on the other thread must not replace.
  ASSERT_EQ(pylCommit(client, &sync), 1);
  LastError foreign{};
  std::thread([&] {
    PYLSYNC other = localSync();
    EXPECT_EQ(pylCommit(client, &other), 0);
    // The error has to be fetched on the thread that made the call, as it is kept per thread; the
    // join makes the captured copy ready to read.
    foreign = lastError();
  }).join();
  EXPECT_EQ(foreign.returnCode, PYLRC_INVALID_CONTEXT);
  EXPECT_EQ(foreign.position, 3);
  const LastError owner = lastError();
  EXPECT_EQ(owner.returnCode, PYLRC_OK) << "the owner's status is its own";
}

TEST_F(ApiFrameTest, MadeUpAndClosedHandlesAreRefused) {
  PYLSYNC sync = localSync();
  for (HPYL handle : {HPYL{0}, HPYL{0x12345678}, HPYL{0xFFFFFFFF}}) {
    EXPECT_EQ(pylCommit(handle, &sync), 0);
    EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_CONTEXT) << handle;
  }
  HPYL client = openClient();
  // Terminating sets the caller's variable to 0, so a copy is needed to present the old handle
  // value again.
  const HPYL copy = client;
  ASSERT_EQ(pylTerminate(&client), 1);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(pylCommit(copy, &sync), 0);
  EXPECT_EQ(lastError().position, 3);
}

TEST_F(ApiFrameTest, NestedCallIsRefusedInProgress) {
  HPYL client = openClient();
  track(client);
  PylThreadContext* context = nullptr;
  PylConnection* connection = nullptr;
  int32_t marked = 0;
  // Enters the frame by hand and stays in it, as if an export were still running on this thread.
  // Only EXPECTs follow up to pylErrorEndCall: an early return would leave the thread marked, and
  // its next commit would be refused.
  ASSERT_EQ(pylErrorInitCall(client, 0, PYLCALLTYPE_APPLICATION, &context, &connection, &marked),
            1);
  PYLSYNC sync = localSync();
  EXPECT_EQ(pylCommit(client, &sync), 0);
  const LastError nested = lastError();
  EXPECT_EQ(nested.returnCode, PYLRC_CALL_IN_PROGRESS);
  EXPECT_EQ(nested.position, 4);
  EXPECT_EQ(context->callInProgress, client) << "the outer call keeps its marks";
  EXPECT_EQ(context->callState, 0u) << "no profile ran for the refused call";
  pylErrorEndCall(*context);
  EXPECT_EQ(pylCommit(client, &sync), 1);
}

TEST_F(ApiFrameTest, CallsOfTheOtherElementTypeAreRefused) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  HTHEME theme = 0;
  PYLMSG message = textMessage("");
  // The missing options do not matter, because the element type is refused first. The two
  // directions have their own positions, 6 for a client and 5 for a server.
  EXPECT_EQ(pylGetRequest(client, &message, nullptr, nullptr, &theme), 0);
  LastError refused = lastError();
  EXPECT_EQ(refused.returnCode, PYLRC_NOT_SUPPORTED);
  EXPECT_EQ(refused.position, 6);
  EXPECT_EQ(refused.text, "Must be a server to issue the call");
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  EXPECT_EQ(pylPutRequest(server, &service, &message, nullptr, nullptr, &theme), 0);
  refused = lastError();
  EXPECT_EQ(refused.returnCode, PYLRC_NOT_SUPPORTED);
  EXPECT_EQ(refused.position, 5);
  EXPECT_EQ(refused.text, "Must be a client to issue this call");
}

TEST_F(ApiFrameTest, CaughtExceptionIsRecordedAndNextCallWorks) {
  HPYL client = openClient();
  track(client);
  const ApiCallTraits traits{PYLCALLTYPE_APPLICATION, 0, true};
  // The exception must not leave runApiCall: it becomes the return value 0 and a recorded error at
  // position 1000.
  EXPECT_EQ(runApiCall(traits, client,
                       [](ApiCall&) -> int32_t { throw std::runtime_error("body failed"); }),
            0);
  const LastError caught = lastError();
  EXPECT_EQ(caught.returnCode, PYLRC_EXCEPTION_CAUGHT);
  EXPECT_EQ(caught.position, 1000);
  PYLSYNC sync = localSync();
  // Succeeds only if the frame took its in-progress marks off after the throw; otherwise this
  // would be refused like the nested call above.
  EXPECT_EQ(pylCommit(client, &sync), 1) << lastError().text;
}

TEST_F(ApiFrameTest, SuccessLeavesAnOkMainResult) {
  HPYL client = openClient();
  track(client);
  PYLSYNC sync = localSync();
  // The failure comes first on purpose, so that the successful commit has an old error to clear.
  sync.Type = PYLSYNC_GLOBAL;
  EXPECT_EQ(pylCommit(client, &sync), 0);
  EXPECT_EQ(lastError().position, 3);
  sync.Type = PYLSYNC_LOCAL;
  ASSERT_EQ(pylCommit(client, &sync), 1);
  // Read directly because LastError carries neither the status bits nor the completion code.
  PYLERROR status{};
  ASSERT_EQ(pylGetLastError(&status), 1);
  EXPECT_EQ(status.Status & PYLERRSTAT_MAIN, PYLERRSTAT_MAIN);
  EXPECT_EQ(status.Main.CompCode, 0u);
  EXPECT_EQ(status.Main.ReturnCode, 0u);
}

}  // namespace
}  // namespace pyl::test
