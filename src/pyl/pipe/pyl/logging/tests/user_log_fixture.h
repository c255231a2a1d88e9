// A user log file of its own for the calling thread's context, and a fixed
// clock at 2004/10/09 15:24:17.005 UTC.
#pragma once

#include <string>

#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "logging/pyl_log.h"
#include "logging/tests/logging_fixture.h"

namespace pyl::test {

// The line prefix of the fixed clock.
inline constexpr const char kStamp[] = "2004/10/09,15:24:17.005,";

// Points the calling thread's context at a log file in a temporary folder, with short retries and
// a fixed clock. The context outlives the test, so SetUp saves the settings before changing them
// and TearDown puts them back.
class UserLogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    context_ = pylContextAccess();
    saved_ = context_->userLog;
    savedLocalTime_ = context_->logLocalTime;
    useLogFile(folder_.file("pyluser.log"));
    context_->userLog.retryCount = 3;
    context_->userLog.retryDelay = 1;
    // Zero keeps the stamps in UTC, so they match kStamp in any time zone.
    context_->logLocalTime = 0;
  }
  void TearDown() override {
    context_->userLog = saved_;
    context_->logLocalTime = savedLocalTime_;
  }

  void useLogFile(const std::string& path) { copyField(context_->userLog.fileName, path.c_str()); }
  std::string logged() const { return readFile(context_->userLog.fileName); }

  // Leaves the data buffer null with both lengths 0. The text is held by pointer and must outlive
  // the record.
  static PYLLOGDATA record(uint32_t severity, uint32_t format, const char* text) {
    PYLLOGDATA log{};
    log.Signature = PYLLOGDATA_SIGNATURE;
    log.Version = PYLLOGDATA_VERSION_1;
    log.Severity = severity;
    log.Format = format;
    log.pUserText = const_cast<char*>(text);
    return log;
  }
  // Buffer size and data length are given separately, so a test can make them disagree. The data
  // is not copied.
  static void attach(PYLLOGDATA& log, const void* data, uint32_t bufLen, uint32_t dataLen) {
    log.DataBuf.pBuffer = const_cast<void*>(data);
    log.DataBuf.BufLen = bufLen;
    log.DataLen = dataLen;
  }

  TempFolder folder_;
  // The 5 is milliseconds and appears as .005 in kStamp.
  FixedClock clock_{{utcSeconds(2004, 10, 9, 15, 24, 17), 5}};
  PylThreadContext* context_ = nullptr;
  PylUserLogSettings saved_{};
  uint32_t savedLocalTime_ = 0;
};

}  // namespace pyl::test
