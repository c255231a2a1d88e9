// GUID text in the registry form.
#include <cstdio>

#include "com/types.h"

namespace com {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller makes sure from + digits lies within text. *out is written only if each character is
// a hex digit.
bool hexField(std::string_view text, size_t from, size_t digits, uint32_t* out) {
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int digit = hexValue(text[from + i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  *out = value;
  return true;
}

}  // namespace

bool parseGuid(std::string_view text, GUID* out) {
  // Braces are optional but must come as a pair; without them the text has the 36 characters the
  // next test requires.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  // The size is tested first, so the fixed positions below are in range.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  GUID id{};
  uint32_t word;
  if (!hexField(text, 0, 8, &id.Data1)) return false;
  if (!hexField(text, 9, 4, &word)) return false;
  id.Data2 = static_cast<uint16_t>(word);
  if (!hexField(text, 14, 4, &word)) return false;
  id.Data3 = static_cast<uint16_t>(word);
  for (size_t i = 0; i < 8; ++i) {
    // Bytes 0 and 1 sit at 19 and 21; the dash at 23 moves bytes 2 to 7 to 24 through 34.
    const size_t at = i < 2 ? 19 + 2 * i : 24 + 2 * (i - 2);
    if (!hexField(text, at, 2, &word)) return false;
    id.Data4[i] = static_cast<uint8_t>(word);
  }
  *out = id;
  return true;
}

// Writes 38 upper-case characters and a NUL, in a form parseGuid reads back.
std::string guidText(const GUID& id) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1,
                id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

}  // namespace com
