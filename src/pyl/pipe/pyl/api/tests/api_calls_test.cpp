// Put and get, errors, buffers, handles, reports and inline-service data
// through the exports.
#include <cstring>
#include <thread>

#include "api/tests/api_fixture.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/memory_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ApiCallsTest : public ApiTest {
 protected:
  // One request from the client and its response, through both units of
  // work; the response's data goes to answer.
  static void exchange(HPYL client, HPYL server, std::string& answer) {
    HTHEME theme = 0;
    ASSERT_EQ(putRequest(client, "question", &theme), 1) << lastError().text;
    PYLSYNC sync = localSync();
    ASSERT_EQ(pylCommit(client, &sync), 1);
    std::string data;
    HTHEME serverTheme = 0;
    ASSERT_EQ(getRequest(server, data, &serverTheme), 1) << lastError().text;
    PYLMSG reply = textMessage(answer.c_str());
    ASSERT_EQ(pylPutResponse(server, &reply, nullptr, nullptr, &serverTheme), 1);
    ASSERT_EQ(pylCommit(server, &sync), 1);
    char buffer[256];
    PYLMSG response = textMessage("");
    response.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
    ASSERT_EQ(pylGetResponse(client, &response, nullptr, nullptr, &theme), 1) << lastError().text;
    answer.assign(buffer, static_cast<size_t>(response.MsgLen));
  }
};

TEST_F(ApiCallsTest, DefaultPutWithoutThemePointer) {
  HPYL client = openClient();
  track(client);
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  PYLMSG message = textMessage("no theme");
  EXPECT_EQ(pylPutRequest(client, &service, &message, nullptr, nullptr, nullptr), 0);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_PARAMETER);
  EXPECT_EQ(error.position, 16);
  EXPECT_EQ(error.text, "USE/RETAIN theme option requires a valid theme pointer");
}

TEST_F(ApiCallsTest, FormatNumberNamesTheFormat) {
  HPYL client = openClient();
  track(client);
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  PYLMSG message = textMessage("numbered");
  message.Format = 7;
  std::strcpy(message.FormatName, "ANYTHING");
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = PYLPOPT_DATAGRAM;
  HTHEME theme = 0;
  pylPutRequest(client, &service, &message, &options, nullptr, &theme);
  EXPECT_STREQ(message.FormatName, "pylMsg00000007");
}

TEST_F(ApiCallsTest, RequestAndResponseThroughTheThemes) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  HTHEME theme = 0;
  ASSERT_EQ(putRequest(client, "question", &theme), 1) << lastError().text;
  EXPECT_NE(theme, 0u);
  PYLSYNC sync = localSync();
  ASSERT_EQ(pylCommit(client, &sync), 1);
  std::string data;
  HTHEME serverTheme = 0;
  ASSERT_EQ(getRequest(server, data, &serverTheme), 1) << lastError().text;
  EXPECT_EQ(data, "question");
  PYLMSG answer = textMessage("answer");
  ASSERT_EQ(pylPutResponse(server, &answer, nullptr, nullptr, &serverTheme), 1) << lastError().text;
  EXPECT_EQ(serverTheme, 0u) << "a response closes its theme";
  ASSERT_EQ(pylCommit(server, &sync), 1);
  char buffer[8192];
  PYLMSG response = textMessage("");
  response.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
  ASSERT_EQ(pylGetResponse(client, &response, nullptr, nullptr, &theme), 1) << lastError().text;
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(response.MsgLen)), "answer");
  EXPECT_EQ(theme, 0u) << "the default get response closes the theme";
}

size_t countBlocks(const PylBlockList& list) {
  size_t count = 0;
  for (const PylBlockHeader* block = list.oldest; block; block = block->newer) ++count;
  return count;
}

// A long-running client keeps no block per response it got: the workflow a
// response arrives with is used up by the receive.
TEST_F(ApiCallsTest, ResponsesLeaveNoBlocksBehind) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  std::string answer = "answer";
  auto liveBlocks = [&] {
    return countBlocks(pylContextAccess()->buffers.blocks) +
           countBlocks(resolveConnection(client)->blocks) +
           countBlocks(resolveConnection(server)->blocks);
  };
  ASSERT_NO_FATAL_FAILURE(exchange(client, server, answer));  // reusable buffers are made once
  const size_t before = liveBlocks();
  for (int i = 0; i < 50; ++i) ASSERT_NO_FATAL_FAILURE(exchange(client, server, answer));
  EXPECT_EQ(liveBlocks(), before);
}

