// Number text <-> packed and zoned bytes.
#include <algorithm>
#include <cstdlib>

#include "cbl_converter.h"
#include "zemutil/cbl_decimal.h"

namespace {

// "-", integer digits, "." and fraction digits.
struct NumberText {
  bool negative = false;
  std::string integer;
  std::string fraction;
};

// True for an empty string too, which is why parseNumberText() tests separately that some digit is
// there.
bool allDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts "-12.5", ".5" and "5.", but not "", "-", "." or a leading plus. A second point stays in
// the fraction and fails the digit test there. The caller passes a fresh NumberText, because
// negative is only ever set to true here.
bool parseNumberText(const std::string& text, NumberText& number) {
  size_t start = 0;
  if (!text.empty() && text[0] == '-') {
    number.negative = true;
    start = 1;
  }
  const size_t point = text.find('.', start);
  number.integer =
      text.substr(start, point == std::string::npos ? std::string::npos : point - start);
  number.fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  return allDigits(number.integer) && allDigits(number.fraction) &&
         !(number.integer.empty() && number.fraction.empty());
}

// Adds one to a decimal digit string; true when it carried out of the
// first digit (the string then has one digit more).
bool incrementDigits(std::string& digits) {
  // Nines turn to zero until a lower digit takes the carry: "129" becomes "130" and returns false,
  // "99" becomes "100" and returns true.
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string withoutLeadingZeros(const std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// The significant digits the field stores for the number, rounded half up
// where digits must be dropped; empty for zero.
ZemErrorCode fieldDigits(const NumberText& number, const ZemCblDecimal& field,
                         std::string& stored) {
  const int64_t pointLocation = field.getPointLocation();
  const int64_t scale = field.getScale();
  // An integer part of exactly "0" has no digits; other leading zeros count.
  const std::string integer = number.integer == "0" ? std::string() : number.integer;
  const std::string& fraction = number.fraction;
  std::string kept;
  size_t keptFraction = 0;
  int roundDigit = 0;
  // With five digits and two behind the point, "12.345" keeps "1234" and rounds on the 5, which
  // gives "1235".
  if (pointLocation > 0) {
    keptFraction = std::min(fraction.size(), static_cast<size_t>(pointLocation));
    kept = integer + fraction.substr(0, keptFraction);
    if (fraction.size() > keptFraction) roundDigit = fraction[keptFraction] - '0';
  } else {
    // A positive scale drops that many integer digits: with scale 2, "12350" keeps "123" and
    // rounds on the 5 to "124". A number with fewer integer digits than the scale is below a tenth
    // of the unit and becomes zero.
    const size_t scaled = static_cast<size_t>(std::max<int64_t>(scale, 0));
    if (integer.size() >= scaled) {
      kept = integer.substr(0, integer.size() - scaled);
      if (scaled > 0)
        roundDigit = integer[integer.size() - scaled] - '0';
      else if (!fraction.empty())
        roundDigit = fraction[0] - '0';
    }
  }
  int64_t integerLength = static_cast<int64_t>(integer.size());
  if (roundDigit > 4) {
    // Nothing was kept, yet the number rounds up to one unit: "700" with scale 3 is stored as "1",
    // meaning 1000.
    if (kept.empty())
      kept = "1";
    else if (incrementDigits(kept))
      ++integerLength;
  }
  // Checked after rounding, because a carry can add an integer digit. A field of two digits, both
  // behind the point, has room for 0 - 2 + 2 = 0 integer digits, so ".995", rounded to 1.00, is
  // too big.
  if (integerLength > std::llabs(scale) - pointLocation + field.getDigits())
    return ZemErrorCode(ZEMEC_CBL_NUMBER_TOO_BIG);
  // A negative scale means positions right behind the point that the field does not store, so they
  // must be zero. With one digit and scale -2, ".005" is stored as "5", while ".015" is refused.
  if (scale < 0) {
    const std::string keptFractionDigits = kept.substr(kept.size() - keptFraction);
    const size_t cut = std::min(keptFractionDigits.size(), static_cast<size_t>(-scale));
    if (keptFractionDigits.find_first_not_of('0') < cut)
      return ZemErrorCode(ZEMEC_CBL_NUMBER_TOO_BIG);
  }
  // Fills up to the field's point position, so that with two fraction digits "1.5" becomes "150"
  // and not "15".
  if (pointLocation > static_cast<int64_t>(keptFraction))
    kept.append(static_cast<size_t>(pointLocation) - keptFraction, '0');
  stored = withoutLeadingZeros(kept);
  if (stored.size() > static_cast<size_t>(field.getDigits()))
    return ZemErrorCode(ZEMEC_CBL_NUMBER_TOO_BIG);
  return ZemErrorCode();
}

// The number text of the stored digits.
std::string numberText(bool negative, const std::string& digits, const ZemCblDecimal& field) {
  const int32_t pointLocation = field.getPointLocation();
  const int32_t scale = field.getScale();
  std::string text = negative ? "-" : "";
  // One stored digit 5 with scale -2 reads as "0.005".
  if (scale < 0) {
    text += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  } else {
    // A validated field with a scale of zero or more has no more fraction digits than digits, so
    // this cannot wrap. "00123" with two fraction digits gives "1.23"; "012" with scale 2 gives
    // "1200".
    const size_t integerCount = digits.size() - static_cast<size_t>(pointLocation);
    const std::string integer = withoutLeadingZeros(digits.substr(0, integerCount));
    text += integer.empty() ? "0" : integer + std::string(static_cast<size_t>(scale), '0');
    if (pointLocation > 0) text += "." + digits.substr(integerCount);
  }
  // Only text with a fraction is trimmed, or "1200" would lose its integer zeros. "1.50" becomes
  // "1.5", and "2.00" loses its point as well.
  if (pointLocation > 0) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

// Works on a validated copy, because validation replaces a default sign by a real one and this
// method is const. The bytes are built aside and swapped in at the end, so out keeps its old
// content on every returned error.
ZemErrorCode ZemCblDecimal::convertToCobol(const std::string& number, std::string& out) const {
  ZemCblDecimal field;
  ZemErrorCode result = validated(field);
  if (result.isError()) return result;
  NumberText parsed;
  if (!parseNumberText(number, parsed))
    return ZemErrorCode(ZEMEC_NUMBER_TEXT_INVALID,
                        "Invalid decimal number text: '" + number + "'.");
  // The minus sign alone decides here, before rounding, so "-0" is refused for an unsigned field
  // too.
  if (parsed.negative && field.getSign() == SIGN_NONE)
    return ZemErrorCode(ZEMEC_CBL_NEGATIVE_UNSIGNED);
  std::string stored;
  result = fieldDigits(parsed, field, stored);
  if (result.isError()) return result;
  const auto converter = ZemCblConverter::create(field);
  std::string bytes;
  if (stored.empty() && field.getBlankWhenZero()) {
    converter->writeBlank(bytes);
  } else {
    // A zero is written as a positive zero.
    converter->beginWrite(bytes, parsed.negative && !stored.empty());
    // Digits are put from the right; positions to the left of the last one keep the zeros that
    // beginWrite() filled in.
    for (auto digit = stored.rbegin(); digit != stored.rend(); ++digit)
      converter->putDigit(bytes, *digit - '0');
  }
  out.swap(bytes);
  return result;
}

ZemErrorCode ZemCblDecimal::convertFromCobol(const std::string& bytes, std::string& out) const {
  ZemCblDecimal field;
  ZemErrorCode result = validated(field);
  if (result.isError()) return result;
  // Large enough because validation limits the digits to MAX_DIGITS. No terminator is written, so
  // the length is passed along below.
  char digits[MAX_DIGITS];
  bool negative = false;
  result = zemCblReadDigits(field, bytes, digits, negative);
  if (result.isError()) return result;
  out = numberText(negative, std::string(digits, static_cast<size_t>(field.getDigits())), field);
  return result;
}

// Does not validate: the caller needs a descriptor that already passed validate(), and room for
// getDigits() characters.
ZemErrorCode ZemCblDecimal::readDigits(std::string_view bytes, char* digits, bool& negative) const {
  return zemCblReadDigits(*this, bytes, digits, negative);
}

// Also expects a validated descriptor, and exactly one character per digit of the field, leading
// zeros included.
ZemErrorCode ZemCblDecimal::writeDigits(std::string_view digits, bool negative,
                                        std::string& out) const {
  if (digits.size() != static_cast<size_t>(digits_) ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return ZemErrorCode(ZEMEC_NUMBER_TEXT_INVALID, "Invalid decimal digits.");
  // The significant digits, as convertToCobol stores them.
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  // For all zeros, first equals the size. A negative zero therefore passes even for an unsigned
  // field and is written as positive.
  if (negative && first != digits.size() && sign_ == SIGN_NONE)
    return ZemErrorCode(ZEMEC_CBL_NEGATIVE_UNSIGNED);
  if (first == digits.size() && blankWhenZero_) {
    ZemCblConverter::create(*this)->writeBlank(out);
    return ZemErrorCode();
  }
  // "00120" is handed on as "120"; the field's fill supplies the zeros in front.
  zemCblWriteDigits(*this, digits.substr(first), negative && first != digits.size(), out);
  return ZemErrorCode();
}
