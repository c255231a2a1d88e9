// Tagged blocks: memory with a header whose tag, "SHAR" or "HEAP", tells
// the library's own blocks from any other pointer. A process-wide registry
// of live blocks decides whether a pointer is one, so a foreign pointer is
// never read before its start.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "tevcpp/dn.h"
#include "tevcpp/memory.h"

// While set, default allocations are tagged "SHAR" (a file store loads).
extern std::atomic<int> sharedAllocMode;

void* allocTagged(std::size_t size);
void* allocShared(std::size_t size);
void* allocByMem(std::size_t size, Mem mem);
void* reallocTagged(void* block, std::size_t size);
// Releases a "SHAR" or "HEAP" block; any other pointer is left alone.
void freeTagged(void* block);
bool isTaggedBlock(const void* block);
char* strdupTagged(const char* text);
char* strdupShared(const char* text);
char* strdupTagged(const char* text, std::size_t length);
// A Dbinary from shared memory holding a copy of length bytes.
Dbinary* makeBinary(const void* bytes, std::size_t length);
void freeBinary(Dbinary* binary);
int compareBinary(const void* first, std::size_t firstLength, const void* second,
                  std::size_t secondLength);
// normalizeDn, upper-cased, in a new block: compares DNs regardless of
// case and blanks.
char* normalizeDnUpper(const char* dn);
