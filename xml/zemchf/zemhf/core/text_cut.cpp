#include "core/text_cut.h"

#include <cstring>

namespace zemhf {

size_t cutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t length = limit;
  // A continuation byte (10xxxxxx) at the cut belongs to the character
  // before it: drop that character's bytes.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

size_t copyCut(char* destination, size_t limit, std::string_view text) {
  const size_t length = cutLength(text, limit);
  if (length != 0) std::memcpy(destination, text.data(), length);
  std::memset(destination + length, 0, limit + 1 - length);
  return length;
}

}  // namespace zemhf
