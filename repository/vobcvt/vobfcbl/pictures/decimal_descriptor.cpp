/*
 * Turns a COBOL numeric picture into a digit layout and writes decimal numbers into the bytes of a
 * packed or zoned field. setPattern fills in the digit count, point location, scale and
 * signedness; type, sign position and encoding are left to the caller. validate then checks that
 * these fit together and resolves the default sign position, so it belongs before convertToCobol,
 * which relies on the result without checking it again. Failures come back as codes that index one
 * table of texts.
 */
#include "pictures/decimal_descriptor.h"

#include <cctype>
#include <cstdlib>
#include "oslayer/ascii_text.h"

namespace vobcbl {

namespace {

// Fields wider than this are refused before their digits are counted.
constexpr int32_t kMaxCount = 1000;

// A text's position is its error code, so entries must not be reordered; validate returns codes 1
// to 10 as plain numbers.
const char* const kTexts[] = {
    "",
    "Type is not specified for packed/zoned.",
    "Wrong type is specified for packed/zoned.",
    "Wrong sign position is specified for packed/zoned.",
    "Wrong encoding is specified for packed/zoned.",
    "Wrong number of digits is specified for packed/zoned.",
    "Negative point location is specified for packed/zoned.",
    "Negative scale can not be specified if point location is 0.",
    "Positive scale can not be specified if point location is not 0.",
    "Wrong value of number of digits, point location or scale.",
    "Too big point location is specified for packed/zoned.",
    "Wrong sign position is specified for packed.",
    "Negative number can not be converted to unsigned packed/zoned.",
    "Number is too big to be converted to packed/zoned.",
    "Packed/zoned contains wrong digit.",
    "Packed/zoned has wrong width.",
    "Packed/zoned contains wrong sign.",
    "Wrong packed/zoned pattern",
    "Packed/zoned pattern contains 'P' in the middle",
    "Packed/zoned pattern contains multiple decimal point symbol ('V')",
    "Packed/zoned pattern contains multiple groups of 'P' symbol",
    "Packed/zoned pattern contains wrong symbol",
    "'S' should be the first symbol of packed/zoned pattern",
};

// These values are indexes into kTexts and must move with it.
enum Code {
  WRONG_PATTERN = 17,
  P_IN_MIDDLE = 18,
  MULTIPLE_V = 19,
  MULTIPLE_P = 20,
  WRONG_SYMBOL = 21,
  S_NOT_FIRST = 22,
  NEGATIVE_UNSIGNED = 12,
  TOO_BIG = 13,
  WRONG_DIGIT = 14,
};

// Adds one to the digit string, which may grow by a leading 1.
void increment(std::string& digits) {
  // Works from the right: trailing nines turn to zero until a smaller digit takes the carry, so
  // 1299 becomes 1300.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Reached for a run of nines, 99 giving 100, and for an empty string, which becomes 1. The
  // latter occurs when .5 is rounded for a field without decimals.
  digits.insert(digits.begin(), '1');
}

}  // namespace

// Code 0 and codes outside the table give an empty text.
std::string ZemErrorCode::getString() const {
  return m_code > 0 && m_code < static_cast<int>(sizeof kTexts / sizeof *kTexts) ? kTexts[m_code]
                                                                                 : "";
}

// S9(5)V99 gives 7 digits, point location 2 and scale 0. A null or empty picture is accepted here
// with 0 digits, which validate refuses. After an error the fields may be partly filled.
ZemErrorCode ZemCblDecimal::setPattern(const char* picture) {
  const std::string text = picture ? picture : "";
  size_t pos = 0;
  isUnsigned = 1;
  if (!text.empty() && osl::asciiUpper(static_cast<unsigned char>(text[0])) == 'S') {
    isUnsigned = 0;
    pos = 1;
  }
  digits = pointLocation = scale = 0;
  // A leading P implies a decimal point to its left, so the positions that follow count as
  // decimals without a V.
  bool pointPlaced =
      pos < text.size() && osl::asciiUpper(static_cast<unsigned char>(text[pos])) == 'P';
  bool pAfterDigits = false;
  int pGroups = 0;
  char previous = 0;
  for (; pos < text.size(); ++pos) {
    const char c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(text[pos])));
    int32_t n = 1;
    // The symbol before the parenthesis has already been counted once, so a repeat adds count - 1:
    // 9(5) is 1 + 4. A count of 0 or a missing closing parenthesis is refused.
    if (c == '(') {
      if (previous != '9' && previous != 'P') return ZemErrorCode(WRONG_PATTERN);
      size_t at = pos + 1;
      int32_t count = 0;
      for (; at < text.size() && osl::isAsciiDigit(static_cast<unsigned char>(text[at])); ++at) {
        count = count * 10 + (text[at] - '0');
        // Checking after each digit keeps count small enough that the multiplication cannot
        // overflow.
        if (count > kMaxCount) return ZemErrorCode(TOO_BIG);
      }
      if (at >= text.size() || text[at] != ')' || count == 0) return ZemErrorCode(WRONG_PATTERN);
      pos = at;
      n = count - 1;
    } else if (c == '9') {
      if (pAfterDigits) return ZemErrorCode(P_IN_MIDDLE);
    } else if (c == 'P') {
      if (previous != 'P' && ++pGroups > 1) return ZemErrorCode(MULTIPLE_P);
      // Remembers that P stands to the right of digits; a later 9 would then put it in the middle.
      if (previous != 'P' && digits > 0) pAfterDigits = true;
    } else if (c == 'V') {
      if (pointPlaced) return ZemErrorCode(pGroups > 0 ? WRONG_PATTERN : MULTIPLE_V);
      pointPlaced = true;
      previous = 'V';
      // V takes up no position, so the counting below is skipped.
      continue;
    } else if (c == 'S') {
      return ZemErrorCode(S_NOT_FIRST);
    } else {
      return ZemErrorCode(WRONG_SYMBOL);
    }
    const char symbol = c == '(' ? previous : c;
    if (symbol == '9')
      digits += n;
    else
      scale += n;
    if (pointPlaced) pointLocation += n;
    if (digits > kMaxCount || scale > kMaxCount) return ZemErrorCode(TOO_BIG);
    previous = symbol;
  }
  // The sign of scale tells the side of the P symbols. 99PP gives scale 2 and point location 0;
  // PP99 gives scale -2 and point location 4.
  if (!pAfterDigits) scale = -scale;
  return ZemErrorCode();
}

