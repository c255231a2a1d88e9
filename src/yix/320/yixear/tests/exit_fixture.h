// A connection of the server element YIXSRV, whose directory entry names
// yixear as its error-analysis exit, and the errors a test hands the
// exit through pylReportError as a messaging call or a connector report
// would hand them. The event log goes to a file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "oslayer/event_log_file.h"
#include "pyl/pyl.h"
#include "yixerf/yixerf.h"

namespace yixear::test {

inline constexpr uint32_t kReset = VELA_REPORT_RESET;
inline constexpr uint32_t kLogAndEms = VELA_REPORT_LOG | VELA_REPORT_EMS;

struct Setting {
  const char* name;
  std::string value;
};

class YixearExit : public ::testing::Test {
 protected:
  void SetUp() override {
    const Setting settings[] = {
        {"PYLDIREXITS", "pyltestfixdir"},
        {"PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/tests/data/yixear_fixture.txt"},
        {"NLS1_LOCALEDIR", "/usr/share/locale"},
        {"PYLNODENAME", "YIXNODE"}};
    for (const Setting& s : settings) ::setenv(s.name, s.value.c_str(), 1);
    PYLAPPDEF definition{};
    definition.Signature = PYLAPPDEF_SIGNATURE;
    definition.Version = 3;
    std::memset(definition.Name, ' ', sizeof definition.Name);
    std::memcpy(definition.Name, "YIXSRV", 6);
    ASSERT_EQ(pylServerInitialize(&definition, &handle_), 1) << lastError();
  }
  void TearDown() override {
    if (handle_) pylTerminate(&handle_);
  }

  static std::string lastError() {
    PYLERROR error{};
    pylGetLastError(&error);
    char text[256];
    uint32_t length = sizeof text;
    pylFormatError(&error.Main, 1, text, &length);
    return text;
  }
  std::string events() const { return log_.lines(); }
  std::size_t eventsWith(const std::string& text) const { return log_.count(text); }

  // The core fills the program name of the exception from the process.
  static PYLEXCEPTION exception(int32_t callType, uint32_t returnCode, uint32_t opType = 0) {
    PYLEXCEPTION e{};
    e.Signature = PYLEXCEPTION_SIGNATURE;
    e.Version = PYLEXCEPTION_VERSION_2;
    e.ErrorData.CallType = callType;
    e.ErrorData.Error.Status = PYLERRSTAT_MAIN;
    e.ErrorData.Error.Main.CompCode = returnCode ? 2 : 0;
    e.ErrorData.Error.Main.ReturnCode = returnCode;
    e.ErrorData.Error.Main.OpType = opType;
    e.ErrorData.Error.Main.Reason = returnCode;
    return e;
  }

  // A messaging-call error as the core hands it over; the actions chosen.
  uint32_t callError(int32_t callType, uint32_t returnCode, uint32_t opType = 100) {
    PYLEXCEPTION e = exception(callType, returnCode, opType);
    return report(e);
  }

  // A connector report with its record as user data; the actions chosen.
  uint32_t connectorReport(uint32_t eventId, YIXEARDATA& data, int32_t size = sizeof(YIXEARDATA)) {
    PYLEXCEPTION e = exception(0, eventId);
    e.ExceptionFlags = PYLEXC_USER_DATA;
    e.UserData.UserBuf.pBuffer = &data;
    e.UserData.UserBuf.BufLen = sizeof data;
    e.UserData.UserBufLen = size;
    return report(e);
  }

  uint32_t report(PYLEXCEPTION& e) {
    PYLEPOPT_1 options{};
    options.Signature = PYLEPOPT_SIGNATURE;
    options.Version = 1;
    PYLMSG message = yixStringMessage(nullptr, 0);
    EXPECT_EQ(pylReportError(handle_, &options, &message, &e, nullptr, nullptr), 1);
    return options.DefaultAction;
  }

  static YIXEARDATA record(const char* id = "") {
    YIXEARDATA data{};
    data.ConnectorName = "TestCon";
    data.ErrorId = id;
    data.ErrorIdLength = static_cast<uint32_t>(std::strlen(id));
    data.Inserts[0] = "D1";
    data.EmsService = "";
    return data;
  }

  osl::testing::EventLogFile log_{std::string("yixear_") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  HPYL handle_ = 0;
};

}  // namespace yixear::test
