// The canonical texts of big integers and decimals: normalising, rounding,
// truncating and reading them, and the plain decimal texts of doubles and
// 64-bit integers.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/num_helper.h"
#include "zemutil/float_text.h"
#include "zemutil/number_text.h"
#include "zemutil/return_codes.h"

namespace {

// Does the digit work behind the number classes. normalizeNumber brings input text into canonical
// form, and round, truncate and the integer readers work on such text without validating it again.
// Doubles become plain text through shortestDigits and plainText, and reach integers through
// doubleToInteger. Halves are rounded away from zero on the text and the double way alike, so a
// value gives the same integer by either. Failures show as false or an empty text, and in
// normalizeNumber and doTruncate also in the return code.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void invalidNumber(VobRc& rc, const VobUniString& text) {
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    return VobInsert::subst("String contains an invalid number: %s.",
                            VobUniInsert(text.toUString()));
  });
}

// Removes only the space character; tabs and line ends stay and are rejected later as invalid. A
// text of spaces becomes empty.
std::u16string trimBlanks(const VobUniString& text) {
  const char16_t* b = text.begin();
  const char16_t* e = text.end();
  while (b != e && *b == u' ') ++b;
  while (e != b && e[-1] == u' ') --e;
  return std::u16string(b, e);
}

// Adds one to the magnitude digits of an integer text (after any '-').
void incrementMagnitude(std::u16string& text) {
  // The sign is skipped, so a negative number moves away from zero: "-199" becomes "-200".
  const size_t first = (!text.empty() && text[0] == u'-') ? 1 : 0;
  size_t i = text.size();
  while (i > first) {
    --i;
    if (text[i] != u'9') {
      ++text[i];
      return;
    }
    text[i] = u'0';
  }
  // Reached when every digit was a 9 and is now 0, as "99" turning into "00" and then "100".
  text.insert(first, 1, u'1');
}

std::u16string toU16(const char* text) { return VobUniString(text).toUString(); }

// The shortest digits of a finite double and its point position
// (value = 0.digits x 10^point), trailing zeros dropped.
bool shortestDigits(double value, std::string& digits, int& point, bool& negative) {
  if (!std::isfinite(value)) return false;
  int sign = 0;
  char* end = nullptr;
  // Mode 0 asks for the fewest digits that read back as the same double: 1234.5 gives "12345" with
  // point 4. The buffer belongs to zemDtoa, so it is copied before it is released.
  char* made = zemDtoa(value, 0, 0, &point, &sign, &end);
  digits.assign(made, end);
  zemFreedtoa(made);
  negative = sign != 0;
  // Fixes one form for zero, so that plainText takes its integer branch and prints "0". The sign
  // is kept, also for -0.0.
  if (value == 0) {
    digits = "0";
    point = 1;
  }
  return true;
}

// Plain text of a double; asInteger rounds half away from zero on the
// first dropped digit. Empty for NaN and the infinities.
std::u16string plainText(double value, bool asInteger) {
  std::string digits;
  int point = 0;
  bool negative = false;
  if (!shortestDigits(value, digits, point, negative)) return std::u16string();
  std::string out;
  if (point <= 0) {
    if (asInteger) {
      // With point 0 the first digit is the tenths digit, so 0.5 gives "1". With a negative point
      // the value is below 0.1 and gives "0".
      out = (point == 0 && digits[0] >= '5') ? "1" : "0";
    } else {
      // The zeros between the point and the digits come from the exponent: 0.05 has digits "5" and
      // point -1, giving "0." + "0" + "5".
      out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    }
  } else {
    std::string integer = digits.substr(0, std::min<size_t>(digits.size(), point));
    // Fills up numbers with fewer digits than places: 1500 has digits "15" and point 4, so two
    // zeros are added.
    integer.append(static_cast<size_t>(point) - integer.size(), '0');
    std::string fraction = static_cast<size_t>(point) < digits.size() ? digits.substr(point) : "";
    out = integer;
    if (asInteger) {
      std::u16string text = toU16(out.c_str());
      // The first dropped digit decides alone: 2.5 becomes 3 and 2.49 stays 2.
      if (!fraction.empty() && fraction[0] >= '5') incrementMagnitude(text);
      out = VobUniString(text).toString();
    } else if (!fraction.empty()) {
      out += "." + fraction;
    }
  }
  // A value rounded to zero loses its minus, so -0.4 gives "0" as an integer. The unrounded text
  // keeps it, and -0.0 gives "-0".
  const bool zero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !(asInteger && zero)) out.insert(0, 1, '-');
  return toU16(out.c_str());
}

}  // namespace

