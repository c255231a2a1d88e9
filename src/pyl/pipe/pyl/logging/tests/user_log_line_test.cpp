/*
 * Checks the exact bytes pylDoWriteLog puts in the user log: a table of severity, format and text
 * cases first, then attached data, hex dumps, time zone and years. The writing tests build a
 * record with record(), add data with attach() where needed, and compare the whole of logged(), so
 * several writes in one test show up as one joined string. Two tests go another way: one calls
 * FormatBinaryDump directly, one looks at the settings of a new thread.
 */
#include <cstring>
#include <string>

#include "logging/tests/user_log_fixture.h"

namespace pyl::test {
namespace {

struct LineCase {
  // Also becomes the test's name, so titles must still differ once their punctuation and blanks
  // are turned into underscores.
  const char* title;
  uint32_t severity;
  // Bit flags: 1 drops the time, 2 drops the severity, 4 writes attached data as a hex dump.
  // Format 3 therefore leaves "plain\n" alone.
  uint32_t format;
  const char* text;
  std::string expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.title; }

class UserLogLine : public UserLogTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(UserLogLine, IsWrittenByteForByte) {
  const LineCase& c = GetParam();
  PYLLOGDATA log = record(c.severity, c.format, c.text);
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  EXPECT_EQ(logged(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, UserLogLine,
    ::testing::Values(
        LineCase{"full", 2, 0, "disk full", std::string(kStamp) + "Error,disk full\n"},
        LineCase{"information", 0, 0, "up", std::string(kStamp) + "Information,up\n"},
        LineCase{"warning", 1, 0, "w", std::string(kStamp) + "Warning,w\n"},
        LineCase{"severe", 3, 0, "s", std::string(kStamp) + "Severe,s\n"},
        LineCase{"unchecked severity", 4, 0, "x", std::string(kStamp) + "Unknown,x\n"},
        LineCase{"no time", 2, 1, "t", "Error,t\n"},
        LineCase{"no severity", 2, 2, "t", std::string(kStamp) + "t\n"},
        LineCase{"bare text", 0, 3, "plain", "plain\n"},
        LineCase{"own newline kept single", 0, 3, "ends\n", "ends\n"},
        LineCase{"null text", 2, 1, nullptr, "Error,\n"},
        LineCase{"nothing at all", 0, 3, "", "\n"}),
    [](const auto& info) {
      std::string name = info.param.title;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(UserLogTest, RawDataFollowsOnItsOwnLine) {
  const char data[] = "raw bytes";
  PYLLOGDATA log = record(0, 3, "head");
  // The buffer is 10 bytes with its terminator, but the data length of 3 limits the output to
  // "raw".
  attach(log, data, sizeof data, 3);
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  EXPECT_EQ(logged(), "head\nraw\n");
}

TEST_F(UserLogTest, DataNeedsBufferLengthDataLengthAndAddress) {
  const char data[] = "abc";
  const struct {
    const void* address;
    uint32_t bufLen;
    // Each row spoils one of the three values; the record is still written, as text only.
    uint32_t dataLen;
  } absent[] = {{data, 0, 3}, {data, 4, 0}, {nullptr, 4, 3}};
  for (const auto& a : absent) {
    PYLLOGDATA log = record(0, 3, "t");
    attach(log, a.address, a.bufLen, a.dataLen);
    ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  }
  EXPECT_EQ(logged(), "t\nt\nt\n");
}

TEST_F(UserLogTest, UnvalidatedDataLengthNeverReadsPastTheBuffer) {
  const char data[4] = {'w', 'x', 'y', 'z'};
  PYLLOGDATA log = record(0, 3, "t");
  // The claimed 1000 bytes are cut to the buffer length of 4.
  attach(log, data, sizeof data, 1000);
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  EXPECT_EQ(logged(), "t\nwxyz\n");
}

TEST_F(UserLogTest, HexDumpLinesAreSeventyNineCharacters) {
  unsigned char data[18];
  for (unsigned i = 0; i < sizeof data; ++i) data[i] = static_cast<unsigned char>('A' + i);
  // Bytes 00 and 7F have no printable form and appear as dots in the text column.
  data[1] = 0x00;
  data[2] = 0x7F;
  PYLLOGDATA log = record(2, 1 | 4, "dump:\n");
  attach(log, data, sizeof data, sizeof data);
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  // A line is 12 characters of offset, 48 of hex, 18 of text with its bars, and the newline: 79.
  // The short second line is padded to the same width.
  const std::string expected =
      "Error,dump:\n"
      " |00000000| 41 00 7F 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 |A..DEFGHIJKLMNOP|\n"
      " |00000010| 51 52                                           |QR              |\n";
  EXPECT_EQ(logged(), expected);
}

TEST_F(UserLogTest, HexDumpAllocatesWholeLines) {
  const std::string data(33, 'z');
  char* dump = nullptr;
  int length = -1;
  ASSERT_EQ(FormatBinaryDump(&dump, data.data(), 33, &length), 1);
  // 33 bytes fill two lines of 16 and start a third, which begins at 2 * 79 = 158 with offset
  // 0x20.
  EXPECT_EQ(length, 3 * 79);
  EXPECT_EQ(std::string(dump, 79).substr(0, 12), " |00000000| ");
  EXPECT_EQ(std::string(dump + 158, 12), " |00000020| ");
  std::free(dump);
  // Empty input must replace the freed pointer, as dump is freed again below.
  ASSERT_EQ(FormatBinaryDump(&dump, data.data(), 0, &length), 1);
  EXPECT_EQ(length, 0);
  std::free(dump);
}

TEST_F(UserLogTest, LocalTimeFollowsTheTimeZone) {
  // POSIX zone offsets count westward, so XYZ-3 is three hours ahead of UTC.
  ScopedEnv zone("TZ", "XYZ-3");
  tzset();
  context_->logLocalTime = 1;
  PYLLOGDATA log = record(0, 2, "t");
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  EXPECT_EQ(logged(), "2004/10/09,18:24:17.005,t\n");
  context_->logLocalTime = 0;
}

TEST_F(UserLogTest, YearsBeforeAndAfterTheMillennium) {
  PYLLOGDATA log = record(0, 2, "t");
  clock_.set({utcSeconds(1999, 12, 31, 23, 59, 59), 999});
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  // 2100 lies beyond a signed 32-bit count of seconds, and 60 milliseconds must print as 060.
  clock_.set({utcSeconds(2100, 1, 2, 3, 4, 5), 60});
  ASSERT_EQ(pylDoWriteLog(context_, &log, 1), 1);
  EXPECT_EQ(logged(), "1999/12/31,23:59:59.999,t\n2100/01/02,03:04:05.060,t\n");
}

TEST_F(UserLogTest, SettingsAreReadWhenAThreadStarts) {
  ScopedEnv file("PYLLOGFILENAME", nullptr);
  ScopedEnv delay("PYLLOGDELAY", "7");
  ScopedEnv retry("PYLLOGRETRY", nullptr);
  ScopedEnv local("PYLLOGLOCALTZ", "1");
  // The settings are taken at thread start, so the variables are set first and read on a new
  // thread.
  onFreshThread([] {
    PylThreadContext* context = pylContextAccess();
    EXPECT_STREQ(context->userLog.fileName, "pyluser.log");
    EXPECT_EQ(context->userLog.retryDelay, 7);
    EXPECT_EQ(context->userLog.retryCount, 50);
    EXPECT_EQ(context->logLocalTime, 1u);
  });
}

}  // namespace
}  // namespace pyl::test
