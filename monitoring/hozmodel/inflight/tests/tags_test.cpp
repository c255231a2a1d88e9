#include "inflight/tags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace hoz {
namespace {

TEST(Tags, TheFirstNumberAndATagWithoutADot) {
  char tag[133] = "12.3.1.4";
  EXPECT_EQ(TagFirstNumber(tag, sizeof tag), 12u);
  char bare[133] = "7";
  EXPECT_EQ(TagFirstNumber(bare, sizeof bare), 0u);
  EXPECT_STREQ(bare, "0.1");
}

TEST(Tags, NumbersReadAsStrtoulReadsThem) {
  struct Case {
    const char* tag;
    uint32_t first;
  } cases[] = {{"12.3", 12},
               {"007.1", 7},
               {"4294967295.1", 4294967295u},
               {"99999999999.1", 1215752191u},
               {" 5.1", 5},
               {"+5.1", 5},
               {"5x.1", 5},
               {"-1.2", 4294967295u},
               {".3", 0},
               {"123456789.1", 123456789u}};
  for (const Case& c : cases) {
    char tag[133] = {};
    std::snprintf(tag, sizeof tag, "%s", c.tag);
    EXPECT_EQ(TagFirstNumberOf(tag, sizeof tag), c.first) << c.tag;
    EXPECT_EQ(TagFirstNumber(tag, sizeof tag), c.first) << c.tag;
    EXPECT_STREQ(tag, c.tag);
  }
  char bare[133] = "7";
  EXPECT_EQ(TagFirstNumberOf(bare, sizeof bare), 0u);
  EXPECT_STREQ(bare, "7");
  // A tag that fills its field without a NUL is read within it.
  char full[4] = {'3', '.', '1', '9'};
  EXPECT_EQ(TagFirstNumberOf(full, sizeof full), 3u);
}

TEST(Tags, LastNumbersBranchNamesAndLevelPrefixes) {
  struct Case {
    const char* text;
    uint32_t last;
    const char* branch;
  } cases[] = {{"1.5", 5, "1"},
               {"1.3.1.2", 2, "1.3.1"},
               {"1.4.CLOSETHEME", 10000, "1.4"},
               {"1.4.closetheme", 10000, "1.4"},
               {"9", 0, ""},
               {"42", 42, ""},
               {".5", 5, ""},
               {"1.12ab", 12, "1"},
               {"1.CLOSETHEMES", 0, "1"},
               {"1. 7", 7, "1"},
               {"1.-1", 4294967295u, "1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TagLastNumber(c.text), c.last) << c.text;
    EXPECT_EQ(BranchName(c.text), c.branch) << c.text;
  }
  // Read as a C string: up to the first NUL.
  EXPECT_EQ(TagLastNumber(std::string("1.CLOSETHEME\0x", 14)), 10000u);
  EXPECT_EQ(TagLastNumber(std::string("1.42\0009", 6)), 42u);
  EXPECT_EQ(LevelPrefix("1.3.1.5.2", 0), "1");
  EXPECT_EQ(LevelPrefix("1.3.1.5.2", 1), "1.3.1");
  EXPECT_EQ(LevelPrefix("1.3.1.5.2", 2), "1.3.1.5.2");
}

TEST(Tags, AnEventForksAfterTheHopItsBranchLeftAt) {
  EXPECT_EQ(TagForksBefore("1.3.1", "1.5"), 1);
  EXPECT_EQ(TagForksBefore("1.3.1", "1.3"), 0);
  EXPECT_EQ(TagForksBefore("1.3.1", "1.2"), 0);
  EXPECT_EQ(TagForksBefore("1", "1.9"), 0);
}

}  // namespace
}  // namespace hoz
