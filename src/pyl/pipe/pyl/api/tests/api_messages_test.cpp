// Interpreting messages as they travel, and the application's own reports.
#include <cstring>
#include <string>

#include "api/tests/api_fixture.h"
#include "core/connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"

namespace pyl::test {
namespace {

class ApiMessagesTest : public ApiTest {
 protected:
  // The bytes of the next message on the server's input queue, trailers
  // included, taken off the queue.
  static std::string takeRaw(HPYL server) {
    std::string buffer(8192, '\0');
    PYLMSG message = textMessage("");
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    const HSTOREQ input = resolveConnection(server)->routeCache.inputRoute;
    if (!pylQueueGet(server, input, &options, nullptr, &message)) return "";
    return buffer.substr(0, static_cast<size_t>(message.MsgLen));
  }

  static PYLMSGINFO emptyInfo(char* data, uint32_t size) {
    PYLMSGINFO info{};
    info.Signature = PYLMSGINFO_SIGNATURE;
    info.Version = 2;
    info.Message.Signature = PYLMSG_SIGNATURE;
    info.Message.Version = PYLMSG_VERSION_3;
    info.Message.MsgBuffer = PYLBUFFER{0, size, data};
    return info;
  }

  static PYLEXCEPTION exceptionRecord() {
    PYLEXCEPTION exception{};
    exception.Signature = PYLEXCEPTION_SIGNATURE;
    exception.Version = PYLEXCEPTION_VERSION_2;
    return exception;
  }
};

TEST_F(ApiMessagesTest, MessageWithTrailersGivesMessageWorkflowAndTheme) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  HTHEME theme = 0;
  ASSERT_EQ(putRequest(client, "travelling", &theme), 1) << lastError().text;
  PYLSYNC sync = localSync();
  ASSERT_EQ(pylCommit(client, &sync), 1);
  std::string raw = takeRaw(server);
  ASSERT_GT(raw.size(), std::strlen("travelling")) << lastError().text;
  PYLMSG held = textMessage("");
  held.MsgLen = static_cast<int32_t>(raw.size());
  held.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(raw.size()), raw.data()};
  char data[64];
  PYLMSGINFO info = emptyInfo(data, sizeof data);
  ASSERT_EQ(pylInterpretMessage(server, VELA_INTMSG_THEME, &held, &info), 1) << lastError().text;
  EXPECT_EQ(info.Status, PYLMSGINFO_MESSAGE | PYLMSGINFO_WORKFLOW | PYLMSGINFO_THEME);
  EXPECT_EQ(std::string(data, static_cast<size_t>(info.Message.MsgLen)), "travelling");
  EXPECT_EQ(info.Message.MsgType, PYLMSGTYPE_REQUEST);
  EXPECT_NE(info.hTheme, 0u);
  EXPECT_EQ(pylFreeBuffer(server, &info.WorkFlow), 1) << lastError().text;
  PYLHANDLE built = info.hTheme;
  EXPECT_EQ(pylCloseHandle(server, &built), 1) << lastError().text;

  PYLMSGINFO noTheme = emptyInfo(data, sizeof data);
  noTheme.hTheme = 0x55;
  ASSERT_EQ(pylInterpretMessage(server, 0, &held, &noTheme), 1) << lastError().text;
  EXPECT_EQ(noTheme.Status & PYLMSGINFO_THEME, 0u);
  EXPECT_EQ(noTheme.hTheme, 0x55u) << "left as it was";
  EXPECT_EQ(pylFreeBuffer(server, &noTheme.WorkFlow), 1);
}

TEST_F(ApiMessagesTest, OnlyVersionTwoResultsAreFilled) {
  HPYL client = openClient();
  track(client);
  PYLMSG held = textMessage("native");
  char data[16];
  for (uint32_t version : {1u, 3u}) {
    PYLMSGINFO info = emptyInfo(data, sizeof data);
    info.Version = version;
    info.Status = 0x77;
    EXPECT_EQ(pylInterpretMessage(client, 0, &held, &info), 0);
    const LastError error = lastError();
    EXPECT_EQ(error.returnCode, PYLRC_INVALID_PARAMETER);
    EXPECT_EQ(error.position, 2);
    EXPECT_EQ(info.Status, 0x77u) << "a refused result is not touched";
  }
  PYLMSGINFO info = emptyInfo(data, sizeof data);
  held.MsgBuffer.Status = PYLBUFFER_LIBRARY;
  EXPECT_EQ(pylInterpretMessage(client, 0, &held, &info), 0) << "a made-up library buffer";
  EXPECT_EQ(lastError().returnCode, PYLRC_BUFFER_ERROR);
}

TEST_F(ApiMessagesTest, ReportWithDefaultOptionsRunsTheProfile) {
  HPYL client = openClient();
  track(client);
  PYLMSG message = textMessage("reported");
  PYLEXCEPTION exception = exceptionRecord();
  exception.ErrorData.Error.Status = PYLERRSTAT_MAIN;
  exception.ErrorData.Error.Main.CompCode = 2;
  exception.ErrorData.Error.Main.ReturnCode = PYLRC_INVALID_SERVICE;
  std::strcpy(exception.ErrorData.QueueName, "REPORTQ");
  EXPECT_EQ(pylReportError(client, nullptr, &message, &exception, nullptr, nullptr), 1)
      << lastError().text;
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_SERVICE) << "the reported error is the thread's";

  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 1;
  options.ErrorOptions = PYLEPOPT_NO_EMS | PYLEPOPT_NO_NOTIFY;
  EXPECT_EQ(pylReportError(client, &options, &message, &exception, nullptr, nullptr), 1);
  EXPECT_EQ(options.ReturnCode, PYLRC_INVALID_SERVICE);
  EXPECT_EQ(options.Actions & (VELA_REPORT_EMS | VELA_REPORT_NOTIFY), 0u);

  HTHEME bogus = 0x1234;
  EXPECT_EQ(pylReportError(client, &options, &message, &exception, nullptr, &bogus), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_THEME);
  exception.Version = 1;
  EXPECT_EQ(pylReportError(client, nullptr, &message, &exception, nullptr, nullptr), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_INVALID_PARAMETER);
}

TEST_F(ApiMessagesTest, ExceptionPutRefusesDatagramAndNotify) {
  HPYL client = openClient();
  track(client);
  PYLMSG message = textMessage("exceptional");
  PYLEXCEPTION exception = exceptionRecord();
  for (uint32_t refused : {PYLPOPT_DATAGRAM, PYLPOPT_NOTIFY}) {
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    options.Options = refused;
    HTHEME theme = 0;
    EXPECT_EQ(pylPutException(client, nullptr, &message, &exception, &options, nullptr, &theme), 0);
    const LastError error = lastError();
    EXPECT_EQ(error.returnCode, PYLRC_INVALID_OPTIONS) << refused;
    EXPECT_EQ(error.position, 15);
    EXPECT_EQ(error.text, "NOTIFY/DATAGRAM option invalid for PutException");
    EXPECT_EQ(theme, 0u) << "no theme is left behind";
  }
}

}  // namespace
}  // namespace pyl::test
