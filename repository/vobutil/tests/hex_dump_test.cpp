/*
 * Checks the exact layout of a hex dump, a 133-character header and then 68 characters per row of
 * 16 bytes, and that the stream wrapper writes just the given length.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vobutil/hex_dump.h"
#include "vobutil/output_stream.h"

namespace {

TEST(HexDump, Layout) {
  std::string dump;
  vobDumpHex(dump, "AB\0", 3);
  ASSERT_EQ(dump.size(), 133u + 68u);
  const std::string row = dump.substr(133);
  EXPECT_EQ(row.substr(0, 17), "\n00000000: 414200");
  // A short row is padded so that the text column still starts at offset 51: 17 characters so far
  // plus 34 blanks.
  EXPECT_EQ(row.substr(17, 34), std::string(34, ' '));
  EXPECT_EQ(row.substr(51), "AB." + std::string(14, ' '));
  unsigned char bytes[17];
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>(0x80 + i);
  vobDumpHex(dump, bytes, 17);
  // The size is not added to the earlier dump, so the target string is replaced.
  ASSERT_EQ(dump.size(), 133u + 2 * 68u);
  EXPECT_EQ(dump.substr(133 + 68, 12), "\n00000010: 9");
  EXPECT_EQ(dump.substr(133, 47), "\n00000000: 80818283 84858687  88898A8B 8C8D8E8F");
  vobDumpHex(dump, nullptr, 0);
  EXPECT_EQ(dump.size(), 133u);
  std::ostringstream os;
  VobStdOutputStream out(os);
  out.write("xyz", 2);
  EXPECT_EQ(os.str(), "xy");
}

}  // namespace