// Each workflow is written into the block the last one left with its
// connection (a response's when the get ends, a request's received
// workflow and a client's copy of its service's when their themes close),
// and those blocks go when the connection ends.
TEST_F(ApiCallsTest, WorkflowsAreWrittenIntoTheBlocksTheLastOnesLeft) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  // The first request's workflow comes from the directory, the later ones
  // are copies of the connection's.
  std::string answer = "first";
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(exchange(client, server, answer));
  EXPECT_EQ(answer, "first");
  auto spare = [](HPYL handle, SpareWorkflow kind) {
    return resolveConnection(handle)->spareWorkflows[static_cast<uint32_t>(kind)];
  };
  void* const kept[] = {spare(client, SpareWorkflow::Received),
                        spare(client, SpareWorkflow::Request),
                        spare(server, SpareWorkflow::Received)};
  for (void* block : kept) {
    ASSERT_NE(block, nullptr);
    ASSERT_NE(libraryBlock(block), nullptr);
  }
  EXPECT_EQ(spare(server, SpareWorkflow::Request), nullptr) << "a server copies no workflow";
  for (const char* text : {"second", "third"}) {
    answer = text;
    ASSERT_NO_FATAL_FAILURE(exchange(client, server, answer));
    EXPECT_EQ(answer, text);
    EXPECT_EQ(spare(client, SpareWorkflow::Received), kept[0]);
    EXPECT_EQ(spare(client, SpareWorkflow::Request), kept[1]);
    EXPECT_EQ(spare(server, SpareWorkflow::Received), kept[2]);
  }
  ASSERT_EQ(pylTerminate(&client), 1);
  ASSERT_EQ(pylTerminate(&server), 1);
  for (void* block : kept) EXPECT_EQ(libraryBlock(block), nullptr);
}

TEST_F(ApiCallsTest, GetResponseNeedsAThemeOfTheThread) {
  HPYL client = openClient();
  track(client);
  char buffer[64];
  PYLMSG response = textMessage("");
  response.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
  HTHEME theme = 0;
  EXPECT_EQ(pylGetResponse(client, &response, nullptr, nullptr, &theme), 0);
  LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_THEME);
  EXPECT_EQ(error.position, 7);
  EXPECT_EQ(error.text, "USETHEME requires a valid theme handle");
  theme = 0x4321;
  EXPECT_EQ(pylGetResponse(client, &response, nullptr, nullptr, &theme), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_THEME);
  EXPECT_EQ(theme, 0x4321u);
}

TEST_F(ApiCallsTest, FormatErrorCutsToTheBuffer) {
  HPYL client = openClient();
  track(client);
  PYLSYNC sync = localSync();
  sync.Type = PYLSYNC_NONE;
  EXPECT_EQ(pylCommit(client, &sync), 0);
  PYLERROR status{};
  ASSERT_EQ(pylGetLastError(&status), 1);
  char full[512];
  uint32_t fullSize = sizeof full;
  pylFormatError(&status.Main, VELA_ERROR_ERROR_FULL, full, &fullSize);
  const size_t length = std::strlen(full);
  ASSERT_GT(length, 9u);
  EXPECT_EQ(fullSize, sizeof full) << "unchanged when the text fits";
  char cut[10];
  std::memset(cut, 'x', sizeof cut);
  uint32_t size = sizeof cut;
  pylFormatError(&status.Main, VELA_ERROR_ERROR_FULL, cut, &size);
  EXPECT_EQ(std::strlen(cut), 9u);
  EXPECT_EQ(std::string(cut), std::string(full, 9));
  EXPECT_EQ(size, length + 1);
  uint32_t untouched = 10;
  pylFormatError(nullptr, 0, cut, &untouched);
  EXPECT_EQ(untouched, 10u);
}

