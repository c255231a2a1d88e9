// The values of literals: string escapes and the five number forms.
#include <cstdint>

#include "scanner/map_scanner.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemdata/number_values.h"
#include "zemdata/options.h"

namespace {
constexpr int32_t kMaxHexLength = 18;    // "0x" and 16 digits
constexpr int32_t kMaxOctalLength = 23;  // "0" and 22 digits
constexpr int kMaxOctalEscapeDigits = 6;
constexpr int kMaxHexEscapeDigits = 4;

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

char16_t simpleEscape(char16_t unit) {
  switch (unit) {
    case u'a':
      return 0x07;
    case u'b':
      return 0x08;
    case u'f':
      return 0x0C;
    case u'n':
      return 0x0A;
    case u'r':
      return 0x0D;
    case u't':
      return 0x09;
    case u'v':
      return 0x0B;
    case u'"':
      return u'"';
    case u'\\':
      return u'\\';
    default:
      return 0;
  }
}
}  // namespace

int ZemMpScanner::scanString() {
  const int32_t open = pos_;
  std::u16string value;
  int32_t at = open + 1;
  for (;;) {
    const char16_t unit = text_[at];
    if (unit == 0) return fail("Unterminated string literal", open);
    if (unit == u'"') break;
    if (unit != u'\\') {
      value += unit;
      ++at;
      continue;
    }
    const int32_t backslash = at;
    const char16_t kind = text_[at + 1];
    if (kind == 0) return fail("Unterminated string literal", open);
    at += 2;
    if (const char16_t simple = simpleEscape(kind)) {
      value += simple;
    } else if (kind == u'\n') {
      // a continued line: nothing is kept
    } else if (kind == u'0') {
      uint32_t code = 0;
      for (int digits = 0; digits < kMaxOctalEscapeDigits && text_[at] >= u'0' && text_[at] <= u'7';
           ++digits) {
        code = code * 8 + (text_[at++] - u'0');
      }
      if (code > 0xFFFF) return fail("Character code is greater than \\0177777.", backslash);
      value += static_cast<char16_t>(code);
    } else if (kind == u'x' || kind == u'X' || kind == u'h' || kind == u'H') {
      uint32_t code = 0;
      int digits = 0;
      for (; digits < kMaxHexEscapeDigits && hexValue(text_[at]) >= 0; ++digits) {
        code = code * 16 + static_cast<uint32_t>(hexValue(text_[at++]));
      }
      if (digits == 0) {
        return fail(VobInsert::subst("\\%s sequence is not followed by the valid hex digit.",
                                     VobTextInsert(zemMpCharForMessage(kind))),
                    backslash);
      }
      value += static_cast<char16_t>(code);
    } else {
      return fail(VobInsert::subst("Unknown escape character \\%s",
                                   VobTextInsert(zemMpCharForMessage(kind))),
                  backslash);
    }
  }
  pos_ = at + 1;
  ZemMpToken& token = newToken(ZEMMP_TOK_STRING, open, at + 1 - open);
  token.text = VobUniString(value);
  return token.kind;
}

int ZemMpScanner::numberValue(ZemMpToken& token, int kind) {
  const int32_t length = static_cast<int32_t>(token.text.length());
  const char16_t* digits = token.text.data();
  if (kind == ZEMMP_TOK_HEX || kind == ZEMMP_TOK_OCTAL) {
    const bool hex = kind == ZEMMP_TOK_HEX;
    if (hex && length > kMaxHexLength) {
      return fail("Extra digits in a hex integer.", token.start + length - kMaxHexLength);
    }
    if (!hex && length > kMaxOctalLength) {
      return fail("Extra digits in an octal integer.", token.start + length - kMaxOctalLength);
    }
    uint64_t value = 0;
    for (int32_t i = hex ? 2 : 1; i < length; ++i) {
      const uint64_t digit = static_cast<uint64_t>(hexValue(digits[i]));
      if (!hex && value > (UINT64_MAX - digit) / 8) {
        return fail("Octal integer is too big.", token.start);
      }
      value = value * (hex ? 16 : 8) + digit;
    }
    token.value = zemDcCreate<ZemDcUInt64>(VobFastHeapRef(), value);
    return kind;
  }
  VobRc rc;
  const VobFastHeapRef heap;
  if (kind == ZEMMP_TOK_INTEGER) {
    token.value = ZemDcInteger::fromString(rc, heap, token.text, ZemDcOptions::NO_CONVERT);
  } else if (kind == ZEMMP_TOK_DECIMAL) {
    token.value = ZemDcDecimal::fromString(rc, heap, token.text, ZemDcOptions::NO_CONVERT);
  } else {
    token.value = ZemDcDouble::fromString(rc, heap, token.text, ZemDcOptions::NO_CONVERT);
  }
  if (rc.isError() || token.value.isNull()) {
    return fail(rc.getMsg() ? rc.getMsg() : "", token.start);
  }
  return kind;
}