VobUniString ZemDcNumHelper::normalizeNumber(VobRc& rc, const VobFastHeapRef& heap,
                                             const VobUniString& text, TypeDecimal kind) {
  // The limit counts the surrounding blanks too and is tested before the text is copied.
  if (text.length() > MAX_NUMBER_TEXT) {
    invalidNumber(rc, text);
    return VobUniString();
  }
  const std::u16string t = trimBlanks(text);
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == u'-';
  if (!t.empty() && (t[0] == u'+' || t[0] == u'-')) ++i;
  bool point = false, digit = false, nonZero = false;
  // first and last delimit the part to keep. first is the first nonzero digit, or the point if
  // that comes earlier; last is the last integer digit or the last nonzero fraction digit. For
  // "007.50" they enclose "7.5".
  size_t pointAt = 0, first = std::u16string::npos, last = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u'.') {
      if (point) {
        invalidNumber(rc, text);
        return VobUniString();
      }
      point = true;
      pointAt = i;
      if (first == std::u16string::npos) first = last = i;
    } else if (isDigit(c)) {
      digit = true;
      if (c != u'0') {
        nonZero = true;
        if (first == std::u16string::npos) first = i;
        // Zeros move last only inside the integer part, so "100" keeps its zeros while those
        // ending a fraction fall away.
        last = i;
      } else if (first != std::u16string::npos && !point) {
        last = i;
      }
    } else {
      invalidNumber(rc, text);
      return VobUniString();
    }
  }
  // Catches an empty text and texts such as "+" or ".".
  if (!digit) {
    zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, "String does not have any digits.");
    return VobUniString();
  }
  // A big integer may have no point at all, not even in "5." or "5.0".
  if (point && kind == BIG_INTEGER) {
    invalidNumber(rc, text);
    return VobUniString();
  }
  // Zero has one form for every kind, with neither sign nor point: "-0.00" becomes "0".
  if (!nonZero) return VobUniString(heap, u"0");
  std::u16string out;
  if (negative) out += u'-';
  // When the kept part starts at the point, the zero before it is put back: ".05" and "00.05" both
  // give "0.05".
  if (point && first == pointAt) out += u'0';
  out.append(t, first, last - first + 1);
  if (!out.empty() && out.back() == u'.') out.pop_back();
  const bool hasPoint = out.find(u'.') != std::u16string::npos;
  // A point in the input marks a decimal even if its fraction was all zeros, so "100.00" gives
  // "100.0". Without a point only DECIMAL_NUMBER adds ".0"; ANY_NUMBER leaves "5" alone, which
  // tells ZemDcNumber::fromString that it is an integer.
  if ((point && !hasPoint) || (!point && kind == DECIMAL_NUMBER)) out += u".0";
  return VobUniString(heap, out);
}

VobUniString ZemDcNumHelper::round(const VobUniString& text, const VobFastHeapRef& heap) {
  std::u16string t = text.toUString();
  const size_t point = t.find(u'.');
  // Read before the fraction is cut off; the increment must come after the cut, because it works
  // from the end of the text. "-2.5" becomes "-2" and then "-3".
  const bool up = point != std::u16string::npos && point + 1 < t.size() && t[point + 1] >= u'5';
  if (point != std::u16string::npos) t.resize(point);
  if (up) incrementMagnitude(t);
  if (t == u"-0") t.erase(0, 1);  // drops the sign of a rounded zero
  return VobUniString(heap, t);
}