ZemErrorCode ZemCblDecimal::validate() {
  if (type == 0) return ZemErrorCode(1);
  if (type != 1 && type != 2) return ZemErrorCode(2);
  // Sign position 6 stands for the default and must be resolved before the checks below: 0 for
  // unsigned, 2 for zoned and 5 for packed.
  if (signPosition == 6) signPosition = isUnsigned ? 0 : (type == 2 ? 2 : 5);
  if ((isUnsigned == 1) != (signPosition == 0) || (type == 2 && signPosition >= 5) ||
      (type == 1 && signPosition != 0 && signPosition != 5))
    return ZemErrorCode(3);
  if (encoding > 1) return ZemErrorCode(4);
  if (digits < 1) return ZemErrorCode(5);
  if (pointLocation < 0) return ZemErrorCode(6);
  if (pointLocation == 0 && scale < 0) return ZemErrorCode(7);
  if (pointLocation > 0 && scale > 0) return ZemErrorCode(8);
  // With leading P the point location covers both the P positions and the digits: for PP99 it must
  // be 2 - (-2) = 4.
  if (scale < 0 && pointLocation != digits - scale) return ZemErrorCode(9);
  if (pointLocation > digits && scale == 0) return ZemErrorCode(10);
  return ZemErrorCode();
}

