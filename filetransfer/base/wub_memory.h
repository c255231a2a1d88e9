// Allocation functions with their debugging stamps (accepted, not kept):
// every block is cleared and released with free.
#pragma once

#include <cstddef>

void* WUBMalloc(size_t size, const void* owner, const char* source, int line, const char* label);
void WUBFree(void* block);
char* WUBStrdup(const char* text, const void* owner, const char* source, int line);
void* WUBMemdup(const void* data, size_t length, const void* owner, const char* source, int line);
// A copy of length bytes followed by a zero byte.
void* WUBZMemdup(const void* data, size_t length, const void* owner, const char* source, int line);
void* WUBStampStorage(void* block, const void* owner, const char* source, int line,
                      const char* label);
void* WUBClearStorage(void* block, size_t length);
// Copies text (null as empty) into a field of width bytes: at most width - 1
// characters up to its NUL, the rest of the field zero.
void WUBCopyText(char* field, size_t width, const char* text);

// Gives the pages of freed blocks back to the system, in every thread's
// arena: a large transfer's records are freed when it ends, but the C
// library keeps the space of a thread's arena that is not at its top.
void WUBReleaseFreeMemory();

// Base of the objects whose storage comes cleared.
class WUB_Memory {
 public:
  static void* operator new(size_t size);
  static void operator delete(void* block);
};
