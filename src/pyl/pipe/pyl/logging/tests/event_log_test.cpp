#include "logging/tests/user_log_fixture.h"

#include "core/record_error.h"
#include "core/sys_config.h"
#include "pylxtra/pyl_error_codes.h"
#include "vela_test/user_locale.h"

namespace pyl::test {
namespace {

// Event-log entries go to a file of the test's own.
class EventLogTest : public UserLogTest {
 protected:
  std::string events() const { return readFile(eventFile_); }

  std::string eventFile_ = folder_.file("events.log");
  ScopedEnv eventLog_{PYL_SYSLOG_FILE_VARIABLE, eventFile_.c_str()};
};

TEST_F(EventLogTest, SystemLogLineCarriesStampSeverityAndBinaryData) {
  const unsigned char data[] = {0x00, 0xAB, 0x7F};
  PYLLOGDATA log = record(3, 4, "line one");
  attach(log, data, sizeof data, 1);
  ASSERT_EQ(pylDoWriteLog(context_, &log, 0), 1);
  log.Format = 3;
  log.Severity = 0;
  ASSERT_EQ(pylDoWriteLog(context_, &log, 0), 1);
  EXPECT_EQ(events(), std::string("Vela Error,") + kStamp + "Severe,line one Data(00AB7F)\n" +
                          "Vela Information,line one\n");
  EXPECT_EQ(logged(), "");  // nothing reaches the user log
}

TEST_F(EventLogTest, EventTypesFollowTheSeverity) {
  const std::pair<int32_t, const char*> cases[] = {{0, "Vela Information,t\n"},
                                                   {1, "Vela Warning,t\n"},
                                                   {2, "Vela Error,t\n"},
                                                   {3, "Vela Error,t\n"},
                                                   {-5, "Vela Error,t\n"}};
  std::string expected;
  for (auto [severity, line] : cases) {
    EXPECT_EQ(pylEventLog("t", severity, nullptr), 1);
    expected += line;
  }
  EXPECT_EQ(events(), expected);
}

TEST_F(EventLogTest, AnUnreachableLogReportsZeroAndRecordsNothing) {
  ScopedEnv gone(PYL_SYSLOG_FILE_VARIABLE, folder_.file("missing/events.log").c_str());
  EXPECT_EQ(pylEventLog("t", 2, nullptr), 0);
  EXPECT_EQ(mainError().returnCode, 0u);
}

TEST_F(EventLogTest, RecordedErrorsReachTheEventLogByTheLogMask) {
  const uint32_t savedMask = context_->logMask;
  context_->logMask = PYLETYPE_CRITICAL | PYLETYPE_ERROR;
  PYL_RECORD_ERROR(PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_CLIB, 28, 3, PYLETYPE_ERROR, "No space");
  PYL_RECORD_ERROR(PYLRC_NO_MSG_AVAILABLE, PYLOPTYPE_PYL, 20, 1, PYLETYPE_TRANSIENT, "Empty");
  PYL_RECORD_ERROR(PYLRC_INVALID_HANDLE, PYLOPTYPE_PYL, 10, 2, PYLETYPE_CRITICAL, "Bad");
  context_->logMask = savedMask;
  const std::string lines = events();
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
  EXPECT_EQ(lines.rfind("Vela Error,Error(PYLRC_RESOURCE_PROBLEM", 0), 0u) << lines;
  EXPECT_NE(lines.find("Data(No space)"), std::string::npos) << lines;
  // A critical error has error type 1, which the event log takes for a warning.
  EXPECT_NE(lines.find("\nVela Warning,Error(PYLRC_INVALID_HANDLE"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("PYLRC_NO_MSG_AVAILABLE"), std::string::npos) << lines;
}

struct LevelCase {
  const char* value;
  uint32_t mask;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << (c.value ? c.value : "unset"); }

class LogLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevel, WordsOfPYLLOGSetTheMask) {
  ScopedEnv level("PYLLOG", GetParam().value);
  EXPECT_EQ(pylGetLogLevel(), GetParam().mask) << (GetParam().value ? GetParam().value : "unset");
}

INSTANTIATE_TEST_SUITE_P(Values, LogLevel,
                         ::testing::Values(LevelCase{nullptr, 0x3}, LevelCase{"", 0x1},
                                           LevelCase{"error", 0x3}, LevelCase{"TRANS api", 0xD},
                                           LevelCase{"  Api   Trans  Error ", 0xF},
                                           LevelCase{"bogus", 0x1},
                                           // Only the first ten words count.
                                           LevelCase{"a b c d e f g h i j API", 0x1},
                                           LevelCase{"a b c d e f g h i API", 0x9}));

// Under a Turkish locale the C library folds "api" and "API" apart; the words
// still compare as in the "C" locale.
TEST(LogLevelUnderTurkishLocales, WordsWithAnIStillCount) {
  for (const char* name : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    VELA_USER_LOCALE(turkish, name);
    ScopedEnv level("PYLLOG", "error trans api");
    EXPECT_EQ(pylGetLogLevel(), 0xFu) << name;
  }
}

TEST(ParseLine, SplitsInPlaceAndSkipsLeadingBlanks) {
  char line[] = "one, two,,  three ,four";
  char* words[PYL_PARSE_MAX_WORDS + 1];
  int count = -1;
  pylParseLine(line, &count, words, ",");
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(words[0], "one");
  EXPECT_STREQ(words[1], "two");
  EXPECT_STREQ(words[2], "three ");
  EXPECT_STREQ(words[3], "four");
  EXPECT_EQ(words[4], nullptr);
  EXPECT_GE(words[0], line);
  EXPECT_LT(words[3], line + sizeof line);
}

TEST(ParseLine, EmptyLineHasNoWords) {
  char line[] = "   ";
  char* words[PYL_PARSE_MAX_WORDS + 1];
  int count = -1;
  pylParseLine(line, &count, words, " ");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(words[0], nullptr);
}

}  // namespace
}  // namespace pyl::test