TEST_F(ApiCallsTest, ReportOptionsOfVersionTwoAreRefused) {
  HPYL client = openClient();
  track(client);
  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 2;
  options.DefaultAction = VELA_REPORT_LOG;
  PYLMSG message = textMessage("reported");
  PYLEXCEPTION exception{};
  exception.Signature = PYLEXCEPTION_SIGNATURE;
  exception.Version = PYLEXCEPTION_VERSION_2;
  EXPECT_EQ(pylReportError(client, &options, &message, &exception, nullptr, nullptr), 0);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_OPTIONS);
  EXPECT_EQ(error.position, 2);
  EXPECT_EQ(error.text, "Invalid Signature/Version on Error Profile Options structure");
  EXPECT_EQ(options.DefaultAction, VELA_REPORT_LOG) << "no profile ran";
  EXPECT_EQ(options.Actions, 0u);
}

TEST_F(ApiCallsTest, BufferFreedOnlyOnItsThread) {
  HPYL client = openClient();
  track(client);
  PYLBUFFER buffer{};
  ASSERT_EQ(pylSPIAllocBuffer(client, &buffer, 40), 1) << lastError().text;
  EXPECT_EQ(buffer.BufLen, 40u);
  EXPECT_EQ(buffer.Status, PYLBUFFER_LIBRARY);
  std::memset(buffer.pBuffer, 'a', 40);
  PYLBUFFER copy = buffer;
  LastError foreign{};
  std::thread([&] {
    EXPECT_EQ(pylFreeBuffer(0, &copy), 0);
    foreign = lastError();
  }).join();
  EXPECT_EQ(foreign.returnCode, PYLRC_BUFFER_ERROR);
  EXPECT_EQ(copy.pBuffer, buffer.pBuffer) << "the descriptor is kept";
  EXPECT_EQ(static_cast<char*>(buffer.pBuffer)[39], 'a');
  EXPECT_EQ(pylFreeBuffer(client, &buffer), 1) << lastError().text;
  EXPECT_EQ(buffer.pBuffer, nullptr);
  EXPECT_EQ(buffer.BufLen, 0u);
}

TEST_F(ApiCallsTest, MadeUpBuffersAreRefusedAndNeverFreed) {
  HPYL client = openClient();
  track(client);
  char own[16];
  PYLBUFFER caller{0, sizeof own, own};
  EXPECT_EQ(pylFreeBuffer(client, &caller), 1) << "caller memory is left alone";
  EXPECT_EQ(caller.pBuffer, own);
  PYLBUFFER claimed{PYLBUFFER_LIBRARY, sizeof own, own};
  EXPECT_EQ(pylFreeBuffer(client, &claimed), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_BUFFER_ERROR);
  EXPECT_EQ(pylSPIAllocBuffer(client, &caller, 8), 0);
  EXPECT_EQ(lastError().position, 1);
  PYLBUFFER nothing{};
  EXPECT_EQ(pylSPIAllocBuffer(0, &nothing, 8), 0);
  EXPECT_EQ(lastError().position, 1);
}

TEST_F(ApiCallsTest, ClosingAHandleTwice) {
  HPYL client = openClient();
  track(client);
  HTHEME theme = 0;
  ASSERT_EQ(putRequest(client, "closing", &theme), 1) << lastError().text;
  PYLHANDLE handle = theme;
  ASSERT_EQ(pylCloseHandle(client, &handle), 1) << lastError().text;
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(pylCloseHandle(client, &handle), 0);
  LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_HANDLE);
  EXPECT_EQ(error.position, 3);
  PYLHANDLE stale = theme;
  EXPECT_EQ(pylCloseHandle(client, &stale), 0);
  EXPECT_EQ(lastError().position, 4);
  EXPECT_EQ(pylCloseHandle(client, nullptr), 0);
  EXPECT_EQ(lastError().position, 2);
}

// Options of the service data of `method`; with `data`, what a set stores.
PYLILSOPT ilsOptions(uint32_t method, char* data = nullptr, uint32_t size = 0,
                     uint32_t length = 0) {
  PYLILSOPT options{};
  options.Signature = PYLILSOPT_SIGNATURE;
  options.Version = 1;
  options.ILSType = PYLILSTYPE_SERVICE;
  options.Method = method;
  options.DataBuf = PYLBUFFER{0, size, data};
  options.DataLen = length;
  return options;
}

