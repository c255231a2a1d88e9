#include "ems_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pylems {
namespace {

std::string dump(const std::string& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  writeDump(out, bytes.data(), bytes.size());
  std::fclose(out);
  std::string got(text, size);
  std::free(text);
  return got;
}

TEST(EmsText, DumpLines) {
  EXPECT_EQ(dump(""), "");
  const std::string seventeen = "ABCDEFGHIJKLMNO\nQ";
  const std::string want =
      " |0000| 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 0a | ABCDEFGHIJKLMNO  | \n"
      " |0010| 51 " +
      std::string(45, ' ') + "| Q" + std::string(15, ' ') + " | \n";
  EXPECT_EQ(dump(seventeen), want);
  EXPECT_EQ(dump("%s%n"), " |0000| 25 73 25 6e " + std::string(36, ' ') + "| %s%n" +
                              std::string(12, ' ') + " | \n");
}

TEST(EmsText, StampsTable) {
  struct Case {
    int32_t seconds, millis;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, "1970/01/01 00:00:00.000"},          {951782399, 999, "2000/02/28 23:59:59.999"},
      {951782400, 0, "2000/02/29 00:00:00.000"},  {951868800, 5, "2000/03/01 00:00:00.005"},
      {946684799, 10, "1999/12/31 23:59:59.010"}, {1798476192, 803, "2026/12/28 16:43:12.803"},
  };
  for (const Case& c : cases) EXPECT_EQ(stampText(c.seconds, c.millis), c.want) << c.seconds;
}

TEST(EmsText, NamesTable) {
  EXPECT_STREQ(elementTypeName(2), "Bridge");
  EXPECT_STREQ(elementTypeName(9), "Unknown");
  EXPECT_STREQ(callTypeName(27), "pylSPISetLdapService");
  EXPECT_STREQ(callTypeName(28), "");
  EXPECT_STREQ(callTypeName(-1), "");
  EXPECT_STREQ(callTypeName(4000), "");
  EXPECT_STREQ(environmentTypeName(0x02000000), "Unix");
  EXPECT_STREQ(environmentSystemName(0x02040000), "Sun Solaris");
  EXPECT_STREQ(environmentSystemName(0x01080000), "Unknown");
}

}  // namespace
}  // namespace pylems
