#include "hozbase/node_shelf.h"

#include <new>

namespace hoz {
namespace {

constexpr size_t kGrain = alignof(std::max_align_t);

size_t rounded(size_t bytes) {
  const size_t least = bytes < sizeof(void*) ? sizeof(void*) : bytes;
  return (least + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

NodeShelf::~NodeShelf() {
  for (void* chunk : chunks_) ::operator delete(chunk);
}

NodeShelf::Shelf* NodeShelf::shelfFor(size_t bytes, size_t alignment, bool make) {
  if (bytes > kLargestNode || alignment > kGrain) return nullptr;
  const size_t size = rounded(bytes);
  for (Shelf& shelf : shelves_) {
    if (shelf.bytes == size) return &shelf;
    if (shelf.bytes == 0) {
      // Shelves are given sizes in order and keep them: a size without a
      // shelf found no free one when it first came, and never will.
      if (!make) return nullptr;
      shelf.bytes = size;
      return &shelf;
    }
  }
  return nullptr;
}

void NodeShelf::addChunk(Shelf& shelf) {
  chunks_.reserve(chunks_.size() + 1);
  auto* chunk = static_cast<unsigned char*>(::operator new(shelf.bytes* kNodesPerChunk));
  chunks_.push_back(chunk);
  for (size_t i = kNodesPerChunk; i-- > 0;) {
    auto* node = reinterpret_cast<Free*>(chunk + i * shelf.bytes);
    node->next = shelf.free;
    shelf.free = node;
  }
  made_ += kNodesPerChunk;
}

void* NodeShelf::do_allocate(size_t bytes, size_t alignment) {
  Shelf* shelf = shelfFor(bytes, alignment, true);
  if (!shelf) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  if (!shelf->free) addChunk(*shelf);
  Free* node = shelf->free;
  shelf->free = node->next;
  return node;
}

void NodeShelf::do_deallocate(void* node, size_t bytes, size_t alignment) {
  Shelf* shelf = shelfFor(bytes, alignment, false);
  if (!shelf) {
    std::pmr::new_delete_resource()->deallocate(node, bytes, alignment);
    return;
  }
  auto* kept = static_cast<Free*>(node);
  kept->next = shelf->free;
  shelf->free = kept;
}

}  // namespace hoz
