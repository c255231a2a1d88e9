// A tree over a node shelf makes its next nodes in the memory of those it
// gave back, keeps what it holds intact, and sends sizes it does not shelve
// to the upstream.
#include "hozbase/node_shelf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory_resource>
#include <set>
#include <vector>

namespace hoz {
namespace {

TEST(NodeShelf, ATreeAtItsBoundMakesNoNodesBeyondItsPeak) {
  NodeShelf shelf;
  std::pmr::map<uint64_t, uint64_t> tree{&shelf};
  std::pmr::set<uint32_t> other{&shelf};
  constexpr uint64_t kBound = 1000;
  for (uint64_t i = 0; i < kBound; ++i)
    tree.emplace(i, i * 3), other.insert(static_cast<uint32_t>(i));
  const size_t peak = shelf.NodesMade();
  EXPECT_GE(peak, 2 * kBound);
  // Every new entry removes the oldest, as a bounded index does.
  for (uint64_t i = kBound; i < 20 * kBound; ++i) {
    tree.erase(tree.begin());
    other.erase(other.begin());
    tree.emplace(i, i * 3);
    other.insert(static_cast<uint32_t>(i));
  }
  EXPECT_EQ(shelf.NodesMade(), peak);
  ASSERT_EQ(tree.size(), kBound);
  uint64_t expected = 19 * kBound;
  for (const auto& [key, value] : tree) {
    EXPECT_EQ(key, expected);
    EXPECT_EQ(value, key * 3);
    ++expected;
  }
  EXPECT_EQ(*other.begin(), 19 * kBound);
}

TEST(NodeShelf, SizesItDoesNotShelveGoUpstream) {
  NodeShelf shelf;
  struct Big {
    unsigned char bytes[4096];
  };
  std::pmr::vector<Big> big{&shelf};
  big.resize(3);
  big[2].bytes[4095] = 7;
  EXPECT_EQ(shelf.NodesMade(), 0u);
  // Four node sizes are shelved; a fifth goes to the upstream, both ways.
  std::vector<void*> kept;
  for (size_t bytes : {16u, 48u, 80u, 112u, 144u}) kept.push_back(shelf.allocate(bytes));
  EXPECT_EQ(shelf.NodesMade(), 4u * 64u);
  for (size_t i = 0; i < kept.size(); ++i) shelf.deallocate(kept[i], 16 + 32 * i);
  void* again = shelf.allocate(16);
  EXPECT_EQ(again, kept[0]);
  shelf.deallocate(again, 16);
  EXPECT_EQ(big[2].bytes[4095], 7);
}

}  // namespace
}  // namespace hoz
