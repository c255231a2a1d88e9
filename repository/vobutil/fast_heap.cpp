// Fast heaps: 16 size classes with free lists, carved from one arena.
#include "vobutil/fast_heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "vobutil/allocation.h"
#include "vobutil/pool_ctrl.h"

struct VobFastHeapSizeClass {
  uint32_t blockSize;
  char* freeList;  // user pointers; a free block's header word links to the next
  VobFastHeap* heap;
};

namespace {

constexpr uint32_t kClassSizes[VobFastHeap::kClassCount] = {8,   16,  24,  32,  48,  64,  80,  104,
                                                            128, 152, 176, 198, 222, 256, 384, 512};

// The class of each gross size up to the largest, read in one step: every
// allocation of a heap asks.
struct ClassTable {
  int8_t index[VobFastHeap::kLargestClass + 1];
  constexpr ClassTable() : index() {
    int current = 0;
    for (uint32_t size = 0; size <= VobFastHeap::kLargestClass; ++size) {
      while (size > kClassSizes[current]) ++current;
      index[size] = static_cast<int8_t>(current);
    }
  }
};
constexpr ClassTable kClassOfSize;

enum class Mode : int { UNKNOWN, OFF, ON };
std::atomic<Mode> mode{Mode::UNKNOWN};

bool fastHeapOn() {
  Mode current = mode.load(std::memory_order_relaxed);
  if (current == Mode::UNKNOWN) {
    const char* value = std::getenv("VOB_FAST_HEAP");
    current = value && std::strcmp(value, "off") == 0 ? Mode::OFF : Mode::ON;
    mode.store(current, std::memory_order_relaxed);
  }
  return current == Mode::ON;
}

void*& headerOf(void* pointer) {
  return *reinterpret_cast<void**>(static_cast<char*>(pointer) - VobFastHeap::kHeaderSize);
}

}  // namespace

bool VobFastHeap::enabled() { return fastHeapOn(); }

int VobFastHeap::sizeClassOf(size_t grossSize) {
  return grossSize > kLargestClass ? -1 : kClassOfSize.index[grossSize];
}

uint32_t VobFastHeap::classSize(int index) { return kClassSizes[index]; }

VobFastHeapRef VobFastHeap::create(uint32_t blockSize) {
  if (!fastHeapOn()) {
    // One heap for the whole process, over an arena that is never used.
    static VobMemStack arena;
    static VobFastHeap* plain = [] {
      auto* heap = new VobFastHeap(&arena);
      heap->addRef();  // never released
      return heap;
    }();
    return VobFastHeapRef(plain);
  }
  if (blockSize == 0) blockSize = kDefaultBlockSize;
  VobMemStack* arena = VobMemStack::create(blockSize + 16);
  arena->setBlockSize(blockSize);
  void* storage = arena->allocate(sizeof(VobFastHeap), sizeof(VobFastHeap));
  return VobFastHeapRef(new (storage) VobFastHeap(arena));
}

VobFastHeapRef VobFastHeap::getActual(const VobFastHeapRef& heap, uint32_t blockSize) {
  return heap ? heap : create(blockSize);
}

const VobFastHeapRef& VobFastHeap::getEmptyRef() {
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<VobFastHeapRef>(ctrl, buildMutex, vobUtilPoolList(),
                                    [] { return new VobFastHeapRef; });
}

void* VobFastHeap::largeBlock(size_t size) {
  char* block = static_cast<char*>(vobMalloc(grossSize(size)));
  *reinterpret_cast<void**>(block) = nullptr;
  return block + kHeaderSize;
}

void VobFastHeap::buildClasses() {
  classes_ = static_cast<VobFastHeapSizeClass**>(
      arena_->allocate(sizeof(VobFastHeapSizeClass*) * kClassCount, 0));
  for (int i = 0; i < kClassCount; ++i) {
    void* storage = arena_->allocate(sizeof(VobFastHeapSizeClass), kClassSizes[i]);
    classes_[i] = new (storage) VobFastHeapSizeClass{kClassSizes[i], nullptr, this};
  }
}

void* VobFastHeap::allocate(size_t size) {
  if (!fastHeapOn()) return VobNewRelay::newOper(size);
  const int index = sizeClassOf(grossSize(size));
  if (index < 0) return largeBlock(size);
  if (!classes_) buildClasses();
  VobFastHeapSizeClass* sizeClass = classes_[index];
  char* user;
  if (sizeClass->freeList) {
    user = sizeClass->freeList;
    sizeClass->freeList = static_cast<char*>(headerOf(user));
  } else {
    user = static_cast<char*>(arena_->allocate(sizeClass->blockSize, 0)) + kHeaderSize;
  }
  headerOf(user) = sizeClass;
  addRef();
  return user;
}

void* VobFastHeap::globalAllocate(size_t size) {
  if (!fastHeapOn()) return VobNewRelay::newOper(size);
  return largeBlock(size);
}

