#include "values/owned_text.h"

#include <cstdlib>
#include <cstring>

namespace pylo {

void* copyBytes(const void* data, size_t length) {
  void* copy = std::malloc(length ? length : 1);
  if (copy && length) std::memcpy(copy, data, length);
  return copy;
}

char* copyText(const char* text) {
  return static_cast<char*>(copyBytes(text, std::strlen(text) + 1));
}

void freeCopy(void* copy, size_t length, bool wipe) {
  if (copy && wipe) explicit_bzero(copy, length);
  std::free(copy);
}

void freeSecret(char* text) {
  if (text) freeCopy(text, std::strlen(text), true);
}

}  // namespace pylo
