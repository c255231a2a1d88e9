// Scientific numbers: the shortest text that reads back, plain while it is
// short enough, else as mantissa and exponent cut to the width.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "message_text.h"
#include "oslayer/ascii_text.h"
#include "vobutil/insert.h"
#include "zempatt/number_converter.h"
#include "zemutil/number_text.h"

namespace {

void invalid(VobRc& rc, const std::string& text) {
  rc.setRc(-1, VobInsert::subst("Invalid number: '%s'.", VobTextInsert(text)));
}

// Widens byte by byte without decoding, so it suits ASCII text only.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Rounds the mantissa half up to `keep` characters; a carry out of the first
// digit makes it 1 and raises the exponent.
void roundMantissa(std::string& mantissa, size_t keep, int32_t& exponent) {
  // `keep` counts the sign and point as well as digits: "1.23456789012" cut to 6 leaves "1.2345",
  // and the following '6' lifts it to "1.2346".
  if (keep >= mantissa.size()) return;
  size_t next = keep;
  // When the cut falls just before the point, the digit after it decides the rounding: "2.6" kept
  // to 1 becomes "3".
  if (mantissa[next] == '.') ++next;
  const bool up = next < mantissa.size() && mantissa[next] >= '5';
  mantissa.resize(keep);
  if (up) {
    bool carried = true;
    // Carries leftwards through nines, stepping over the point and sign, and stops at the first
    // digit that can grow.
    for (size_t i = mantissa.size(); carried && i-- > 0;) {
      char& c = mantissa[i];
      if (c < '0' || c > '9') continue;
      carried = c == '9';
      c = carried ? '0' : static_cast<char>(c + 1);
    }
    // Every kept digit was a nine, so "9.96" kept to 3 turns from "9.9" into "1" with the exponent
    // one higher.
    if (carried) {
      mantissa = mantissa[0] == '-' ? "-1" : "1";
      ++exponent;
    }
  }
  if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
}

// Mantissa digits and exponent as canonical number text.
std::string expand(bool negative, const std::string& digits, int32_t exponent) {
  // `digits` has no sign or point, and its first digit has the weight of the exponent: "12345"
  // with 2 gives "123.45", "1" with 3 gives "1000", and "123" with -3 gives "0.00123".
  std::string out = negative ? "-" : "";
  if (exponent >= 0) {
    const size_t integer = static_cast<size_t>(exponent) + 1;
    std::string whole = digits.substr(0, std::min(integer, digits.size()));
    whole.append(integer - whole.size(), '0');
    out += whole;
    if (digits.size() > integer) out += "." + digits.substr(integer);
  } else {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

}  // namespace

void ZemNumberConverter::formatDouble(VobRc& rc, double value, std::u16string& out) const {
  char buffer[ZEM_FLOAT_TEXT_SIZE];
  const ZemFloatType kind = zemToString(value, buffer);
  const std::string text(buffer);
  // Infinities and NaN are written as they come, past both width and pattern.
  if (kind == ZEM_FLOAT_POS_INF || kind == ZEM_FLOAT_NEG_INF || kind == ZEM_FLOAT_NAN) {
    out = wide(text);
    return;
  }
  std::string mantissa = text;
  int32_t exponent = 0;
  if (kind == ZEM_FLOAT_FINITE) {
    const size_t e = text.find('E');
    if (e == std::string::npos) return invalid(rc, text);
    mantissa = text.substr(0, e);
    exponent = std::atoi(text.c_str() + e + 1);
  } else if (kind != ZEM_FLOAT_POS_ZERO && kind != ZEM_FLOAT_NEG_ZERO) {
    return invalid(rc, text);
  }
  // Zeros are trimmed only behind a point, where the loop stops at the point at the latest;
  // without one they would be significant.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const bool negative = mantissa[0] == '-';
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  const int32_t width = maxWidth();
  const int32_t hasPoint = mantissa.find('.') != std::string::npos ? 1 : 0;
  bool exponentForm = exponent < -3;
  if (exponent >= 1) {
    // Counts the zeros the plain form would have to append, less one for a two-digit exponent.
    // 15000 appends 3 and may stay plain; 120000 appends 4 and takes the exponent form.
    const int32_t zeros = (negative ? 1 : 0) - (exponent > 9 ? 1 : 0) + exponent + hasPoint -
                          static_cast<int32_t>(mantissa.size()) + 1;
    if (zeros > 3) {
      exponentForm = true;
    } else {
      const size_t lead = static_cast<size_t>(exponent) + 1;
      // Rounding the fraction away could lengthen an integer part of nines: 999.5 may become 1000,
      // so one more character is reserved.
      const bool nines =
          digits.size() > lead && digits.find_first_not_of('9') >= lead && digits[lead] >= '5';
      exponentForm =
          static_cast<int64_t>(exponent) + (nines ? 1 : 0) + (negative ? 1 : 0) + 1 > width;
    }
  }
  if (!exponentForm) {
    // The plain form goes through the ordinary formatting, which fits the fraction to the width.
    format(rc, wide(expand(negative, digits, exponent)), out);
    return;
  }
  const int32_t magnitude = std::abs(exponent);
  // The suffix takes 3 characters for 'e', sign and one digit, plus one for each further exponent
  // digit. The lower limit below still keeps one digit, and the sign, when the width leaves less.
  const int64_t keep =
      static_cast<int64_t>(width) - 3 - (magnitude > 9 ? 1 : 0) - (magnitude > 99 ? 1 : 0);
  roundMantissa(mantissa, static_cast<size_t>(std::max<int64_t>(keep, negative ? 2 : 1)), exponent);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "e%+d", exponent);
  out = wide(mantissa + suffix);
}

bool ZemNumberConverter::parseDouble(VobRc& rc, std::u16string_view text, double& value) {
  const std::string narrow = zemMessageText(text);
  char* end = nullptr;
  // A leading blank is refused here, before the reader sees it. The end check then rejects
  // leftovers such as the 'x' of "1.5x"; `value` is to be used only when true is returned.
  const bool read = !narrow.empty() && !osl::isAsciiSpace(static_cast<unsigned char>(narrow[0])) &&
                    zemFromString(narrow.c_str(), value, &end);
  if (read && end == narrow.c_str() + narrow.size()) return true;
  invalid(rc, narrow);
  return false;
}
