/*
 * Allocates blocks whose tag and 32-bit size sit in eight bytes just before the address the caller
 * gets, and enters that address in a sharded registry. Release, resize and lookup ask the registry
 * before they touch a header. The text, Dbinary and TaggedObject functions build on the same
 * allocation, so freeTagged suits what they allocate. Running out of memory ends the process, so
 * callers need no null check after an allocation.
 */
#include "values/tagged_memory.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include "oslayer/ascii_text.h"

std::atomic<int> sharedAllocMode{0};

namespace {

constexpr char kSharedTag[4] = {'S', 'H', 'A', 'R'};
constexpr char kHeapTag[4] = {'H', 'E', 'A', 'P'};
// Behind a 16-byte aligned malloc block the data starts on an 8-byte boundary, so types that need
// stricter alignment do not belong here.
constexpr std::size_t kHeaderSize = 8;

// Blocks are kept as disguised addresses, so that the registry does not
// hold them alive in a leak checker's eyes. The registry is split into
// shards by address, each with its own lock, so that threads allocating
// at once rarely wait for each other.
constexpr std::size_t kShardBits = 6;

// The alignment gives each shard its own cache line, so that locking one does not slow threads
// working on its neighbour.
struct alignas(64) RegistryShard {
  std::mutex lock;
  std::unordered_set<uintptr_t> blocks;
};

struct BlockRegistry {
  RegistryShard shards[std::size_t{1} << kShardBits];
};

// The exclusive or is one-to-one, so two addresses cannot share a key.
uintptr_t keyOf(const void* block) {
  return reinterpret_cast<uintptr_t>(block) ^ 0x5A5A5A5A5A5A5A5Au;
}

// Never destroyed: blocks may be released by exit handlers.
BlockRegistry& registry() {
  static BlockRegistry* instance = new BlockRegistry;
  return *instance;
}

// Malloc aligns blocks to 16 bytes: the bits above that, mixed, pick the
// shard. Takes the address as a number: nothing behind it is read.
RegistryShard& shardOf(uintptr_t address) {
  const uint64_t mixed = (static_cast<uint64_t>(address) >> 4) * 0x9E3779B97F4A7C15u;
  // The top six bits of the product give an index from 0 to 63.
  return registry().shards[mixed >> (64 - kShardBits)];
}

RegistryShard& shardOf(const void* block) { return shardOf(reinterpret_cast<uintptr_t>(block)); }

// Skips destructors and exit handlers, which might themselves ask for memory.
[[noreturn]] void outOfMemory() { std::_Exit(1); }

void* allocate(std::size_t size, const char* tag) {
  // Keeps header plus data within 32 bits, so neither the sum nor the stored size can wrap.
  if (size > UINT32_MAX - kHeaderSize) outOfMemory();
  auto* header = static_cast<unsigned char*>(std::malloc(kHeaderSize + size));
  if (header == nullptr) outOfMemory();
  const uint32_t size32 = static_cast<uint32_t>(size);
  std::memcpy(header, tag, 4);
  std::memcpy(header + 4, &size32, 4);
  void* data = header + kHeaderSize;
  RegistryShard& shard = shardOf(reinterpret_cast<uintptr_t>(data));
  std::lock_guard<std::mutex> guard(shard.lock);
  // Registered after the header is complete, so a thread that finds the block can rely on its tag
  // and size.
  shard.blocks.insert(keyOf(data));
  return data;
}

unsigned char* headerOf(void* block) { return static_cast<unsigned char*>(block) - kHeaderSize; }

}  // namespace

void* allocTagged(std::size_t size) {
  return allocate(size, sharedAllocMode.load() ? kSharedTag : kHeapTag);
}

void* allocShared(std::size_t size) { return allocate(size, kSharedTag); }

// MEM_SHARED forces the "SHAR" tag; other kinds follow sharedAllocMode and may get it too.
void* allocByMem(std::size_t size, Mem mem) {
  return mem == MEM_SHARED ? allocShared(size) : allocTagged(size);
}

