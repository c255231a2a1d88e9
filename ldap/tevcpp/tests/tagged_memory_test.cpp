/*
 * Checks that freeTagged leaves memory from malloc alone, that reallocTagged carries bytes and
 * registration over to a new block, and how compareBinary orders bytes of unequal length, null
 * data and high values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tagged_memory.h"

namespace {

TEST(TaggedMemory, ForeignPointerIsLeftAlone) {
  char* foreign = static_cast<char*>(std::malloc(16));
  std::strcpy(foreign, "untouched");
  freeTagged(foreign);
  EXPECT_STREQ(foreign, "untouched");
  EXPECT_FALSE(isTaggedBlock(foreign));
  std::free(foreign);
}

TEST(TaggedMemory, ReallocKeepsBytesAndTag) {
  char* block = static_cast<char*>(allocShared(4));
  std::memcpy(block, "abcd", 4);
  char* bigger = static_cast<char*>(reallocTagged(block, 8));
  EXPECT_EQ(std::memcmp(bigger, "abcd", 4), 0);
  EXPECT_TRUE(isTaggedBlock(bigger));
  // The old address must drop out of the registry, so the grown block has to lie elsewhere.
  EXPECT_FALSE(isTaggedBlock(block));
  freeTagged(bigger);
}

TEST(TaggedMemory, CompareBinary) {
  EXPECT_EQ(compareBinary("ab", 2, "abc", 3), -1);
  EXPECT_EQ(compareBinary("abc", 3, "ab", 2), 1);
  EXPECT_EQ(compareBinary("ab", 2, "ab", 2), 0);
  EXPECT_EQ(compareBinary(nullptr, 0, "ab", 2), 0);
  EXPECT_EQ(compareBinary("\xff", 1, "a", 1), 1);
}

}  // namespace
