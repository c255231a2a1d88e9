/*
 * Checks the copy, stamp and clear helpers, the zeroing of new blocks, and that
 * WUBReleaseFreeMemory lowers the resident memory of the process. The last check fills memory from
 * a second thread, frees most of it and reads the kernel's figure before and after the call.
 */
#include "wub_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WubMemory, CopiesAndStamps) {
  auto* z = static_cast<char*>(WUBZMemdup("abc", 3, nullptr, __FILE__, __LINE__));
  ASSERT_NE(z, nullptr);
  // Four bytes are compared, because WUBZMemdup adds a zero byte after the three copied ones.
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
  // The array has no initializer and plain new would leave it undefined, so the zeros must come
  // from the allocation in WUB_Memory.
  struct Object : WUB_Memory {
    int values[8];
  };
  auto* object = new Object;
  for (int v : object->values) EXPECT_EQ(v, 0);
  delete object;
}

// The process's resident anonymous memory, in bytes.
long residentAnonymousBytes() {
  // The kernel gives RssAnon in kB, hence the factor 1024. Without such a line the result is -1,
  // which fails the check that the first reading is above 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8)) * 1024;
  return -1;
}

// A thread's many small blocks, most of them freed and the rest spread
// over its arena, as a transfer of many files leaves them: what is freed
// goes back to the system only when asked for.
TEST(WubMemory, FreedBlocksOfAThreadGoBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own pools";
#endif
  constexpr size_t kBlock = 4000;
  constexpr size_t kBlocks = 12000;  // some 48 MB
  std::vector<void*> kept;
  std::thread([&] {
    std::vector<void*> blocks(kBlocks);
    for (void*& block : blocks) {
      block = std::malloc(kBlock);
      // Writing to the blocks makes their pages resident; untouched memory would not count.
      std::memset(block, 1, kBlock);
    }
    // Every 16th block stays, 750 in all or 3 MB, so about 45 MB is freed in gaps of 15 blocks
    // between them.
    for (size_t i = 0; i < kBlocks; ++i)
      if (i % 16 == 0)
        kept.push_back(blocks[i]);
      else
        std::free(blocks[i]);
  }).join();
  const long before = residentAnonymousBytes();
  WUBReleaseFreeMemory();
  const long after = residentAnonymousBytes();
  // The kept blocks go only after the second reading, so they do not add to the difference.
  for (void* block : kept) std::free(block);
  ASSERT_GT(before, 0);
  // 24 MB is a little over half of what was freed, which leaves room for pages that are only
  // partly free.
  EXPECT_GT(before - after, 24L << 20) << "resident " << before << " then " << after;
}

}  // namespace