bool isTaggedBlock(const void* block) {
  if (block == nullptr) return false;
  RegistryShard& shard = shardOf(block);
  std::lock_guard<std::mutex> guard(shard.lock);
  return shard.blocks.count(keyOf(block)) != 0;
}

// A null or foreign pointer goes to std::realloc, and its result stays unregistered, to be
// released with std::free. A tagged block moves to a new address even when it shrinks, so the old
// pointer is dead afterwards.
void* reallocTagged(void* block, std::size_t size) {
  if (!isTaggedBlock(block)) {
    void* resized = std::realloc(block, size);
    if (resized == nullptr && size != 0) outOfMemory();
    return resized;
  }
  unsigned char* header = headerOf(block);
  uint32_t oldSize = 0;
  std::memcpy(&oldSize, header + 4, 4);
  const bool shared = std::memcmp(header, kSharedTag, 4) == 0;
  // The old tag is carried over explicitly, because allocTagged would follow the current mode
  // instead.
  void* fresh = allocate(size, shared ? kSharedTag : kHeapTag);
  // Growing from 4 to 8 bytes copies 4 and leaves the other 4 unset.
  std::memcpy(fresh, block, oldSize < size ? oldSize : size);
  freeTagged(block);
  return fresh;
}

void freeTagged(void* block) {
  if (block == nullptr) return;
  {
    RegistryShard& shard = shardOf(block);
    std::lock_guard<std::mutex> guard(shard.lock);
    // The key is erased before the memory is freed. In the other order malloc could give the
    // address to another thread, whose fresh registration would then be erased.
    if (shard.blocks.erase(keyOf(block)) == 0) return;
  }
  std::free(headerOf(block));
}

char* strdupTagged(const char* text, std::size_t length) {
  auto* copy = static_cast<char*>(allocTagged(length + 1));
  if (length != 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* strdupTagged(const char* text) {
  return text == nullptr ? nullptr : strdupTagged(text, std::strlen(text));
}

char* strdupShared(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(allocShared(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// Both blocks are tagged "SHAR". With length 0, bytes may be null, and data still points to a
// block of its own.
Dbinary* makeBinary(const void* bytes, std::size_t length) {
  if (length > UINT32_MAX) outOfMemory();
  auto* binary = static_cast<Dbinary*>(allocShared(sizeof(Dbinary)));
  binary->length = static_cast<uint32_t>(length);
  binary->data = static_cast<char*>(allocShared(length));
  if (length != 0) std::memcpy(binary->data, bytes, length);
  return binary;
}

void freeBinary(Dbinary* binary) {
  if (binary == nullptr) return;
  freeTagged(binary->data);
  freeTagged(binary);
}

// Orders by unsigned bytes, then by length, so "ab" against "abc" gives -1. A null on either side
// gives 0, the same as equality, so a caller that cares has to test for null itself.
int compareBinary(const void* first, std::size_t firstLength, const void* second,
                  std::size_t secondLength) {
  if (first == nullptr || second == nullptr) return 0;
  const std::size_t common = firstLength < secondLength ? firstLength : secondLength;
  const int bytes = common == 0 ? 0 : std::memcmp(first, second, common);
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  if (firstLength == secondLength) return 0;
  return firstLength < secondLength ? -1 : 1;
}

char* normalizeDnUpper(const char* dn) {
  char* normal = normalizeDn(dn);
  if (normal == nullptr) return nullptr;
  for (char* c = normal; *c != '\0'; ++c)
    *c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(*c)));
  return normal;
}

void* TaggedObject::operator new(std::size_t size, Mem mem) { return allocByMem(size, mem); }
void TaggedObject::operator delete(void* block) { freeTagged(block); }
// The language calls this form when a constructor throws after new (mem).
void TaggedObject::operator delete(void* block, Mem) { freeTagged(block); }
