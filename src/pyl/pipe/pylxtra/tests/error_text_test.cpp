/*
 * Checks the readable text made from error entries and from the larger error info records. A table
 * of results covers the naming of codes, operation types, reasons and error types, and further
 * tests cover locale, the data option and unterminated data. The size argument works both ways: it
 * brings the buffer capacity in and is raised to the size needed when the text does not fit. The
 * capacity tests put guard bytes around the buffer to catch stray writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pylxtra/pyl_error.h"
#include "vela_test/user_locale.h"

namespace {

// The entry starts zeroed and strncpy leaves the last byte of Data alone, so the text is
// terminated even when it is cut.
PYLSUBERROR result(uint32_t compCode, uint32_t returnCode, uint32_t opType, uint32_t reason,
                   int32_t position, uint32_t errorType, const char* data = "") {
  PYLSUBERROR r{};
  r.CompCode = compCode;
  r.ReturnCode = returnCode;
  r.OpType = opType;
  r.Reason = reason;
  r.Position = position;
  r.ErrorType = errorType;
  std::strncpy(r.Data, data, sizeof r.Data - 1);
  return r;
}

// The text for return code 7 at position 2 with error type 8. The info records below carry the
// same values, so it is also the base of their expected texts.
constexpr char kParameterError[] =
    "Error(PYLRC_INVALID_PARAMETER) OpType(PYL) Reason() Pos(2) ErrorType(PYLETYPE_API)";

std::string format(const PYLSUBERROR& r, uint32_t options = 0) {
  char text[400];
  uint32_t size = sizeof text;
  pylDoFormatError(&r, options, text, &size);
  // An unchanged size shows that the whole text fitted. If it did not, the expectation fails here,
  // before a cut text is compared.
  EXPECT_EQ(size, sizeof text);
  return text;
}

// Pairs an entry with its exact text, including the trailing space that shortened texts end with.
struct TextCase {
  PYLSUBERROR result;
  const char* expected;
};

class PylDoFormatErrorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PylDoFormatErrorText, ReadsAsExpected) {
  EXPECT_EQ(format(GetParam().result), GetParam().expected);
}

// OpType selects the table that names the reason. Unknown values are printed in hexadecimal:
// return code 999 as 3e7, reason 9999 as 270f. Type 8 with 0x40 and 0x80 added still reads
// PYLETYPE_API, while 0x20 alone is unknown. Warnings and OK results stop after the reason and
// show no position or error type.
INSTANTIATE_TEST_SUITE_P(
    Results, PylDoFormatErrorText,
    ::testing::Values(
        TextCase{result(2, 7, 0, 0, 2, 8), kParameterError},
        TextCase{result(2, 44, 0, 0xC0000005, 1000, 2),
                 "Error(PYLRC_EXCEPTION_CAUGHT) OpType(PYL) Reason(EXCEPTION_ACCESS_VIOLATION) "
                 "Pos(1000) ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 44, 0, 0x120010, 1, 2),
                 "Error(PYLRC_EXCEPTION_CAUGHT) OpType(PYL) Reason(ppfm_fault__quit) Pos(1) "
                 "ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 999, 0, 0, 1, 8),
                 "Error(PYLRC_UNKNOWN_ERROR 3e7) OpType(PYL) Reason() Pos(1) "
                 "ErrorType(PYLETYPE_API)"},
        TextCase{result(2, 42, 1, 2033, 5, 4),
                 "Error(PYLRC_TRANSPORT_FAILURE) OpType(MQSeries) Reason(MQRC_NO_MSG_AVAILABLE) "
                 "Pos(5) ErrorType(PYLETYPE_TRANSIENT)"},
        TextCase{result(2, 42, 1, 9999, 5, 4),
                 "Error(PYLRC_TRANSPORT_FAILURE) OpType(MQSeries) Reason(UNKNOWN 270f) Pos(5) "
                 "ErrorType(PYLETYPE_TRANSIENT)"},
        TextCase{result(2, 42, 2, 0xC00E0003, 1, 2),
                 "Error(PYLRC_TRANSPORT_FAILURE) OpType(MSMQ) Reason(MQ_ERROR_QUEUE_NOT_FOUND) "
                 "Pos(1) ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 48, 4, 109, 1003, 2),
                 "Error(PYLRC_MUTEX_FAILURE) OpType(WindowsNT) Reason(ERROR_BROKEN_PIPE) "
                 "Pos(1003) ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 83, 6, 0x51, 3, 1),
                 "Error(PYLRC_LDAP_SEARCH_FAILURE) OpType(LDAP) Reason(LDAP_SERVER_DOWN) Pos(3) "
                 "ErrorType(PYLETYPE_CRITICAL)"},
        TextCase{result(2, 121, 7, 121, 3, 2),
                 "Error(PYLRC_LDIF_OPEN_FAILURE) OpType(LDIF) Reason(PYLRC_LDIF_OPEN_FAILURE) "
                 "Pos(3) ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 42, 8, 14, 3, 2),
                 "Error(PYLRC_TRANSPORT_FAILURE) OpType(CICS) Reason(PYLRC_CICS_TRUE_INACTIVE) "
                 "Pos(3) ErrorType(PYLETYPE_ERROR)"},
        TextCase{result(2, 42, 9, 50, 3, 4),
                 "Error(PYLRC_TRANSPORT_FAILURE) OpType(TIB/RV) Reason(TIBRV_TIMEOUT) Pos(3) "
                 "ErrorType(PYLETYPE_TRANSIENT)"},
        TextCase{result(2, 46, 10, 0xab, 3, 2),
                 "Error(PYLRC_RESOURCE_PROBLEM) OpType(CT-Library) Reason(ab) Pos(3) "
                 "ErrorType(PYLETYPE_ERROR)"},
        TextCase{
            result(2, 46, 3, 0x1f, -1, 0x20),
            "Error(PYLRC_RESOURCE_PROBLEM) OpType(3) Reason(1f) Pos(-1) ErrorType(UNKNOWN 20)"},
        TextCase{result(2, 0, 0x2a, 0, 0, 8 | 0x40 | 0x80),
                 "Error(PYLRC_OK) OpType(2a) Reason(0) Pos(0) ErrorType(PYLETYPE_API)"},
        TextCase{result(1, 20, 0, 0, 4, 8, "dropped"),
                 "Warning(PYLRC_NO_MSG_AVAILABLE) OpType(PYL) Reason() "},
        TextCase{result(0, 0, 0, 0, 4, 8), "OK(PYLRC_OK) OpType(PYL) Reason() "}));

// The expected reason is taken from strerror at run time, so the test does not depend on the
// wording of one C library.
TEST(PylDoFormatError, RunTimeLibraryReasonUsesItsMessage) {
  EXPECT_EQ(format(result(2, 72, 5, 2, 1, 2)),
            std::string("Error(PYLRC_INVALID_FILENAME) OpType(C-Library) Reason(") +
                std::strerror(2) + ") Pos(1) ErrorType(PYLETYPE_ERROR)");
}

// A host's German locale would give a German text in its own code page.
TEST(PylDoFormatError, RunTimeLibraryReasonIsTheCLocaleTextUnderAUserLocale) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.ISO-8859-1"}) {
    VELA_USER_LOCALE(german, name);
    // The English text is spelled out here because strerror in the test would itself follow the
    // locale that is in force.
    EXPECT_EQ(format(result(2, 72, 5, 2, 1, 2)),
              "Error(PYLRC_INVALID_FILENAME) OpType(C-Library) Reason(No such file or directory) "
              "Pos(1) ErrorType(PYLETYPE_ERROR)")
        << name;
  }
}

// The data text follows after one space. A warning leaves it out even when PYLFMT_DATA is set.
TEST(PylDoFormatError, DataOptionAppendsTheDataTextOfErrorsOnly) {
  const PYLSUBERROR error = result(2, 7, 0, 0, 2, 8, "Data(x) Module(a.c:1)");
  EXPECT_EQ(format(error, PYLFMT_DATA),
            "Error(PYLRC_INVALID_PARAMETER) OpType(PYL) Reason() Pos(2) ErrorType(PYLETYPE_API) "
            "Data(x) Module(a.c:1)");
  const PYLSUBERROR warning = result(1, 7, 0, 0, 2, 8, "Data(x)");
  EXPECT_EQ(format(warning, PYLFMT_DATA), "Warning(PYLRC_INVALID_PARAMETER) OpType(PYL) Reason() ");
}

TEST(PylDoFormatError, UnterminatedDataTextIsReadWithinItsArea) {
  PYLSUBERROR error = result(2, 7, 0, 0, 2, 8);
  // Filling the whole area leaves no terminator, so the reader has to stop at the size of Data.
  // The expected length is the base text, one space and the full area.
  std::memset(error.Data, 'd', sizeof error.Data);
  const std::string text = format(error, PYLFMT_DATA);
  EXPECT_EQ(text.size(), std::strlen(kParameterError) + 1 + sizeof error.Data);
  EXPECT_EQ(text.back(), 'd');
}

// expectedLength counts the characters written without the terminator. expectedSize is the value
// left in the size argument afterwards.
struct CapacityCase {
  uint32_t capacity;
  size_t expectedLength;
  uint32_t expectedSize;
};

class PylDoFormatErrorCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(PylDoFormatErrorCapacity, CutsTerminatesAndReportsTheSizeNeeded) {
  // 80 characters.
  const PYLSUBERROR error = result(2, 5, 0, 0, 2, 8);
  const std::string full = format(error);
  // The cases are worked out for 80 characters plus a terminator, so another length would make
  // their numbers meaningless.
  ASSERT_EQ(full.size(), 80u);
  char buffer[128];
  std::memset(buffer, '#', sizeof buffer);
  char* text = buffer + 8;  // guard bytes on both sides
  uint32_t size = GetParam().capacity;
  pylDoFormatError(&error, 0, text, &size);
  EXPECT_EQ(size, GetParam().expectedSize);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], '#') << "written before the buffer";
  // With no capacity not even a terminator may be written, so there is no string to compare.
  if (GetParam().capacity == 0) {
    EXPECT_EQ(text[0], '#');
    return;
  }
  EXPECT_EQ(std::string(text), full.substr(0, GetParam().expectedLength));
  // The largest capacity is 100, which puts this byte at buffer[108], still inside the 128 filled
  // with '#'.
  EXPECT_EQ(text[GetParam().capacity], '#') << "written beyond the capacity";
}

// Capacity 10 holds 9 characters and the terminator and reports 81. Capacity 80 is one byte short
// and 81 fits exactly. At 100 the size stays 100, because it is not lowered to the length used.
INSTANTIATE_TEST_SUITE_P(Capacities, PylDoFormatErrorCapacity,
                         ::testing::Values(CapacityCase{10, 9, 81}, CapacityCase{1, 0, 81},
                                           CapacityCase{0, 0, 81}, CapacityCase{80, 79, 81},
                                           CapacityCase{81, 80, 81}, CapacityCase{100, 80, 100}));

// Builds an info record whose codes match kParameterError. The pointers are stored as they are, so
// the texts must outlive the record.
PYLSUBERRINFO_1 info(const char* data, const char* module, const char* build,
                     const char* function) {
  PYLSUBERRINFO_1 i{};
  i.Signature = PYLSUBERRINFO_SIGNATURE;
  i.Version = 1;
  i.LastCompCode = 2;
  i.LastReturnCode = 7;
  i.LastPosition = 2;
  i.LastErrorType = 8;
  // Each text travels with its length, and a null text gets length 0, which marks the piece as
  // absent.
  auto set = [](const char* text, const char*& pointer, uint32_t& length) {
    pointer = text;
    length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
  };
  set(data, i.Data, i.DataLen);
  set(module, i.LastModule, i.LastModuleLen);
  set(build, i.LastBuild, i.LastBuildLen);
  set(function, i.LastFunction, i.LastFunctionLen);
  i.LastLineNum = 77;
  return i;
}

TEST(PylDoFormatErrInfo, AppendsThePresentPiecesInOrder) {
  const PYLSUBERRINFO_1 record = info("bad", "pylcore.c", "QUVO", "pylPut");
  char text[400];
  uint32_t size = sizeof text;
  pylDoFormatErrInfo(&record, PYLFMT_DATA, text, &size);
  EXPECT_EQ(std::string(text), std::string(kParameterError) +
                                   " Data(bad) Module(pylcore.c:77) Build(QUVO) Function(pylPut)");
  EXPECT_EQ(size, sizeof text);

  // Absent pieces leave no gap or empty brackets. Without PYLFMT_DATA all of the pieces are
  // dropped, module and function included.
  const PYLSUBERRINFO_1 sparse = info(nullptr, "m.c", nullptr, "f");
  pylDoFormatErrInfo(&sparse, PYLFMT_DATA, text, &size);
  EXPECT_EQ(std::string(text), std::string(kParameterError) + " Module(m.c:77) Function(f)");
  pylDoFormatErrInfo(&sparse, 0, text, &size);
  EXPECT_EQ(std::string(text), kParameterError);
}

TEST(PylDoFormatErrInfo, APieceThatDoesNotFitEndsTheTextAndCountsTowardsTheSize) {
  const PYLSUBERRINFO_1 record = info("bad", "pylcore.c", "QUVO", "f");
  const size_t base = std::strlen(kParameterError);
  // Room for the base and " Data(bad)" only.
  uint32_t size = static_cast<uint32_t>(base + 10 + 1);
  char text[400];
  pylDoFormatErrInfo(&record, PYLFMT_DATA, text, &size);
  EXPECT_EQ(std::string(text), std::string(kParameterError) + " Data(bad)");
  // The size counts the pieces that were not written too: 10 for the data, 21 for "
  // Module(pylcore.c:77)", 12 each for build and function, and 1 for the terminator.
  EXPECT_EQ(size, base + 10 + 21 + 12 + 12 + 1);
}

TEST(PylDoFormatErrInfo, ZeroCapacityWritesNothing) {
  const PYLSUBERRINFO_1 record = info("bad", nullptr, nullptr, nullptr);
  char guard[4] = {'#', '#', '#', '#'};
  uint32_t size = 0;
  // Pointing into the middle of the guard shows a write on either side. The size needed is still
  // reported although nothing is written.
  pylDoFormatErrInfo(&record, PYLFMT_DATA, guard + 2, &size);
  EXPECT_EQ(size, std::strlen(kParameterError) + 10 + 1);
  EXPECT_EQ(std::string(guard, 4), "####");
}

}  // namespace
