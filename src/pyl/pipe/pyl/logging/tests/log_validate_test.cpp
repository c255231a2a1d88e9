/*
 * Checks which log records pylLogValidate accepts and which it refuses. The table-driven test
 * builds a valid record, spoils it as its case says, and compares the recorded error code and
 * position; the plain tests cover records at the limits and a null record.
 */
#include "logging/tests/user_log_fixture.h"

#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

struct LogValidateCase {
  const char* title;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*spoil)(PYLLOGDATA&);
  uint32_t returnCode;
  int32_t position;
};

// GoogleTest finds this by argument lookup and shows the title instead of the raw bytes of the
// case.
void PrintTo(const LogValidateCase& c, std::ostream* os) { *os << c.title; }

class LogValidate : public UserLogTest, public ::testing::WithParamInterface<LogValidateCase> {};

// Eight bytes with the terminator, which makes a DataLen of 9 the first that does not fit.
char kData[8] = "1234567";

TEST_P(LogValidate, RefusesInOrder) {
  const LogValidateCase& c = GetParam();
  // Must be valid before spoiling, or an earlier check would refuse it and report another
  // position.
  PYLLOGDATA log = record(2, 4, "text");
  attach(log, kData, sizeof kData, 4);
  c.spoil(log);
  EXPECT_EQ(pylLogValidate(&log), 0) << c.title;
  EXPECT_RECORDED(c.returnCode, c.position);
  // For other return codes the type is compared with itself, so it is pinned just for invalid
  // parameters.
  EXPECT_EQ(mainError().errorType,
            c.returnCode == PYLRC_INVALID_PARAMETER ? PYLETYPE_API : mainError().errorType);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, LogValidate,
    ::testing::Values(LogValidateCase{"signature", [](PYLLOGDATA& l) { l.Signature = 0; },
                                      PYLRC_INVALID_PARAMETER, 1},
                      LogValidateCase{"version", [](PYLLOGDATA& l) { l.Version = 2; },
                                      PYLRC_INVALID_PARAMETER, 1},
                      LogValidateCase{"severity", [](PYLLOGDATA& l) { l.Severity = 4; },
                                      PYLRC_INVALID_PARAMETER, 2},
                      LogValidateCase{"format", [](PYLLOGDATA& l) { l.Format = 8; },
                                      PYLRC_INVALID_PARAMETER, 3},
                      LogValidateCase{"data length", [](PYLLOGDATA& l) { l.DataLen = 9; },
                                      PYLRC_INVALID_PARAMETER, 4},
                      LogValidateCase{"buffer",
                                      [](PYLLOGDATA& l) {
                                        l.DataBuf.pBuffer = nullptr;
                                        // A length of 0 passes the length check, so the refusal
                                        // comes from the null pointer beside a BufLen that is
                                        // still 8.
                                        l.DataLen = 0;
                                      },
                                      PYLRC_BUFFER_ERROR, 1}));

TEST_F(UserLogTest, ValidRecordsPass) {
  // Severity 3 and format 7 lie just below the refused 4 and 8, and the data fills its buffer
  // exactly.
  PYLLOGDATA log = record(3, 7, nullptr);
  attach(log, kData, sizeof kData, sizeof kData);
  EXPECT_EQ(pylLogValidate(&log), 1);
  // A null buffer is accepted when its length is 0 as well.
  PYLLOGDATA empty = record(0, 0, nullptr);
  EXPECT_EQ(pylLogValidate(&empty), 1);
  EXPECT_EQ(mainError().returnCode, 0u);
}

TEST_F(UserLogTest, MissingRecordIsRefused) {
  EXPECT_EQ(pylLogValidate(nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

}  // namespace
}  // namespace pyl::test
