#include "core/text_cut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zemhf/zem_hf_error.h"

namespace {

std::string fill(const char* source, bool* given = nullptr) {
  char destination[257];
  std::memset(destination, 'x', sizeof destination);
  const bool result = zemFillObjName(destination, source);
  if (given) *given = result;
  EXPECT_LE(std::strlen(destination), 256u);
  return destination;
}

TEST(TextCut, CutsOnACharacterBoundary) {
  EXPECT_EQ(zemhf::cutLength("abc", 5), 3u);
  EXPECT_EQ(zemhf::cutLength("abcdef", 3), 3u);
  // "é" is C3 A9: a cut after C3 drops the whole character.
  EXPECT_EQ(zemhf::cutLength("ab\xC3\xA9", 3), 2u);
  EXPECT_EQ(zemhf::cutLength("ab\xE2\x82\xAC"
                             "c",
                             4),
            2u);
  EXPECT_EQ(zemhf::cutLength("ab\xE2\x82\xAC"
                             "c",
                             5),
            5u);
}

TEST(TextCut, CopyFillsTheRestWithNuls) {
  char out[6];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(zemhf::copyCut(out, 5, "ab"), 2u);
  EXPECT_EQ(std::string(out, 6), std::string("ab\0\0\0\0", 6));
}

TEST(ObjName, NullGivesAnEmptyNameAndFalse) {
  bool given = true;
  EXPECT_EQ(fill(nullptr, &given), "");
  EXPECT_FALSE(given);
  EXPECT_EQ(fill("", &given), "");
  EXPECT_TRUE(given);
}

TEST(ObjName, ShortNamesKeepTheirBlanks) { EXPECT_EQ(fill("abcdefgh  "), "abcdefgh  "); }

TEST(ObjName, LongNamesAreCutAndLoseTrailingBlanks) {
  std::string name(300, 'n');
  for (size_t i = 249; i < 256; ++i) name[i] = ' ';
  EXPECT_EQ(fill(name.c_str()), std::string(249, 'n'));
  EXPECT_EQ(fill(std::string(256, ' ').c_str()), "");
  EXPECT_EQ(fill(std::string(300, 'a').c_str()), std::string(256, 'a'));
}

TEST(ObjName, LongNamesAreCutOnACharacterBoundary) {
  // 255 ASCII bytes, then a two-byte character across the limit.
  const std::string name = std::string(255, 'a') + "\xC3\xA9" + "zz";
  EXPECT_EQ(fill(name.c_str()), std::string(255, 'a'));
}

}  // namespace
