/*
 * Renders raw bytes as readable text: zemEscapeByte turns a byte into itself or a backslash
 * escape, and zemFormatExcerpt uses it to build a shortened view from both ends.
 */
#include <cstdio>
#include <string>

#include "zemfmt/parser.h"

std::string zemEscapeByte(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
  static const char escapes[] = "abtnvfr";
  // Codes 7 to 13 follow the order of the letters: byte 10 takes escapes[3] and gives \n.
  if (byte >= 7 && byte <= 13) return std::string{'\\', escapes[byte - 7]};
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

std::string zemFormatExcerpt(const char* bytes, uint32_t count, uint32_t width) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  const size_t limit = width > 3 ? width - 3 : 0;
  std::string front;
  std::string back;
  for (uint32_t i = 0; i < count / 2; ++i) {
    front += zemEscapeByte(data[i]);
    back.insert(0, zemEscapeByte(data[count - 1 - i]));
    if (front.size() + back.size() >= limit) return front + "..." + back;
  }
  // The pairs leave out the middle byte of an odd count: of 5 bytes, data[2].
  if (count % 2 != 0) front += zemEscapeByte(data[count / 2]);
  return front + back;
}