VobUniString ZemDcNumHelper::truncate(VobRc& rc, const VobUniString& text, uint32_t totalDigits,
                                      uint32_t fractionDigits) {
  // A text holds at least as many characters as digits, so a text this short cannot exceed either
  // limit.
  if (text.length() <= totalDigits && text.length() <= fractionDigits) return text.clone();
  return doTruncate(rc, text, totalDigits, fractionDigits);
}

VobUniString ZemDcNumHelper::doTruncate(VobRc& rc, const VobUniString& text, uint32_t totalDigits,
                                        uint32_t fractionDigits) {
  const std::u16string t = text.toUString();
  // find returns npos without a point; the minimum turns that into the end of the text.
  const size_t point = std::min(t.find(u'.'), t.size());
  size_t start = (!t.empty() && t[0] == u'-') ? 1 : 0;
  // The single zero before a point does not count as a digit, so "0.25" has all of totalDigits
  // left for its fraction.
  if (start < point && t[start] == u'0') ++start;
  const size_t integerDigits = point - start;
  // Integer digits are never cut, as that would change the magnitude; too many of them is an
  // error.
  if (integerDigits > totalDigits) {
    zemDcSetRcBuilt(rc, ZEMRC_FORMAT_ERROR, [&] {
      return VobInsert::subst("Number %s is too big. Maximal number of digits is: %s.",
                              VobUniInsert(t), VobIntInsert(totalDigits));
    });
    return VobUniString();
  }
  const size_t fraction = point < t.size() ? t.size() - point - 1 : 0;
  // For "123.456" with 5 digits in total and 2 in the fraction, the minimum of 3, 2 and 2 keeps
  // "123.45". The rest is cut, not rounded.
  const size_t keep = std::min({fraction, static_cast<size_t>(totalDigits - integerDigits),
                                static_cast<size_t>(fractionDigits)});
  // With no fraction left the point goes too. The result may end in zeros: "1.203" cut to 2 places
  // is "1.20".
  return VobUniString(t.substr(0, keep == 0 ? point : point + 1 + keep));
}

