/*
 * Checks that tagged blocks are told from foreign pointers, survive a resize with their bytes,
 * stay apart between threads, and that binary values compare in a fixed order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "values/tagged_memory.h"

namespace {

TEST(TaggedMemory, ForeignPointerIsLeftAlone) {
  char* foreign = static_cast<char*>(std::malloc(16));
  std::strcpy(foreign, "untouched");
  freeTagged(foreign);
  EXPECT_STREQ(foreign, "untouched");
  EXPECT_FALSE(isTaggedBlock(foreign));
  // Valid only because freeTagged ignored the pointer; otherwise this would free it twice.
  std::free(foreign);
}

TEST(TaggedMemory, ReallocKeepsBytesAndTag) {
  char* block = static_cast<char*>(allocShared(4));
  std::memcpy(block, "abcd", 4);
  char* bigger = static_cast<char*>(reallocTagged(block, 8));
  EXPECT_EQ(std::memcmp(bigger, "abcd", 4), 0);
  EXPECT_TRUE(isTaggedBlock(bigger));
  // The new block is allocated before the old one is released, so the two addresses differ, and
  // the lookup reads nothing behind the old one.
  EXPECT_FALSE(isTaggedBlock(block));
  freeTagged(bigger);
}

// Threads allocating and releasing at once each see exactly their own
// blocks registered, and none is left registered after its release.
TEST(TaggedMemory, ThreadsKeepTheirBlocksApart) {
  constexpr int kThreads = 4;
  constexpr int kBlocks = 2000;
  // Sized before the threads start, so each thread touches just its own elements and no lock is
  // needed.
  std::vector<std::vector<char*>> blocks(kThreads);
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &blocks, &faults] {
      std::vector<char*>& mine = blocks[t];
      for (int i = 0; i < kBlocks; ++i) {
        // Numbers do not repeat across threads: thread 1 starts at 2000, so a mixed-up block shows
        // a wrong text.
        mine.push_back(strdupTagged(std::to_string(t * kBlocks + i).c_str()));
        if (i % 3 == 0) mine.back() = static_cast<char*>(reallocTagged(mine.back(), 32));
      }
      for (int i = 0; i < kBlocks; ++i) {
        if (!isTaggedBlock(mine[i]) || std::to_string(t * kBlocks + i) != mine[i]) ++faults[t];
        freeTagged(mine[i]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(faults[t], 0) << "thread " << t;
    int left = 0;
    // Counted after all joins, because during the run a released address may already be another
    // thread's new block.
    for (char* block : blocks[t]) left += isTaggedBlock(block) ? 1 : 0;
    EXPECT_EQ(left, 0) << "thread " << t;
  }
}

TEST(TaggedMemory, CompareBinary) {
  EXPECT_EQ(compareBinary("ab", 2, "abc", 3), -1);
  EXPECT_EQ(compareBinary("abc", 3, "ab", 2), 1);
  EXPECT_EQ(compareBinary("ab", 2, "ab", 2), 0);
  EXPECT_EQ(compareBinary(nullptr, 0, "ab", 2), 0);
  // Holds only if bytes compare as unsigned: 0xff is 255, above 'a'.
  EXPECT_EQ(compareBinary("\xff", 1, "a", 1), 1);
}

}  // namespace
