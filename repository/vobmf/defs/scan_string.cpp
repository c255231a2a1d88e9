/*
 * Decodes the backslash escapes of a literal and appends the result to the output, keeping what
 * was there. Numeric escapes are hexadecimal or octal, letters such as `n` stand for control
 * characters, and other escaped units stand for themselves.
 */
#include "vobmf/data_def.h"

#include "digit_value.h"
#include "vobutil/return_codes.h"

namespace {

// Reads up to maxDigits digits of the base from `at`, stopping before a
// digit that would pass 65535; `at` is left on the first unread unit.
char16_t readNumber(const std::u16string& text, size_t& at, int base, int maxDigits) {
  uint32_t value = 0;
  for (int count = 0; count < maxDigits && at < text.size(); ++count) {
    const int digit = vobDigitValue(text[at]);
    if (digit < 0 || digit >= base) break;
    const uint32_t next = value * base + digit;
    // Octal `\200000` stops at 8192 after five digits, since the sixth would make 65536; the last
    // 0 is then read as plain text.
    if (next > 0xFFFF) break;
    value = next;
    ++at;
  }
  return static_cast<char16_t>(value);
}

char16_t controlCharacter(char16_t unit) {
  switch (unit) {
    case u'a':
      return 7;
    case u'b':
      return 8;
    case u'f':
      return 12;
    case u'n':
      return 10;
    case u'r':
      return 13;
    case u't':
      return 9;
    case u'v':
      return 11;
    default:
      return unit;
  }
}

}  // namespace

VobUniString& VobDataDef::scanString(VobRc& rc, const std::u16string& literal, VobUniString& out) {
  out.reserve(out.length() + static_cast<uint32_t>(literal.size()));
  size_t at = 0;
  while (at < literal.size()) {
    const char16_t unit = literal[at++];
    if (unit != u'\\') {
      out.append(unit);
      continue;
    }
    if (at == literal.size()) {
      // The text decoded so far stays in the output.
      rc.setRc(VOBRC_INVALID_VALUE, VobStaticString{"Literal ends with a single backslash '\\'"});
      break;
    }
    const char16_t escaped = literal[at++];
    if (escaped == u'h' || escaped == u'H' || escaped == u'x' || escaped == u'X') {
      // With no digit after the letter, this appends a unit of value 0.
      out.append(readNumber(literal, at, 16, 4));
    } else if (escaped >= u'0' && escaped <= u'7') {
      // Steps back because the unit just read is the number's first digit.
      --at;
      out.append(readNumber(literal, at, 8, 6));
    } else if (escaped != u'\n') {
      // An escaped line feed adds nothing, which joins the two lines.
      out.append(controlCharacter(escaped));
    }
  }
  return out;
}