TEST_F(ApiCallsTest, InlineServiceDataStoredReadAndClosed) {
  char first[] = "first";
  PYLILSOPT options = ilsOptions(3, first, sizeof first, 5);
  HPYLILS handle = 0;
  ASSERT_EQ(pylSetILSData(&options, &handle), 1) << lastError().text;
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(pylSetILSData(&options, &handle), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_BUFFER_EXISTS);
  PYLILSOPT read = ilsOptions(3);
  ASSERT_EQ(pylGetILSData(&read, handle), 1) << lastError().text;
  EXPECT_EQ(read.DataLen, 5u);
  ASSERT_EQ(read.DataBuf.Status, PYLBUFFER_LIBRARY) << "an empty buffer gets a library block";
  EXPECT_EQ(std::memcmp(read.DataBuf.pBuffer, "first", 5), 0);
  EXPECT_EQ(pylFreeBuffer(0, &read.DataBuf), 1) << lastError().text;
  options.ILSType = 5;
  EXPECT_EQ(pylSetILSData(&options, &handle), 0);
  EXPECT_EQ(lastError().position, 4);
  EXPECT_EQ(pylGetILSData(&read, 0), 0);
  EXPECT_EQ(lastError().position, 2);
  PYLHANDLE closing = handle;
  EXPECT_EQ(pylCloseHandle(0, &closing), 1) << lastError().text;
  EXPECT_EQ(pylGetILSData(&read, handle), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_HANDLE);
}

// Every handle the thread's list does not hold is refused, whatever the
// list holds before it: each new handle is listed once.
TEST_F(ApiCallsTest, InlineServiceHandlesNotListedAreRefused) {
  char bytes[] = "listed";
  PYLILSOPT options = ilsOptions(1, bytes, sizeof bytes, 6);
  HPYLILS listed[3] = {};
  for (HPYLILS& handle : listed) ASSERT_EQ(pylSetILSData(&options, &handle), 1) << lastError().text;
  PYLHANDLE closing = listed[1];
  ASSERT_EQ(pylCloseHandle(0, &closing), 1) << lastError().text;
  const HPYLILS refused[] = {0x12345u, listed[1], listed[2] ^ 0x100000u};
  for (HPYLILS handle : refused) {
    PYLILSOPT read = ilsOptions(1);
    EXPECT_EQ(pylGetILSData(&read, handle), 0) << std::hex << handle;
    EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_HANDLE) << std::hex << handle;
  }
  for (HPYLILS handle : {listed[0], listed[2]}) {
    PYLILSOPT read = ilsOptions(1);
    ASSERT_EQ(pylGetILSData(&read, handle), 1) << lastError().text;
    EXPECT_EQ(read.DataLen, 6u);
    EXPECT_EQ(pylFreeBuffer(0, &read.DataBuf), 1) << lastError().text;
    PYLHANDLE closed = handle;
    EXPECT_EQ(pylCloseHandle(0, &closed), 1) << lastError().text;
  }
}

TEST_F(ApiCallsTest, GetErrorFillsBothParts) {
  PYLERRINFO_1 wrong{};
  wrong.Signature = PYLERRINFO_SIGNATURE;
  wrong.Version = 2;
  EXPECT_EQ(pylGetError(&wrong), 0);
  EXPECT_EQ(wrong.Main.Signature, 0u) << "left untouched";
  EXPECT_EQ(pylGetError(nullptr), 0);
  PYLERRINFO_1 info{};
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  ASSERT_EQ(pylGetError(&info), 1);
  EXPECT_EQ(info.Main.Signature, PYLSUBERRINFO_SIGNATURE);
  EXPECT_EQ(info.Sub.Signature, PYLSUBERRINFO_SIGNATURE);
  EXPECT_EQ(info.Sub.Version, 1u);
  EXPECT_EQ(pylGetLastError(nullptr), 0);
}

PYLERRINFO_1 errorInfo() {
  PYLERRINFO_1 info{};
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  EXPECT_EQ(pylGetError(&info), 1);
  return info;
}

