// NUL-terminated UTF-16 helpers.
#include "zemutil/ucs_text.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "vobutil/text_conversion.h"

namespace {

// The characters that strtoul skips in the C locale, so that the sign is looked for in the same
// place.
bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Runs a C library conversion over the text in the process code page and
// maps its end position back into the UTF-16 text.
template <typename Convert>
auto convertNarrow(const char16_t* text, char16_t** end, Convert convert) {
  const std::string narrow = vobToMbcs(text, VOB_NUL_TERMINATED, true);
  char* stop = nullptr;
  // The C functions set errno on a range error but do not clear it on success.
  errno = 0;
  const auto value = convert(narrow.c_str(), &stop);
  const int savedErrno = errno;
  // The characters a conversion consumes are all single-byte.
  if (end) *end = const_cast<char16_t*>(text) + (stop - narrow.c_str());
  errno = savedErrno;
  return value;
}

// The test for 0 is needed because zemUcschr also finds the terminator; without it the skipping
// loop in zemUcstok would run past the end of the text.
bool isDelimiter(char16_t unit, const char16_t* delimiters) {
  return unit != 0 && zemUcschr(delimiters, unit) != nullptr;
}

}  // namespace

uint32_t zemUcslen(const char16_t* text) {
  uint32_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

const char16_t* zemUcschr(const char16_t* text, char16_t unit) {
  for (;; ++text) {
    if (*text == unit) return text;
    if (*text == 0) return nullptr;
  }
}

// The target needs room for zemUcslen(source) + 1 units, as the terminator is copied too.
char16_t* zemUcscpy(char16_t* target, const char16_t* source) {
  char16_t* out = target;
  while ((*out++ = *source++) != 0) {
  }
  return target;
}

int32_t zemUcstol(const char16_t* text, char16_t** end, int base) {
  const long value = convertNarrow(
      text, end, [base](const char* p, char** stop) { return std::strtol(p, stop, base); });
  constexpr long kMin = std::numeric_limits<int32_t>::min();
  constexpr long kMax = std::numeric_limits<int32_t>::max();
  // long can be 64 bits wide: 3000000000 then passes strtol unchanged and is limited to 2147483647
  // here.
  if (value < kMin || value > kMax) {
    errno = ERANGE;
    return static_cast<int32_t>(value < kMin ? kMin : kMax);
  }
  return static_cast<int32_t>(value);
}

uint32_t zemUcstoul(const char16_t* text, char16_t** end, int base) {
  bool negative = false;
  const unsigned long value = convertNarrow(text, end, [&](const char* p, char** stop) {
    const char* first = p;
    while (isCSpace(*first)) ++first;
    negative = *first == '-';
    return std::strtoul(p, stop, base);
  });
  // A minus sign negates the magnitude, as strtoul does in its own width.
  const unsigned long magnitude = negative ? 0ul - value : value;
  // The errno test is needed beside the size test: on overflow strtoul returns its maximum, and
  // with a minus sign the magnitude would come out as 1.
  if (errno == ERANGE || magnitude > std::numeric_limits<uint32_t>::max()) {
    errno = ERANGE;
    return std::numeric_limits<uint32_t>::max();
  }
  // For -1, strtoul gives its maximum, the magnitude is 1, and 0 - 1 in 32 bits is 4294967295.
  return negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
}

char16_t* zemUcstok(char16_t** cursor, const char16_t* delimiters) {
  char16_t* p = *cursor;
  while (isDelimiter(*p, delimiters)) ++p;
  if (*p == 0) {
    *cursor = p;
    return nullptr;
  }
  char16_t* token = p;
  while (*p != 0 && !isDelimiter(*p, delimiters)) ++p;
  // The delimiter becomes the token's end and the cursor moves past it; at the end of the text it
  // stays on the terminator, so the next call returns null.
  if (*p != 0) *p++ = 0;
  *cursor = p;
  return token;
}

char16_t* zemUcstok(char16_t** cursor, char16_t delimiter) {
  const char16_t delimiters[] = {delimiter, 0};
  return zemUcstok(cursor, delimiters);
}
