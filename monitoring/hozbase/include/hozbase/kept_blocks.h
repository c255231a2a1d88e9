// The memory of a class's objects kept for the next ones: a class that is
// made and deleted for every record takes its objects' memory from here
// through its own operator new and delete, in place of the allocator. A
// kept block is poisoned for the address checker until it is taken again.
#pragma once

#include <cstddef>
#include <new>

#include "hozbase/kept_store.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HOZ_KEPT_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define HOZ_KEPT_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define HOZ_KEPT_POISON(at, size) ((void)(at), (void)(size))
#define HOZ_KEPT_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace hoz {

template <class T>
class KeptBlocks {
 public:
  // Null when memory fails. A size other than T's (a derived class) goes
  // to the allocator.
  static void* Take(size_t size) noexcept {
    if (size != sizeof(Block)) return ::operator new(size, std::nothrow);
    Block* block = Store::Take();
    if (!block) return new (std::nothrow) Block;
    HOZ_KEPT_UNPOISON(block, sizeof(Block));
    return block;
  }
  static void Keep(void* at, size_t size) noexcept {
    if (!at) return;
    if (size != sizeof(Block)) {
      ::operator delete(at);
      return;
    }
    auto* block = static_cast<Block*>(at);
    Store::Keep(block);
    HOZ_KEPT_POISON(block, sizeof(Block));
  }

 private:
  struct Block {
    alignas(T) unsigned char bytes[sizeof(T)];
    static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
      return ::operator new(size, tag);
    }
    // The store deletes a block it has no room for: unpoisoned first.
    static void operator delete(void* at) noexcept {
      HOZ_KEPT_UNPOISON(at, sizeof(Block));
      ::operator delete(at);
    }
  };
  using Store = KeptStore<Block, T>;
};

// Declares a class's operator new (nothrow) and delete over KeptBlocks.
#define HOZ_KEPT_BLOCKS(Class)                                             \
  static void* operator new(size_t size, const std::nothrow_t&) noexcept { \
    return ::hoz::KeptBlocks<Class>::Take(size);                           \
  }                                                                        \
  static void operator delete(void* at, size_t size) noexcept {            \
    ::hoz::KeptBlocks<Class>::Keep(at, size);                              \
  }                                                                        \
  static void operator delete(void* at, const std::nothrow_t&) noexcept {  \
    ::hoz::KeptBlocks<Class>::Keep(at, sizeof(Class));                     \
  }

}  // namespace hoz
