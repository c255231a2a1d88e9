#include <cstring>
#include <string>

#include "core/record_error.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class RecordError : public test::CoreTest {
 protected:
  PylThreadContext& context() { return *pylContextAccess(); }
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
  EXPECT_EQ(info.Main.LastErrorType, PYLETYPE_ERROR);
}

TEST_F(RecordError, PushWithoutMainKeepsThePushBit) {
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR | PYLETYPE_PUSH, "pushed");
  EXPECT_EQ(context().errorInfo.Main.LastErrorType, PYLETYPE_ERROR | PYLETYPE_PUSH);
}

TEST_F(RecordError, ForceMainReplacesTheMainResult) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "first");
  record(PYLRC_INVALID_ROUTE, PYLETYPE_API | PYLETYPE_FORCE_MAIN, "forced");
  const PYLERRINFO_1& info = context().errorInfo;
  EXPECT_EQ(info.Main.LastReturnCode, PYLRC_INVALID_ROUTE);
  EXPECT_EQ(info.Main.LastErrorType, PYLETYPE_API);
  EXPECT_FALSE(info.Status & PYLERRSTAT_SUB);
}

TEST_F(RecordError, ErrorActionFlagLeavesTheImageButNotTheStatus) {
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "caller's error");
  PYLERRINFO_1 before = context().errorInfo;
  context().errorActionFlag = 1;
  record(PYLRC_INVALID_ROUTE, PYLETYPE_ERROR, "core's own");
  context().errorActionFlag = 0;
  EXPECT_EQ(std::memcmp(&before, &context().errorInfo, sizeof before), 0);
  EXPECT_EQ(context().errorStatus.Sub.ReturnCode, PYLRC_INVALID_ROUTE);
}

TEST_F(RecordError, TextBufferGrowsToTheNeededSizeAndIsReused) {
  std::string longText(500, 'x');
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, longText.c_str());
  uint32_t grown = context().mainTextSize;
  const PYLSUBERRINFO_1& main = context().errorInfo.Main;
  EXPECT_EQ(grown, main.LastModuleLen + main.LastBuildLen + 500 + 3);
  clearErrors();
  record(PYLRC_INVALID_THEME, PYLETYPE_ERROR, "short");
  EXPECT_EQ(context().mainTextSize, grown);
  EXPECT_STREQ(context().errorInfo.Main.Data, "short");
}

TEST_F(RecordError, DefaultLogMaskLogsErrorsButNotTransients) {
  EXPECT_TRUE(errorIsLogged(context(), PYLETYPE_CRITICAL));
  EXPECT_TRUE(errorIsLogged(context(), PYLETYPE_ERROR));
  EXPECT_FALSE(errorIsLogged(context(), PYLETYPE_TRANSIENT));
}

}  // namespace
}  // namespace pyl