// Takes digits with an optional leading minus and one point; a leading plus is refused as a wrong
// digit. out is assigned only on success.
ZemErrorCode ZemCblDecimal::convertToCobol(const std::string& number, std::string& out) const {
  size_t pos = 0;
  const bool negative = !number.empty() && number[0] == '-';
  if (negative) {
    if (isUnsigned) return ZemErrorCode(NEGATIVE_UNSIGNED);
    pos = 1;
  }
  std::string whole, fraction;
  bool point = false;
  for (; pos < number.size(); ++pos) {
    const char c = number[pos];
    if (c == '.' && !point)
      point = true;
    else if (osl::isAsciiDigit(static_cast<unsigned char>(c)))
      (point ? fraction : whole) += c;
    else
      return ZemErrorCode(WRONG_DIGIT);
  }
  if (whole.empty() && fraction.empty()) return ZemErrorCode(WRONG_DIGIT);
  // The digits the field holds, rounded half up at its last position.
  std::string kept;
  char next;
  if (scale > 0) {
    // Padding to at least scale + 1 digits ensures that there is a digit to round on. For scale 2,
    // 67 becomes 067, which keeps 0 and rounds on 6 to give 1.
    whole.insert(0, scale + 1 > static_cast<int32_t>(whole.size()) ? scale + 1 - whole.size() : 0,
                 '0');
    kept = whole.substr(0, whole.size() - scale);
    next = whole[whole.size() - scale];
  } else {
    // One digit more than the field holds is kept for rounding: with two decimals, 1.005 keeps
    // 100, rounds on 5 and gives 101.
    fraction.resize(static_cast<size_t>(pointLocation) + 1, '0');
    kept = whole + fraction.substr(0, pointLocation);
    next = fraction[pointLocation];
  }
  if (next >= '5') increment(kept);
  const size_t first = kept.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "" : kept.substr(first);
  // The size is checked after rounding because a carry can add a digit: 99.5 in a two-digit field
  // becomes 100 and is refused.
  if (significant.size() > static_cast<size_t>(digits)) return ZemErrorCode(TOO_BIG);
  std::string field(static_cast<size_t>(digits) - significant.size(), '0');
  field += significant;

  const bool ascii = encoding != 0;
  std::string bytes;
  if (type == 1) {
    const size_t width = static_cast<size_t>(digits + 2) / 2;
    // The last half byte is reserved for the sign, and an even digit count gets a leading zero:
    // 1234 takes 3 bytes, 01 23 4C.
    std::string nibbles(2 * width - 1 - field.size(), '0');
    nibbles += field;
    bytes.resize(width);
    for (size_t i = 0; i < width; ++i) {
      const int high = nibbles[2 * i] - '0';
      // In the last byte the low index runs past the digits, and the sign takes that place.
      const int low =
          2 * i + 1 < nibbles.size() ? nibbles[2 * i + 1] - '0' : (negative ? 0xD : 0xC);
      bytes[i] = static_cast<char>(high << 4 | low);
    }
  } else {
    const unsigned char zone = ascii ? 0x30 : 0xF0;
    for (const char d : field) bytes += static_cast<char>(zone | (d - '0'));
    const char separate =
        ascii ? (negative ? '-' : '+') : static_cast<char>(negative ? 0x60 : 0x4E);
    const unsigned char embedded = ascii ? (negative ? 0x70 : 0x30) : (negative ? 0xD0 : 0xC0);
    // Replaces the zone and keeps the digit, so a negative 7 becomes D7, or 77 in ASCII.
    auto embed = [&](char& b) { b = static_cast<char>(embedded | (b & 0x0F)); };
    // Positions 1 and 2 change a digit byte and need at least one digit, which validate ensures; 3
    // and 4 make the field one byte longer than its digits.
    switch (signPosition) {
      case 1:
        embed(bytes.front());
        break;
      case 2:
        embed(bytes.back());
        break;
      case 3:
        bytes.insert(bytes.begin(), separate);
        break;
      case 4:
        bytes += separate;
        break;
      default:
        break;
    }
  }
  out = bytes;
  return ZemErrorCode();
}

}  // namespace vobcbl
