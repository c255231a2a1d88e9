// Nodes an index's trees give back, kept for its next ones: one free list
// for each node size. An index that stays at its bound gives back a node
// for every one it takes, and a kept node costs a few instructions where a
// general pool's bookkeeping costs hundreds. Memory goes back only when the
// shelf ends, so it holds as much as the index ever held at once. Not
// thread-safe: the lock that guards the index guards its shelf.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace hoz {

class NodeShelf final : public std::pmr::memory_resource {
 public:
  NodeShelf() = default;
  NodeShelf(const NodeShelf&) = delete;
  NodeShelf& operator=(const NodeShelf&) = delete;
  ~NodeShelf() override;

  // Nodes made so far, kept or in use (for tests).
  size_t NodesMade() const { return made_; }

 private:
  // A tree of one kind has one node size; two trees, two sizes, and room
  // to spare. Other sizes, larger or more aligned nodes go to the upstream.
  static constexpr size_t kSizes = 4;
  static constexpr size_t kLargestNode = 512;
  static constexpr size_t kNodesPerChunk = 64;
  struct Free {
    Free* next;
  };
  struct Shelf {
    size_t bytes = 0;  // 0: not yet given a size
    Free* free = nullptr;
  };

  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* node, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  // The shelf of nodes of this size, given one if there is room; null when
  // the size is not shelved (the same answer for its whole life).
  Shelf* shelfFor(size_t bytes, size_t alignment, bool make);
  void addChunk(Shelf& shelf);

  std::array<Shelf, kSizes> shelves_{};
  std::vector<void*> chunks_;
  size_t made_ = 0;
};

}  // namespace hoz
