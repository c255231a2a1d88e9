#include "inflight/tags.h"

#include <gtest/gtest.h>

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
               {".5", 5, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(TagLastNumber(c.text), c.last) << c.text;
    EXPECT_EQ(BranchName(c.text), c.branch) << c.text;
  }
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
