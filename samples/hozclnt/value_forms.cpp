#include "value_forms.h"

#include <cctype>

namespace hozclnt {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

const char* skipDigits(const char* p) {
  while (isDigit(*p)) ++p;
  return p;
}

// The end of the number at `p`, or null when none starts there.
const char* numberEnd(const char* p, NumberKind kind) {
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  p = skipDigits(p);
  bool any = p != digits;
  if (kind == NumberKind::Whole) return any ? p : nullptr;
  if (*p == '.') {
    const char* fraction = ++p;
    p = skipDigits(p);
    any = any || p != fraction;
  }
  if (!any) return nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (!isDigit(*exponent)) return nullptr;
    p = skipDigits(exponent);
  }
  return p;
}

}  // namespace

int numbersInForm(const char* text, const char* separators, NumberKind kind) {
  const char* p = numberEnd(text, kind);
  if (!p) return 0;
  int numbers = 1;
  for (const char* separator = separators; *p != '\0'; ++separator) {
    if (*separator == '\0' || *p != *separator) return 0;
    p = numberEnd(p + 1, kind);
    if (!p) return 0;
    ++numbers;
  }
  return numbers;
}

}  // namespace hozclnt