// Expects canonical text: reading stops at the first character that is not a digit, without
// reporting it, and a text without digits gives 0.
bool ZemDcNumHelper::fromString(const VobUniString& text, uint64_t& magnitude, bool& positive) {
  const char16_t* at = text.begin();
  const char16_t* end = text.end();
  positive = true;
  magnitude = 0;
  if (at != end && *at == u'-') {
    positive = false;
    ++at;
  }
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (; at != end && isDigit(*at); ++at) {
    const uint64_t digit = static_cast<uint64_t>(*at - u'0');
    // Tests before multiplying, since the product could wrap. After 1844674407370955161 a digit 5
    // is still accepted and gives the maximum, a 6 is refused.
    if (magnitude > (kMax - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (at != end && *at == u'.' && at + 1 != end && at[1] >= u'5' && at[1] <= u'9') {
    // Rounding the maximum up would wrap to 0.
    if (magnitude == kMax) return false;
    ++magnitude;
  }
  return true;
}

// Reads the rounded magnitude in 64 bits first and then fits it to T; value is written only on
// success.
template <typename T>
bool ZemDcNumHelper::fromString(const VobUniString& text, T& value) {
  uint64_t magnitude = 0;
  bool positive = true;
  if (!fromString(text, magnitude, positive)) return false;
  if constexpr (std::is_unsigned_v<T>) {
    if (!positive || magnitude > std::numeric_limits<T>::max()) return false;
    value = static_cast<T>(magnitude);
  } else {
    const uint64_t highest = static_cast<uint64_t>(std::numeric_limits<T>::max());
    // The negative side reaches one further: Int8 accepts a magnitude of 128 with a minus but only
    // 127 without.
    if (positive ? magnitude > highest : magnitude > highest + 1) return false;
    // The negation is done on the unsigned value, because 2^63 has no positive counterpart in
    // int64_t to negate.
    value =
        positive ? static_cast<T>(magnitude) : static_cast<T>(static_cast<int64_t>(0 - magnitude));
  }
  return true;
}

// The template body is only in this source file, so each type used elsewhere needs its
// instantiation here.
template bool ZemDcNumHelper::fromString(const VobUniString&, int64_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, uint64_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, int32_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, uint32_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, int16_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, uint16_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, int8_t&);
template bool ZemDcNumHelper::fromString(const VobUniString&, uint8_t&);

namespace {

// The text without its blanks as narrow characters, when no character of
// it is beyond ASCII (no number holds such a character) or NUL.
bool narrowNumberText(const VobUniString& text, std::string& narrow) {
  // narrow is appended to, so callers pass it in empty.
  const std::u16string trimmed = trimBlanks(text);
  if (trimmed.empty() || trimmed.size() > ZemDcNumHelper::MAX_NUMBER_TEXT) return false;
  for (char16_t c : trimmed) {
    // A NUL would end the C string early and hide the characters after it.
    if (c > 0x7F || c == 0) return false;
    narrow += static_cast<char>(c);
  }
  return true;
}

// Runs a reader that reports a range error in errno; true when it read
// the whole text without one.
template <typename Read>
bool readWhole(const std::string& narrow, Read read) {
  char* end = nullptr;
  // The caller's errno is put back after the result has been judged, so a conversion leaves no
  // trace in it.
  const int saved = errno;
  errno = 0;
  const bool ok = read(narrow.c_str(), &end) && errno == 0;
  errno = saved;
  // Text left over after the number makes it fail: "1.5x" stops at the x.
  return ok && end == narrow.c_str() + narrow.size();
}

}  // namespace

// The reader is given value itself, so callers may rely on it only when the result is true.
bool ZemDcNumHelper::fromString(const VobUniString& text, double& value) {
  std::string narrow;
  return narrowNumberText(text, narrow) &&
         readWhole(narrow, [&](const char* p, char** end) { return zemFromString(p, value, end); });
}

bool ZemDcNumHelper::fromString(const VobUniString& text, float& value) {
  std::string narrow;
  float read = 0;
  if (!narrowNumberText(text, narrow) || !readWhole(narrow, [&](const char* p, char** end) {
        read = zemStrtof(p, end);
        // The pointer test refuses a text in which nothing was read. Infinities and NaN are
        // refused too, and value then stays as it was.
        return *end != p && std::isfinite(read);
      }))
    return false;
  value = read;
  return true;
}

template <typename T>
bool ZemDcNumHelper::doubleToInteger(double value, T& out) {
  if (!std::isfinite(value)) return false;
  double integer = 0;
  // Splitting is exact, while adding 0.5 and cutting is not: 0.49999999999999994 + 0.5 is 1.0 as a
  // double, but here the value gives 0.
  const double fraction = std::modf(value, &integer);
  if (fraction >= 0.5)
    integer += 1;
  else if (fraction <= -0.5)
    integer -= 1;
  // 2^(bits) as a double: the first value beyond the range.
  const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
  // Exact, since each minimum is 0 or a negative power of two. The upper side cannot use the
  // maximum: that of int64_t becomes 2^63 as a double and would let 2^63 into the cast, which is
  // undefined there.
  const double lowest = static_cast<double>(std::numeric_limits<T>::min());
  if (integer >= beyond || integer < lowest) return false;
  out = static_cast<T>(integer);
  return true;
}

template bool ZemDcNumHelper::doubleToInteger(double, int64_t&);
template bool ZemDcNumHelper::doubleToInteger(double, uint64_t&);
template bool ZemDcNumHelper::doubleToInteger(double, int32_t&);
template bool ZemDcNumHelper::doubleToInteger(double, uint32_t&);
template bool ZemDcNumHelper::doubleToInteger(double, int16_t&);
template bool ZemDcNumHelper::doubleToInteger(double, uint16_t&);
template bool ZemDcNumHelper::doubleToInteger(double, int8_t&);
template bool ZemDcNumHelper::doubleToInteger(double, uint8_t&);

namespace {

// Fraction bits a double has beyond a float's.
constexpr int kDroppedBits = 52 - 23;

// The float of a double not-a-number bit for bit: the conversion would set
// the quiet bit and drop payload bits, giving another not-a-number that
// writes back as other bytes. Low payload bits a float cannot hold refuse.
bool narrowNan(double value, float& out) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  // With these 29 bits clear the set fraction bits must be among the upper 23, so the float is
  // again a not-a-number and not an infinity.
  if ((bits & ((uint64_t{1} << kDroppedBits) - 1)) != 0) return false;
  const uint32_t sign = static_cast<uint32_t>(bits >> 63) << 31;
  // The double 0x7FF8000000000000 leaves 0x400000 here and gives the float 0x7FC00000.
  const uint32_t fraction = static_cast<uint32_t>(bits >> kDroppedBits) & 0x7FFFFFu;
  out = std::bit_cast<float>(sign | 0x7F800000u | fraction);
  return true;
}

}  // namespace

double ZemDcNumHelper::widenFloat(float value) {
  // Each other float converts exactly. For a not-a-number the bits are moved by hand, so that
  // narrowNan can restore them: 0x7F800001 becomes 0x7FF0000020000000 and back.
  if (!std::isnan(value)) return value;
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  return std::bit_cast<double>((uint64_t{bits >> 31} << 63) | 0x7FF0000000000000ull |
                               (uint64_t{bits & 0x7FFFFFu} << kDroppedBits));
}

bool ZemDcNumHelper::checkFloatRange(double value, float& out) {
  if (std::isnan(value)) return narrowNan(value, out);
  // Halfway between the largest float and 2^128: below it a value rounds to
  // the largest float ("3.4028235E38", its own text, lies above that float).
  constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
  // The halfway value itself is refused, as a tie rounds up to 2^128. True infinities pass, since
  // a float has them.
  if (std::isfinite(value) && std::fabs(value) >= kRoundsToInfinity) return false;
  constexpr double kLargest = std::numeric_limits<float>::max();
  // Values between the largest float and the limit are pulled down first, because casting a double
  // outside the float range is undefined.
  out = static_cast<float>(std::isfinite(value) ? std::clamp(value, -kLargest, kLargest) : value);
  return true;
}

// A whole value has no point in this text: 5.0 gives "5", unlike the integer overloads, which add
// ".0".
VobUniString ZemDcNumHelper::toDecimal(const VobFastHeapRef& heap, double value) {
  return VobUniString(heap, plainText(value, false));
}

VobUniString ZemDcNumHelper::toBigInteger(const VobFastHeapRef& heap, double value) {
  return VobUniString(heap, plainText(value, true));
}

VobUniString ZemDcNumHelper::toString(const VobFastHeapRef& heap, double value) {
  return VobUniString(heap, zemToString(value));
}

// The value stays a float up to the formatter; widened, 0.1f would be the double
// 0.10000000149011612.
VobUniString ZemDcNumHelper::toString(const VobFastHeapRef& heap, float value) {
  return VobUniString(heap, zemToString(value));
}

VobUniString ZemDcNumHelper::toBigInteger(const VobFastHeapRef& heap, int64_t value) {
  char buffer[ZEM_INT64_TEXT_SIZE];
  return VobUniString(heap, zemSprintfInt64(buffer, value));
}

VobUniString ZemDcNumHelper::toBigInteger(const VobFastHeapRef& heap, uint64_t value) {
  char buffer[ZEM_INT64_TEXT_SIZE];
  return VobUniString(heap, zemSprintfUint64(buffer, value));
}

VobUniString ZemDcNumHelper::toDecimal(const VobFastHeapRef& heap, int64_t value) {
  char buffer[ZEM_INT64_TEXT_SIZE + 2];
  std::string text = zemSprintfInt64(buffer, value);
  // The ending gives an integer the form normalizeNumber gives a nonzero decimal, so 5 becomes
  // "5.0".
  return VobUniString(heap, (text + ".0").c_str());
}

VobUniString ZemDcNumHelper::toDecimal(const VobFastHeapRef& heap, uint64_t value) {
  char buffer[ZEM_INT64_TEXT_SIZE + 2];
  std::string text = zemSprintfUint64(buffer, value);
  return VobUniString(heap, (text + ".0").c_str());
}
