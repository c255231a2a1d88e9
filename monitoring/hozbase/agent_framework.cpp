/*
 * Turns a fixed-width, blank-padded field into a C string; destination needs room for width + 1
 * bytes.
 */
#include "hozbase/agent_framework.h"

#include <cstring>

namespace hoz {

void AVO_CopyUnpad(char* destination, const char* source, int width) {
  int length = 0;
  while (length < width && source[length] != 0) ++length;
  while (length > 0 && source[length - 1] == ' ') --length;
  std::memcpy(destination, source, static_cast<size_t>(length));
  destination[length] = 0;
}

}  // namespace hoz
