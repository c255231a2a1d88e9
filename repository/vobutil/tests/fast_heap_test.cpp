/*
 * Checks the heap's size classes, block reuse and lifetime, and the arenas (VobMemStack) from
 * which heaps take their memory. Small blocks keep their heap alive, while large ones live apart
 * from it. When an arena dies, its thread may keep one block as a spare for the next heap, and
 * vobSpareArenaBytes shows the size of that spare. Several tests compare addresses, so the order
 * of creating and dropping heaps matters.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "vobutil/fast_heap.h"

namespace {

TEST(VobFastHeap, SizeClasses) {
  struct Case {
    size_t request;
    int sizeClass;  // -1: a large block
  };
  // The pairs fit an overhead of 8 bytes per request: 190 becomes 198 and just fills class 11, 215
  // becomes 223 and needs the 256 of class 13, and 505 becomes 513, past the largest class of 512.
  for (const Case& c :
       {Case{0, 0}, Case{5, 1}, Case{8, 1}, Case{190, 11}, Case{192, 12}, Case{214, 12},
        Case{215, 13}, Case{504, 15}, Case{505, -1}, Case{508, -1}, Case{509, -1}})
    EXPECT_EQ(VobFastHeap::sizeClassOf(VobFastHeap::grossSize(c.request)), c.sizeClass)
        << c.request;
  const uint32_t expected[] = {8,   16,  24,  32,  48,  64,  80,  104,
                               128, 152, 176, 198, 222, 256, 384, 512};
  for (int i = 0; i < VobFastHeap::kClassCount; ++i)
    EXPECT_EQ(VobFastHeap::classSize(i), expected[i]);
  // Every gross size goes to the smallest class that holds it.
  for (size_t gross = 0; gross <= VobFastHeap::kLargestClass; ++gross) {
    const int index = VobFastHeap::sizeClassOf(gross);
    ASSERT_GE(index, 0) << gross;
    EXPECT_GE(VobFastHeap::classSize(index), gross);
    if (index > 0) {
      EXPECT_LT(VobFastHeap::classSize(index - 1), gross);
    }
  }
}

TEST(VobFastHeap, FreedBlocksAreReusedLastFirst) {
  VobFastHeapRef heap = VobFastHeap::create();
  void* a = heap->allocate(20);
  void* b = heap->allocate(20);
  VobFastHeap::deallocate(a);
  VobFastHeap::deallocate(b);
  // b was freed last, so it comes back first; both requests have the same size and so share a
  // class.
  EXPECT_EQ(heap->allocate(20), b);
  EXPECT_EQ(heap->allocate(20), a);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
  VobFastHeap::deallocate(a);
  VobFastHeap::deallocate(b);
}

TEST(VobFastHeap, HeapLivesWhileABlockLives) {
  VobFastHeapRef heap = VobFastHeap::create();
  VobFastHeap* raw = heap.get();
  void* small = heap->allocate(10);
  void* large = heap->allocate(4000);
  // One count is the reference held here and one comes from the small block; the large block adds
  // none.
  EXPECT_EQ(raw->getRefCount(), 2);
  // From here on raw is valid only as long as the small block is, so it must not be used after
  // that block is freed.
  heap = VobFastHeapRef();
  EXPECT_EQ(raw->getRefCount(), 1);  // kept by its small block
  VobFastHeap::deallocate(small);    // the heap dies here (ASan checks the rest)
  VobFastHeap::deallocate(large);    // large blocks outlive their heap
  VobFastHeap::deallocate(VobFastHeap::globalAllocate(3));
  VobFastHeap::deallocate(nullptr);
}

TEST(VobMemStack, BlocksAndAlignment) {
  VobMemStack plain(0);
  // A size of 0 selects a default, 4000 here but 16000 for a heap's arena below, and the tiny size
  // 5 is raised to 16.
  EXPECT_EQ(plain.blockSize(), 4000u);
  VobMemStack* small = VobMemStack::create(5);
  EXPECT_EQ(small->blockSize(), 16u);
  small->destroy();
  VobFastHeapRef heap = VobFastHeap::create(0);
  EXPECT_EQ(heap->getMemStack()->blockSize(), 16000u);
  VobMemStack arena(64);
  char* first = static_cast<char*>(arena.allocate(10, 1));
  // Alignment 1 packs blocks without gaps, while alignment 0 in the next check gives a multiple of
  // 8.
  EXPECT_EQ(static_cast<char*>(arena.allocate(3, 1)), first + 10);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.allocate(8, 0)) % 8, 0u);
  // A request that would leave exactly 0 bytes opens a new block.
  const VobMemStackBlock* before = arena.currentBlock();
  arena.allocate(before->remaining, 1);
  EXPECT_NE(arena.currentBlock(), before);
}

TEST(VobFastHeap, EnvironmentLeavesItOn) {
  EXPECT_TRUE(VobFastHeap::enabled());
  // Both temporary heaps live until the end of the statement, so their addresses must differ. Made
  // one after the other, the second could reuse the first one's spare block.
  EXPECT_NE(VobFastHeap::create().get(), VobFastHeap::create().get());
  EXPECT_TRUE(VobFastHeap::getEmptyRef().isNull());
  VobFastHeapRef given = VobFastHeap::create();
  EXPECT_EQ(VobFastHeap::getActual(given).get(), given.get());
  EXPECT_FALSE(VobFastHeap::getActual(VobFastHeap::getEmptyRef()).isNull());
}

TEST(VobMemStack, DroppedArenaBlockServesTheNextHeapOfTheThread) {
  const VobMemStack* first = nullptr;
  {
    VobFastHeapRef heap = VobFastHeap::create();
    first = heap->getMemStack();
    std::vector<void*> blocks;
    // 100 blocks of 400 bytes need at least 40000 bytes, so the arena grows to several blocks, yet
    // one block is kept afterwards. The blocks are freed before the scope ends, since a live one
    // would hold the heap.
    for (int i = 0; i < 100; ++i) blocks.push_back(heap->allocate(400));  // past the first block
    for (void* block : blocks) VobFastHeap::deallocate(block);
  }
  const size_t kept = vobSpareArenaBytes();
  EXPECT_EQ(kept, VobFastHeap::kDefaultBlockSize + 16);
  for (int round = 0; round < 1000; ++round) {
    VobFastHeapRef heap = VobFastHeap::create();
    // first is just an address by now, its heap being gone; finding it again proves that the spare
    // was reused, and the spare count drops to 0 while the heap holds it.
    ASSERT_EQ(heap->getMemStack(), first) << round;
    EXPECT_EQ(vobSpareArenaBytes(), 0u);
    void* block = heap->allocate(100);
    VobFastHeap::deallocate(block);
  }
  EXPECT_EQ(vobSpareArenaBytes(), kept);
  // A smaller arena neither takes nor displaces the larger block.
  VobMemStack::create(256)->destroy();
  EXPECT_EQ(vobSpareArenaBytes(), kept);
  // Arenas past the bound are never kept.
  VobMemStack* big = VobMemStack::create(1 << 20);
  big->destroy();
  EXPECT_EQ(vobSpareArenaBytes(), kept);
}

TEST(VobMemStack, ThreadsKeepTheirOwnBlockAndFreeItAtExit) {
  const VobFastHeapRef mine = VobFastHeap::create();
  std::thread other([&mine] {
    EXPECT_EQ(vobSpareArenaBytes(), 0u);
    // The heap dies at the end of this statement and leaves its block as this thread's spare. The
    // outer heap is still alive, so its address cannot turn up here.
    const VobMemStack* made = VobFastHeap::create()->getMemStack();
    EXPECT_NE(made, mine->getMemStack());
    EXPECT_EQ(vobSpareArenaBytes(), VobFastHeap::kDefaultBlockSize + 16);
  });  // the leak check of the sanitizer build sees the block freed
  other.join();
}

}  // namespace
