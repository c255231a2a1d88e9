/*
 * Wraps the C library's allocator so that blocks allocated here arrive zeroed. The duplicating
 * functions go through WUBMalloc and copy over the zeros, which is what terminates their text. The
 * owner, source, line and label arguments are passed along but have no effect. Running out of
 * memory gives a null result, except in the class's operator new, which throws.
 */
#include "wub_memory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "saq/ras1.h"

RAS1_DEFINE_UNIT("wub");

void* WUBMalloc(size_t size, const void*, const char*, int, const char*) {
  // A size of 0 is raised to 1, so a null result means that memory ran out.
  return std::calloc(1, size == 0 ? 1 : size);
}

void WUBFree(void* block) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & 0x10) RAS1_Printf(&trace, __LINE__, "Freeing %p", block);
  std::free(block);
}

void WUBReleaseFreeMemory() { malloc_trim(0); }

char* WUBStrdup(const char* text, const void* owner, const char* source, int line) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(WUBMalloc(length + 1, owner, source, line, "@dup"));
  // The terminator is not copied: the extra byte is already zero.
  if (copy != nullptr) std::memcpy(copy, text, length);
  return copy;
}

void* WUBMemdup(const void* data, size_t length, const void* owner, const char* source, int line) {
  void* copy = WUBMalloc(length, owner, source, line, "@dup");
  if (copy != nullptr && length != 0) std::memcpy(copy, data, length);
  return copy;
}

void* WUBZMemdup(const void* data, size_t length, const void* owner, const char* source, int line) {
  void* copy = WUBMalloc(length + 1, owner, source, line, "@dup");
  if (copy != nullptr && length != 0) std::memcpy(copy, data, length);
  return copy;
}

void* WUBStampStorage(void* block, const void*, const char*, int, const char*) { return block; }

void* WUBClearStorage(void* block, size_t length) {
  if (block != nullptr) std::memset(block, 0, length);
  return block;
}

void* WUB_Memory::operator new(size_t size) {
  void* block = std::calloc(1, size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void WUB_Memory::operator delete(void* block) {
  if (block != nullptr) std::free(block);
}

void WUBCopyText(char* field, size_t width, const char* text) {
  if (width == 0) return;
  // With width 4, "abcdef" gives length 3 and the memset clears one byte; "a" gives length 1 and
  // it clears three.
  const size_t length = text != nullptr ? strnlen(text, width - 1) : 0;
  if (length > 0) std::memcpy(field, text, length);
  std::memset(field + length, 0, width - length);
}
