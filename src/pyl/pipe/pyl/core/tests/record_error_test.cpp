/*
 * Tests how errors are recorded in the thread's context: codes in the error status, and codes with
 * texts in the error image, each with a main and a sub result. The bits in the error type decide
 * where a new record goes, and clearing the records lets the next one become main again. Some
 * tests store texts measured beforehand to check that buffers are reused correctly. The last one
 * counts lines in a log file to see when an error is logged.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "core/record_error.h"
#include "core/sys_log.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class RecordError : public test::CoreTest {
 protected:
  PylThreadContext& context() { return *pylContextAccess(); }
  // Position 7 is the same for every record made here. The macro takes the module from the place
  // where it is expanded, so the tests expect this file's name without its directory.
  void record(uint32_t rc, uint32_t type, const char* text) {
    PYL_RECORD_CORE_ERROR(rc, 7, type, text);
  }
};

TEST_F(RecordError, SecondErrorBecomesTheSubResult) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "first");
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR, "second");
  const PYLERRINFO_1& info = context().errorInfo;
  EXPECT_EQ(info.Status, PYLERRSTAT_MAIN | PYLERRSTAT_SUB);
  EXPECT_EQ(info.Main.LastReturnCode, PYLRC_INVALID_THEME);
  EXPECT_STREQ(info.Main.Data, "first");
  EXPECT_EQ(info.Sub.LastReturnCode, PYLRC_INVALID_ROUTE);
  EXPECT_STREQ(info.Sub.Data, "second");
  EXPECT_STREQ(info.Main.LastModule, "record_error_test.cpp");
  EXPECT_EQ(context().errorStatus.Main.ReturnCode, PYLRC_INVALID_THEME);
}

TEST_F(RecordError, PushMovesTheMainResultWithItsTexts) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "old main");
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR | PYLETYPE_PUSH, "new main");
  const PYLERRINFO_1& info = context().errorInfo;
  EXPECT_EQ(info.Sub.LastReturnCode, PYLRC_INVALID_THEME);
  EXPECT_STREQ(info.Sub.Data, "old main");
  EXPECT_EQ(info.Main.LastReturnCode, PYLRC_INVALID_ROUTE);
  EXPECT_STREQ(info.Main.Data, "new main");
  // The push bit only directs the record; once the old main result has moved down, it is not kept
  // in the stored type.
  EXPECT_EQ(info.Main.LastErrorType, PYLETYPE_ERROR);
}

TEST_F(RecordError, PushWithoutMainKeepsThePushBit) {
  // With no main result there is nothing to move down, and the bit stays in the stored type. Code
  // that compares LastErrorType has to allow for both forms.
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR | PYLETYPE_PUSH, "pushed");
  EXPECT_EQ(context().errorInfo.Main.LastErrorType, PYLETYPE_ERROR | PYLETYPE_PUSH);
}

TEST_F(RecordError, ForceMainReplacesTheMainResult) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "first");
  record(PYLRC_INVALID_ROUTE, PYLETYPE_API | PYLETYPE_FORCE_MAIN, "forced");
  const PYLERRINFO_1& info = context().errorInfo;
  EXPECT_EQ(info.Main.LastReturnCode, PYLRC_INVALID_ROUTE);
  EXPECT_EQ(info.Main.LastErrorType, PYLETYPE_API);
  // The first error is dropped, not moved down, so no sub result appears. PYLETYPE_FORCE_MAIN is
  // also left out of the stored type.
  EXPECT_FALSE(info.Status & PYLERRSTAT_SUB);
}

TEST_F(RecordError, ErrorActionFlagLeavesTheImageButNotTheStatus) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "caller's error");
  // A copy, since a reference would compare the image with itself.
  PYLERRINFO_1 before = context().errorInfo;
  // While this flag is set the image is frozen, but the status still takes the new error, as its
  // sub result because the caller's error is already main.
  context().errorActionFlag = 1;
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR, "core's own");
  context().errorActionFlag = 0;
  EXPECT_EQ(std::memcmp(&before, &context().errorInfo, sizeof before), 0);
  EXPECT_EQ(context().errorStatus.Sub.ReturnCode, PYLRC_INVALID_ROUTE);
}

// The clear leaves no byte of the status behind, whatever wrote it, and
// the error image's status only while no error action runs.
TEST_F(RecordError, ClearZeroesEveryByteOfTheStatus) {
  for (const uint32_t actionFlag : {0u, 1u}) {
    SCOPED_TRACE(actionFlag);
    // Fills padding as well as fields with a nonzero value, so each byte the clear leaves out is
    // counted below.
    std::memset(static_cast<void*>(&context().errorStatus), 0xA5, sizeof context().errorStatus);
    context().errorInfo.Status = PYLERRSTAT_MAIN;
    context().errorActionFlag = actionFlag;
    clearRecordedErrors(context());
    context().errorActionFlag = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&context().errorStatus);
    size_t left = 0;
    for (size_t i = 0; i < sizeof context().errorStatus; ++i) left += bytes[i] != 0;
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(context().errorInfo.Status, actionFlag ? PYLERRSTAT_MAIN : 0u);
  }
}

TEST_F(RecordError, TextBufferGrowsToTheNeededSizeAndIsReused) {
  std::string longText(500, 'x');
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, longText.c_str());
  uint32_t grown = context().mainTextSize;
  const PYLSUBERRINFO_1& main = context().errorInfo.Main;
  // The size is exact: module, build and data texts with one terminator each, so the 500
  // characters of data account for 501 bytes.
  EXPECT_EQ(grown, main.LastModuleLen + main.LastBuildLen + 500 + 3);
  clearErrors();
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "short");
  // A shorter text does not shrink the buffer, and clearing the errors does not give it up.
  EXPECT_EQ(context().mainTextSize, grown);
  EXPECT_STREQ(context().errorInfo.Main.Data, "short");
}

// Texts measured once are stored again without their copy while the
// buffer still holds them; any other record in between has them copied anew.
TEST_F(RecordError, TextsMeasuredOnceAreRightAfterAnyOtherRecord) {
  static const ErrorInfoTexts kept = errorInfoTexts("/src/kept_texts.cpp", "keptFn", "kept");
  auto storeKept = [&](uint32_t type) {
    pylStoreErrInfo(&context(), 0, PYLRC_OK, PYLOPTYPE_PYL, PYLRC_OK, 0, type, 1, kept);
  };
  auto expectKept = [](const PYLSUBERRINFO_1& info) {
    EXPECT_STREQ(info.LastModule, "kept_texts.cpp");
    EXPECT_STREQ(info.LastFunction, "keptFn");
    EXPECT_STREQ(info.Data, "kept");
    EXPECT_EQ(info.DataLen, 4u);
  };
  storeKept(PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN);
  expectKept(context().errorInfo.Main);
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN, "other text");
  EXPECT_STREQ(context().errorInfo.Main.Data, "other text");
  // The other text has overwritten the main buffer, so this store must copy the kept texts again.
  // The one after it has nothing in between and may find them still in place. PYLETYPE_FORCE_MAIN
  // keeps these records on the main result.
  storeKept(PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN);
  expectKept(context().errorInfo.Main);
  storeKept(PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN);
  expectKept(context().errorInfo.Main);
  // A push moves the kept texts to the sub buffer and fills the main one.
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR | PYLETYPE_PUSH, "pushed over");
  expectKept(context().errorInfo.Sub);
  EXPECT_STREQ(context().errorInfo.Main.Data, "pushed over");
  // The main buffer now holds the pushed text, although the kept texts were the last ones
  // measured. They have to be copied in again without disturbing the same texts in the sub result.
  storeKept(PYLETYPE_ERROR | PYLETYPE_FORCE_MAIN);
  expectKept(context().errorInfo.Main);
  expectKept(context().errorInfo.Sub);
}

// The success every call stores at its end, after the gate cleared the
// status: whatever the call before left, the main record is the success
// with its own words and texts; an error of the call itself stays main and
// the success goes below it.
TEST_F(RecordError, EachCallsSuccessIsStoredWhateverTheCallBeforeLeft) {
  // Function and data are null here, and must come back as null pointers with a data length of 0,
  // not as empty strings.
  static const ErrorInfoTexts kept = errorInfoTexts("/src/call_end.cpp", nullptr, nullptr);
  auto storeSuccess = [&] {
    pylStoreErrInfo(&context(), 0, PYLRC_OK, PYLOPTYPE_PYL, PYLRC_OK, 0, PYLETYPE_ERROR, 42, kept);
  };
  auto expectSuccess = [](const PYLSUBERRINFO_1& info) {
    EXPECT_EQ(info.Signature, PYLSUBERRINFO_SIGNATURE);
    EXPECT_EQ(info.LastCompCode, 0u);
    EXPECT_EQ(info.LastReturnCode, uint32_t{PYLRC_OK});
    EXPECT_EQ(info.LastReason, uint32_t{PYLRC_OK});
    EXPECT_EQ(info.LastPosition, 0);
    EXPECT_EQ(info.LastErrorType, uint32_t{PYLETYPE_ERROR});
    EXPECT_EQ(info.LastLineNum, 42u);
    EXPECT_STREQ(info.LastModule, "call_end.cpp");
    EXPECT_EQ(info.LastFunction, nullptr);
    EXPECT_EQ(info.Data, nullptr);
    EXPECT_EQ(info.DataLen, 0u);
  };
  struct Case {
    const char* before;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"a success", [] {}},
      {"a failure", [this] { record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "failed"); }},
      {"a failure with a sub result",
       [this] {
         record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "first");
         record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR | PYLETYPE_PUSH, "pushed");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    clearRecordedErrors(context());
    // Fills the main result first, so run() starts from an existing record and not from a cleared
    // context.
    storeSuccess();
    c.run();
    // Stands for the clear between two calls. Without it the next success would go below the
    // existing main result, as the second store further down shows.
    clearRecordedErrors(context());
    storeSuccess();
    EXPECT_EQ(context().errorInfo.Status, uint32_t{PYLERRSTAT_MAIN});
    expectSuccess(context().errorInfo.Main);
    // Stored again within the same call, it goes below the first.
    storeSuccess();
    EXPECT_EQ(context().errorInfo.Status, uint32_t{PYLERRSTAT_MAIN | PYLERRSTAT_SUB});
    expectSuccess(context().errorInfo.Main);
    expectSuccess(context().errorInfo.Sub);
  }
  // An error of the call itself stays the main result.
  clearRecordedErrors(context());
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "in this call");
  // The success carries no push or force bit, so it cannot displace the error already recorded.
  storeSuccess();
  EXPECT_EQ(context().errorInfo.Status, uint32_t{PYLERRSTAT_MAIN | PYLERRSTAT_SUB});
  EXPECT_STREQ(context().errorInfo.Main.Data, "in this call");
  expectSuccess(context().errorInfo.Sub);
}

TEST_F(RecordError, DefaultLogMaskLogsErrorsButNotTransients) {
  EXPECT_TRUE(errorIsLogged(context(), PYLETYPE_CRITICAL));
  EXPECT_TRUE(errorIsLogged(context(), PYLETYPE_ERROR));
  EXPECT_FALSE(errorIsLogged(context(), PYLETYPE_TRANSIENT));
}

// The system log lines of one test, from a file of its own.
class LoggedLines {
 public:
  // The process id keeps test processes running side by side from sharing a file, and removing a
  // leftover of the same name makes the count start at 0.
  LoggedLines() : path_(::testing::TempDir() + "pyl_expected_" + std::to_string(::getpid())) {
    std::remove(path_.c_str());
    ::setenv(PYL_SYSLOG_FILE_VARIABLE, path_.c_str(), 1);
  }
  ~LoggedLines() {
    ::unsetenv(PYL_SYSLOG_FILE_VARIABLE);
    std::remove(path_.c_str());
  }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;
  size_t count() const {
    // Opened anew for each count, so lines added since the last one are seen. A file that does not
    // exist yet gives no lines and counts as 0.
    std::ifstream file(path_);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    return lines;
  }

 private:
  std::string path_;
};

TEST_F(RecordError, AnExpectedErrorIsStoredButLoggedOnlyWhenTheCallerGivesUp) {
  // Created before the first record, so that all log lines of this test land in its file.
  LoggedLines logged;
  {
    // While this object is in scope an error with its code is stored as usual but its log line is
    // held back.
    PylExpectedError expected(PYLRC_BUFFER_TOO_SMALL);
    record(PYLRC_BUFFER_TOO_SMALL, PYLETYPE_ERROR, "too small");
    EXPECT_EQ(context().errorStatus.Main.ReturnCode, PYLRC_BUFFER_TOO_SMALL);
    EXPECT_EQ(logged.count(), 0u);
    // Cleared before the next attempt, which succeeds: nothing to report.
    clearRecordedErrors(context());
    // The report depends on what is still recorded: after the clear there is no error left, so no
    // line is written.
    expected.report();
    EXPECT_EQ(logged.count(), 0u);
    // Another code is no retry: logged at once.
    record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "other");
    EXPECT_EQ(logged.count(), 1u);
    clearRecordedErrors(context());
    {
      // Only the innermost scope is consulted. It expects a different code, so the error the outer
      // scope would hold back is logged at once and the count goes from 1 to 2.
      PylExpectedError inner(PYLRC_NO_MSG_AVAILABLE);
      record(PYLRC_BUFFER_TOO_SMALL, PYLETYPE_ERROR, "the innermost decides");
      EXPECT_EQ(logged.count(), 2u);
    }
    clearRecordedErrors(context());
    record(PYLRC_BUFFER_TOO_SMALL, PYLETYPE_ERROR, "given up");
    EXPECT_EQ(logged.count(), 2u);
    // The error is still recorded this time, so the report writes the line that was held back, the
    // third.
    expected.report();
    EXPECT_EQ(logged.count(), 3u);
    // A second report of the same error adds nothing; the count stays at 3.
    expected.report();
    EXPECT_EQ(logged.count(), 3u);
  }
  clearRecordedErrors(context());
  // The scope has ended, so the same code is logged immediately again, as the fourth line.
  record(PYLRC_BUFFER_TOO_SMALL, PYLETYPE_ERROR, "no scope");
  EXPECT_EQ(logged.count(), 4u);
}

}  // namespace
}  // namespace pyl
