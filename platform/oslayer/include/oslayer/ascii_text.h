// Case folding and character classes of the "C" locale, whatever locale the
// process runs under. Names, keys, options and protocol words compare
// ASCII-wise: under a Turkish locale the C library folds 'I' to a dotless
// 'ı' (or leaves it), and under an ISO-8859 locale it calls bytes above 0x7F
// letters; neither may change what a name or a parser accepts.
#pragma once

#include <cstddef>

namespace osl {

constexpr bool isAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiAlpha(unsigned char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiAlnum(unsigned char c) { return isAsciiAlpha(c) || isAsciiDigit(c); }
constexpr bool isAsciiXdigit(unsigned char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isAsciiSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isAsciiPrint(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// tolower and toupper of the "C" locale, for an unsigned char's value.
constexpr int asciiLower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr int asciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// strncasecmp of the "C" locale: compares at most n bytes.
constexpr int asciiCaseCompareN(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int x = asciiLower(static_cast<unsigned char>(a[i]));
    const int y = asciiLower(static_cast<unsigned char>(b[i]));
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

// strcasecmp of the "C" locale.
constexpr int asciiCaseCompare(const char* a, const char* b) {
  return asciiCaseCompareN(a, b, static_cast<std::size_t>(-1));
}

}  // namespace osl
