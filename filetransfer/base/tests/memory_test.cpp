#include "wub_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(WubMemory, CopiesAndStamps) {
  auto* z = static_cast<char*>(WUBZMemdup("abc", 3, nullptr, __FILE__, __LINE__));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(std::memcmp(z, "abc\0", 4), 0);
  WUBFree(z);
  auto* m = static_cast<char*>(WUBMemdup("abc", 3, nullptr, __FILE__, __LINE__));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::memcmp(m, "abc", 3), 0);
  WUBFree(m);
  char* s = WUBStrdup("text", nullptr, __FILE__, __LINE__);
  EXPECT_STREQ(s, "text");
  WUBFree(s);
  EXPECT_EQ(WUBStrdup(nullptr, nullptr, __FILE__, __LINE__), nullptr);
  int marker = 0;
  EXPECT_EQ(WUBStampStorage(&marker, nullptr, "x", 1, "label"), &marker);
  EXPECT_EQ(WUBClearStorage(nullptr, 10), nullptr);
  char block[4] = {1, 2, 3, 4};
  WUBClearStorage(block, 4);
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0", 4), 0);
}

TEST(WubMemory, BlocksComeCleared) {
  auto* block = static_cast<unsigned char*>(WUBMalloc(64, nullptr, __FILE__, __LINE__, "t"));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  WUBFree(block);
  struct Object : WUB_Memory {
    int values[8];
  };
  auto* object = new Object;
  for (int v : object->values) EXPECT_EQ(v, 0);
  delete object;
}

}  // namespace