void VobFastHeap::deallocate(void* pointer) {
  if (!pointer) return;
  if (!fastHeapOn()) {
    std::free(pointer);
    return;
  }
  void* header = headerOf(pointer);
  if (!header) {
    std::free(static_cast<char*>(pointer) - kHeaderSize);
    return;
  }
  auto* sizeClass = static_cast<VobFastHeapSizeClass*>(header);
  headerOf(pointer) = sizeClass->freeList;
  sizeClass->freeList = static_cast<char*>(pointer);
  sizeClass->heap->delRef();
}

void VobFastHeap::unreferenced() {
  if (!fastHeapOn()) return;
  VobMemStack* arena = arena_;
  this->~VobFastHeap();
  arena->destroy();
}

VobMemStack::VobMemStack(uint32_t blockSize)
    : blockSize_(blockSize ? blockSize : kDefaultBlockSize) {}

VobMemStack::~VobMemStack() { freeBlocks(); }

void VobMemStack::freeBlocks() {
  while (current_) {
    VobMemStackBlock* previous = current_->previous;
    std::free(current_);
    current_ = previous;
  }
}

namespace {

VobMemStackBlock* newBlock(uint32_t dataSize, VobMemStackBlock* previous) {
  auto* block =
      static_cast<VobMemStackBlock*>(VobNewRelay::newOper(sizeof(VobMemStackBlock) + dataSize));
  block->remaining = dataSize;
  block->nextFree = reinterpret_cast<char*>(block + 1);
  block->previous = previous;
  return block;
}

size_t paddingFor(const char* address, size_t align) {
  size_t alignment;
  switch (align & 7) {
    case 0:
      alignment = 8;
      break;
    case 4:
      alignment = 4;
      break;
    case 2:
    case 6:
      alignment = 2;
      break;
    default:
      return 0;
  }
  const auto value = reinterpret_cast<uintptr_t>(address);
  return (alignment - value % alignment) % alignment;
}

// Each thread keeps the first block of its last destroyed arena, the
// largest up to kMaxSpare: a heap made and dropped per request then costs
// no large malloc and free (a large malloc also consolidates the C
// library's fast bins). Plain thread locals stay usable while the
// thread's other objects are destroyed; the keeper frees the block and
// closes the slot at thread exit.
constexpr uint32_t kMaxSpare = 64 * 1024;
thread_local VobMemStackBlock* spareBlock = nullptr;
thread_local uint32_t spareSize = 0;
thread_local bool spareClosed = false;

struct SpareKeeper {
  ~SpareKeeper() {
    std::free(spareBlock);
    spareBlock = nullptr;
    spareClosed = true;
  }
};
thread_local SpareKeeper spareKeeper;

VobMemStackBlock* takeSpare(uint32_t size) {
  if (spareBlock == nullptr || spareSize != size) return nullptr;
  VobMemStackBlock* block = spareBlock;
  spareBlock = nullptr;
  block->remaining = size;
  block->nextFree = reinterpret_cast<char*>(block + 1);
  block->previous = nullptr;
  return block;
}

// Keeps the block when it is worth more than the one kept; else frees it.
void giveSpare(VobMemStackBlock* block, uint32_t size) {
  if (spareClosed || size > kMaxSpare || (spareBlock != nullptr && spareSize >= size)) {
    std::free(block);
    return;
  }
  (void)&spareKeeper;  // registers the keeper's exit
  std::free(spareBlock);
  spareBlock = block;
  spareSize = size;
}

}  // namespace

VobMemStack* VobMemStack::create(uint32_t size) {
  if (size == 0) size = kDefaultBlockSize;
  if (size < 16) size = 16;
  if (size < sizeof(VobMemStack)) size = sizeof(VobMemStack);
  VobMemStackBlock* block = takeSpare(size);
  if (block == nullptr) block = newBlock(size, nullptr);
  auto* arena = new (block->nextFree) VobMemStack(size);
  block->nextFree += sizeof(VobMemStack);
  block->remaining -= sizeof(VobMemStack);
  arena->current_ = block;
  arena->firstSize_ = size;
  return arena;
}

void VobMemStack::destroy() {
  VobMemStackBlock* blocks = current_;
  const uint32_t firstSize = firstSize_;
  current_ = nullptr;
  this->~VobMemStack();
  while (blocks->previous) {
    VobMemStackBlock* previous = blocks->previous;
    std::free(blocks);
    blocks = previous;
  }
  giveSpare(blocks, firstSize);  // the block that holds this object goes last
}

size_t vobSpareArenaBytes() { return spareBlock ? spareSize : 0; }

void* VobMemStack::allocate(size_t size, size_t align) {
  if (current_) {
    const size_t pad = paddingFor(current_->nextFree, align);
    if (current_->remaining > pad + size) {
      char* result = current_->nextFree + pad;
      current_->nextFree += pad + size;
      current_->remaining -= static_cast<uint32_t>(pad + size);
      return result;
    }
  }
  const size_t wanted = size + 8 > blockSize_ ? size + 8 : blockSize_;
  if (wanted > UINT32_MAX) VobErrorFull::throwBadAlloc();
  current_ = newBlock(static_cast<uint32_t>(wanted), current_);
  const size_t pad = paddingFor(current_->nextFree, align);
  char* result = current_->nextFree + pad;
  current_->nextFree += pad + size;
  current_->remaining -= static_cast<uint32_t>(pad + size);
  return result;
}
