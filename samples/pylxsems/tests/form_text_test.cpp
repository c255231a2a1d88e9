// The report's texts: name tables, byte texts, hexadecimal words, times.
#include "form_text.h"

#include <gtest/gtest.h>

namespace pylxsems {
namespace {

TEST(FormText, BytesWordsAndTimes) {
  // Each byte takes two digits, so 0x0A keeps the leading zero that HexText would drop.
  EXPECT_EQ(bin2String({0x0A, 0xFF}), "0AFF");
  EXPECT_EQ(bin2String({}), "");
  EXPECT_EQ(HexText(0x1A), "1A");
  EXPECT_EQ(HexText(0), "0");
  // A negative value prints as its 32-bit two's complement, 2^32 - 2.
  EXPECT_EQ(HexText(-2), "FFFFFFFE");
  // Midnight gives the date alone; below, 3661 seconds past midnight are 1 h, 1 min and 1 s, on a
  // leap day.
  EXPECT_EQ(TimeText(0), "1970-01-01");
  EXPECT_EQ(TimeText(951782400 + 3661), "2000-02-29 01:01:01");
}

struct NameCase {
  const char* (*table)(int32_t);
  int32_t value;
  const char* name;
};

TEST(FormText, NameTables) {
  // Several rows pair the last named value with the first that must give Unknown, such as 42 and
  // 43 for the call types.
  const NameCase cases[] = {
      {ElementTypeName, 2, "Bridge"},
      {ElementTypeName, 5, "Native client"},
      {ElementTypeName, 6, "Unknown"},
      {ElementTypeName, 0, "Unknown"},
      {EnvironmentTypeName, 0x08000000, "OS/400"},
      {EnvironmentTypeName, 0x02010000, "Unknown"},
      {OperatingSystemName, 0x02080000, "HP-UX"},
      {OperatingSystemName, 0x01040000, "Unknown"},
      {CallTypeName, 2, "GETREQUEST"},
      {CallTypeName, 42, "NUMCALLS"},
      {CallTypeName, 43, "Unknown"},
      {CallTypeName, -1, "Unknown"},
      {TrailerTypeName, 7, "XML"},
      {TrailerTypeName, 8, "Unknown"},
  };
  for (const NameCase& c : cases) EXPECT_STREQ(c.table(c.value), c.name) << c.value;
}

}  // namespace
}  // namespace pylxsems
