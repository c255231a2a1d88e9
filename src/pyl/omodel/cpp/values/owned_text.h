// Heap copies of caller texts and bytes kept by value objects; a copy that
// holds a secret is wiped before it is freed.
#pragma once

#include <cstddef>

namespace pylo {

// A copy of length bytes, or null when memory runs out.
void* copyBytes(const void* data, size_t length);
// A copy of text with its NUL, or null.
char* copyText(const char* text);
// Frees a copy; wipe first clears its bytes.
void freeCopy(void* copy, size_t length = 0, bool wipe = false);
// Frees a text copy after clearing it.
void freeSecret(char* text);

}  // namespace pylo