// Every successful call stores its success with the texts of the module
// that ends calls; a failure after it names its own module and text.
TEST_F(ApiCallsTest, SuccessIsStoredWithItsTextsCallAfterCall) {
  HPYL client = openClient();
  track(client);
  for (int call = 0; call < 3; ++call) {
    HTHEME theme = 0;
    ASSERT_EQ(putRequest(client, "counted", &theme), 1) << lastError().text;
    const PYLERRINFO_1 info = errorInfo();
    EXPECT_EQ(info.Status & PYLERRSTAT_MAIN, PYLERRSTAT_MAIN);
    EXPECT_EQ(info.Main.LastCompCode, 0u);
    EXPECT_EQ(info.Main.LastReturnCode, static_cast<uint32_t>(PYLRC_OK));
    ASSERT_NE(info.Main.LastModule, nullptr);
    EXPECT_STREQ(info.Main.LastModule, "error_profile_call.cpp");
    EXPECT_EQ(info.Main.LastModuleLen, std::strlen("error_profile_call.cpp"));
    ASSERT_NE(info.Main.LastBuild, nullptr);
    EXPECT_STREQ(info.Main.LastBuild, pylGetBuildStamp());
    EXPECT_EQ(info.Main.LastBuildLen, std::strlen(pylGetBuildStamp()));
    EXPECT_EQ(info.Main.LastFunction, nullptr);
    EXPECT_EQ(info.Main.Data, nullptr);
  }
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  PYLMSG message = textMessage("no theme");
  ASSERT_EQ(pylPutRequest(client, &service, &message, nullptr, nullptr, nullptr), 0);
  const PYLERRINFO_1 failed = errorInfo();
  EXPECT_EQ(failed.Main.LastReturnCode, static_cast<uint32_t>(PYLRC_INVALID_PARAMETER));
  ASSERT_NE(failed.Main.Data, nullptr);
  EXPECT_STREQ(failed.Main.Data, "USE/RETAIN theme option requires a valid theme pointer");
  ASSERT_NE(failed.Main.LastModule, nullptr);
  EXPECT_STRNE(failed.Main.LastModule, "error_profile_call.cpp");
  EXPECT_EQ(std::strchr(failed.Main.LastModule, '/'), nullptr) << "a file name, not a path";
  HTHEME theme = 0;
  ASSERT_EQ(putRequest(client, "after the failure", &theme), 1) << lastError().text;
  const PYLERRINFO_1 again = errorInfo();
  ASSERT_NE(again.Main.LastModule, nullptr);
  EXPECT_STREQ(again.Main.LastModule, "error_profile_call.cpp");
  EXPECT_STREQ(again.Main.LastBuild, pylGetBuildStamp());
  EXPECT_EQ(again.Main.Data, nullptr);
}

TEST_F(ApiCallsTest, LogRecordsAreValidatedFirst) {
  PYLLOGDATA log{};
  log.Signature = PYLLOGDATA_SIGNATURE;
  log.Version = 2;
  EXPECT_EQ(pylWriteLog(&log), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_PARAMETER);
  EXPECT_EQ(pylWriteSysLog(nullptr), 0);
  HPYL client = openClient();
  track(client);
  log.Version = 1;
  char text[] = "an alert";
  log.pUserText = text;
  EXPECT_EQ(pylSendAlert(client, &log), 1) << "no system-management exit: nothing to send";
}

TEST_F(ApiCallsTest, SyncRecordOfCommitAndRollback) {
  HPYL client = openClient();
  track(client);
  EXPECT_EQ(pylRollback(client, nullptr), 0);
  EXPECT_EQ(lastError().position, 2);
  PYLSYNC sync = localSync();
  sync.Version = 9;
  EXPECT_EQ(pylRollback(client, &sync), 1) << "the version is not looked at";
  sync.Type = PYLSYNC_GLOBAL;
  EXPECT_EQ(pylRollback(client, &sync), 0);
  EXPECT_EQ(lastError().text, "Rollback only permitted for PYLSYNC_LOCAL");
}

}  // namespace
}  // namespace pyl::test
