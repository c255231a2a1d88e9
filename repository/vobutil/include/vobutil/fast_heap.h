// Arena ("memory stack") and reference-counted small-block heaps.
//
// Every block of a fast heap, and every block of globalAllocate, is preceded
// by an 8-byte header: its size class, or 0 for a block of the general heap.
// So any block can be freed with the static VobFastHeap::deallocate.
// Requests of up to 504 bytes (512 with the header) take one of 16 size
// classes; larger ones go to vobMalloc. VOB_FAST_HEAP=off makes every heap a
// plain allocation. A heap lives while a reference to it or one of its small
// blocks lives; a heap and its blocks belong to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vobutil/ref_count.h"
#include "vobutil_export.h"

struct VobMemStackBlock {
  uint32_t remaining;          // bytes still free in the data area
  char* nextFree;              // first free byte
  VobMemStackBlock* previous;  // the block current before this one
};

class VOBUTIL_EXPORT VobMemStack {
 public:
  static constexpr uint32_t kDefaultBlockSize = 4000;

  explicit VobMemStack(uint32_t blockSize = 0);
  ~VobMemStack();
  VobMemStack(const VobMemStack&) = delete;
  VobMemStack& operator=(const VobMemStack&) = delete;

  // An arena that lives in its own first block (size 0 gives 4000, sizes
  // below 16 give 16). Release it with destroy().
  static VobMemStack* create(uint32_t size);
  void destroy();

  // size bytes aligned by the low three bits of align: 0 gives 8, 4 gives 4,
  // 2 or 6 give 2, odd gives none.
  void* allocate(size_t size, size_t align);
  void* allocate(size_t size) { return allocate(size, size); }
  void setBlockSize(uint32_t blockSize) { blockSize_ = blockSize; }
  uint32_t blockSize() const { return blockSize_; }
  const VobMemStackBlock* currentBlock() const { return current_; }

 private:
  void freeBlocks();
  uint32_t blockSize_;
  uint32_t firstSize_ = 0;  // data size of the block this arena lives in
  VobMemStackBlock* current_ = nullptr;
};

// Bytes of the arena block this thread keeps for its next arena.
VOBUTIL_EXPORT size_t vobSpareArenaBytes();

class VobFastHeap;
using VobFastHeapRef = VobUtRef<VobFastHeap>;
struct VobFastHeapSizeClass;

class VOBUTIL_EXPORT VobFastHeap : public VobUtRefBase {
 public:
  static constexpr int kClassCount = 16;
  static constexpr uint32_t kLargestClass = 512;
  static constexpr size_t kHeaderSize = 8;
  static constexpr uint32_t kDefaultBlockSize = 16000;

  static VobFastHeapRef create(uint32_t blockSize = 0);
  // The given reference when it refers to a heap, else a new heap.
  static VobFastHeapRef getActual(const VobFastHeapRef& heap, uint32_t blockSize = 0);
  // A shared reference to no heap.
  static const VobFastHeapRef& getEmptyRef();

  void* allocate(size_t size);
  static void* globalAllocate(size_t size);
  static void deallocate(void* pointer);
  VobMemStack* getMemStack() const { return arena_; }

  // The gross size of a request (header included) and its class index, or
  // -1 for a large block.
  static size_t grossSize(size_t size) { return size + kHeaderSize; }
  static int sizeClassOf(size_t grossSize);
  static uint32_t classSize(int index);
  // True unless VOB_FAST_HEAP is "off".
  static bool enabled();

  VobFastHeap(const VobFastHeap&) = delete;
  VobFastHeap& operator=(const VobFastHeap&) = delete;

 protected:
  void unreferenced() override;

 private:
  explicit VobFastHeap(VobMemStack* arena) : arena_(arena) {}
  ~VobFastHeap() override = default;
  static void* largeBlock(size_t size);
  void buildClasses();

  VobMemStack* arena_;
  VobFastHeapSizeClass** classes_ = nullptr;
};

// Base of classes whose objects live on fast heaps.
class VOBUTIL_EXPORT VobFastHeapBase {
 public:
  static void* operator new(size_t size) { return VobFastHeap::globalAllocate(size); }
  static void* operator new(size_t size, VobFastHeap& heap) { return heap.allocate(size); }
  static void* operator new(size_t size, const VobFastHeapRef& heap) {
    return heap ? heap->allocate(size) : VobFastHeap::globalAllocate(size);
  }
  static void* operator new(size_t, void* address) { return address; }
  static void operator delete(void* pointer) { VobFastHeap::deallocate(pointer); }
  static void operator delete(void* pointer, VobFastHeap&) { VobFastHeap::deallocate(pointer); }
  static void operator delete(void* pointer, const VobFastHeapRef&) {
    VobFastHeap::deallocate(pointer);
  }
  static void operator delete(void*, void*) {}
};
