// Upper-case hexadecimal without leading zeros, as character references
// and name escapes write it.
#pragma once

#include <cstdint>
#include <string>

inline void appendHex(std::u16string& out, uint32_t value) {
  char16_t digits[8];
  int count = 0;
  do {
    digits[count++] = u"0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value);
  while (count) out += digits[--count];
}

// "&#x<hex>;"
inline void appendCharRef(std::u16string& out, uint32_t value) {
  out += u"&#x";
  appendHex(out, value);
  out += u';';
}
