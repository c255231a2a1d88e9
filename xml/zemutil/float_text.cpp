// Decimal text <-> binary floating point, over the correctly rounding
// std::to_chars and std::from_chars, with the XML core's rules on top.
#include "zemutil/float_text.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "zemutil/allocation.h"
#include "zemutil/error_raise.h"

// The exponent limits belong to an integer significand: the smallest positive float is 1 x 2^-149,
// the largest (2^24 - 1) x 2^104. zemGdtoa recognizes these objects by address, so a copy won't
// do.
const ZemFpFormat zemFloatFormat = {24, -149, 104, 1, 0};
const ZemFpFormat zemDoubleFormat = {53, -1074, 971, 1, 0};

namespace {

constexpr const char* kUnit = "zemutil/zemdtoa";

// The result is freed with zemFreedtoa; end, if wanted, points at the closing NUL.
char* newDigitString(std::string_view digits, char** end) {
  auto* text = static_cast<char*>(zemOperatorNew(digits.size() + 1));
  std::memcpy(text, digits.data(), digits.size());
  text[digits.size()] = '\0';
  if (end) *end = text + digits.size();
  return text;
}

// Shortest digits of a finite, non-zero magnitude, from its scientific
// form "d[.ddd]e+-x".
template <typename T>
char* shortestDigits(T magnitude, int* decpt, char** end) {
  char scientific[64];
  const auto written = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                     std::chars_format::scientific);
  ZEM_CHECK(written.ec == std::errc(), kUnit);
  const std::string_view text(scientific, static_cast<size_t>(written.ptr - scientific));
  // 1250 is written as "1.25e+03": the digits become "125" and the exponent 3 gives decpt 4, for
  // 0.125 x 10^4.
  const size_t exponentAt = text.find('e');
  ZEM_CHECK(exponentAt != std::string_view::npos, kUnit);
  char digits[64];
  size_t count = 0;
  for (char c : text.substr(0, exponentAt))
    if (c != '.') digits[count++] = c;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  std::string_view exponentText = text.substr(exponentAt + 1);
  // from_chars doesn't accept a plus sign and would leave exponent at 0.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  *decpt = exponent + 1;
  return newDigitString(std::string_view(digits, count), end);
}

// The sign is dropped here, so callers must take it from the value themselves. Words instead of
// digits are marked by the special decpt.
template <typename T>
char* digitsOf(T value, int* decpt, char** end) {
  if (std::isinf(value)) {
    *decpt = ZEM_DTOA_SPECIAL_DECPT;
    return newDigitString("Infinity", end);
  }
  if (std::isnan(value)) {
    *decpt = ZEM_DTOA_SPECIAL_DECPT;
    return newDigitString("NaN", end);
  }
  if (value == 0) {
    *decpt = 1;
    return newDigitString("0", end);
  }
  return shortestDigits(std::fabs(value), decpt, end);
}

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p) {
  while (isDigit(*p)) ++p;
  return p;
}

// The decimal exponent k of a number text read as 0.d1d2.. x 10^k (d1 the
// first non-zero digit), with the written exponent clamped; only its sign
// matters, to tell overflow from underflow.
long long decimalMagnitude(const char* p) {
  // The clamp keeps a written exponent of many digits from overflowing.
  constexpr long long kClamp = 1000000;
  while (*p == '0') ++p;
  const char* integerEnd = skipDigits(p);
  long long k = integerEnd - p;
  p = integerEnd;
  if (*p == '.') {
    ++p;
    // Without a non-zero integer digit, zeros after the point lower k: "0.0012e5" gives -2 + 5 =
    // 3, matching 0.12 x 10^3.
    if (k == 0) {
      const char* zerosEnd = p;
      while (*zerosEnd == '0') ++zerosEnd;
      k = -(zerosEnd - p);
      p = zerosEnd;
    }
    p = skipDigits(p);
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long exponent = 0;
    for (; isDigit(*p); ++p) exponent = std::min(kClamp, exponent * 10 + (*p - '0'));
    k += negative ? -exponent : exponent;
  }
  return k;
}

void setEnd(char** end, const char* position) {
  if (end) *end = const_cast<char*>(position);
}

// The common reader; underflowSetsErrno tells whether an underflow to zero
// is a range error.
template <typename T>
T readDecimal(const char* text, char** end, bool underflowSetsErrno) {
  const char* p = text;
  while (isCSpace(*p)) ++p;
  bool negative = false;
  // The sign is taken off here because from_chars accepts no plus, and decimalMagnitude expects to
  // start at a digit or point.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // from_chars would also take the words inf and nan.
  if (!isDigit(p[0]) && !(p[0] == '.' && isDigit(p[1]))) {
    // The end goes back to the very start, before any skipped blanks, so end == text tells that no
    // number was read.
    setEnd(end, text);
    return T(0);
  }
  T value{};
  const auto read = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  // from_chars reports overflow and underflow alike and leaves value unset. The magnitude
  // separates them: "1e400" gives k = 401 and infinity, "1e-400" gives k = -399 and zero.
  if (read.ec == std::errc::result_out_of_range) {
    if (decimalMagnitude(p) > 0) {
      value = std::numeric_limits<T>::infinity();
      errno = ERANGE;
    } else {
      value = T(0);
      if (underflowSetsErrno) errno = ERANGE;
    }
  }
  setEnd(end, read.ptr);
  // Applied last, so infinity and zero get the sign too: "-1e-400" reads as -0.0.
  return negative ? -value : value;
}

}  // namespace

// signbit also sees the sign of -0.0, which a comparison with 0 would miss.
char* zemDtoa(double d, int mode, int ndigits, int* decpt, int* sign, char** end) {
  ZEM_CHECK(mode == 0 && ndigits == 0, kUnit);
  *sign = std::signbit(d) ? 1 : 0;
  return digitsOf(d, decpt, end);
}

// Reads a magnitude given as significand x 2^exponent, with the low word in bits[0]. Special kinds
// return before exponent and bits are looked at.
char* zemGdtoa(const ZemFpFormat* format, int exponent, const uint32_t* bits, int* kind, int mode,
               int ndigits, int* decpt, char** end) {
  ZEM_CHECK(mode == 0 && ndigits == 0, kUnit);
  ZEM_CHECK(format == &zemFloatFormat || format == &zemDoubleFormat, kUnit);
  switch (*kind) {
    case ZEM_FP_ZERO:
      return digitsOf(0.0, decpt, end);
    case ZEM_FP_INFINITE:
      return digitsOf(std::numeric_limits<double>::infinity(), decpt, end);
    case ZEM_FP_NAN:
      return digitsOf(std::numeric_limits<double>::quiet_NaN(), decpt, end);
    default:
      break;
  }
  ZEM_CHECK(exponent >= format->emin && exponent <= format->emax, kUnit);
  // The value stays a float, so the digits are the shortest that identify a float: 0.1f gives "1",
  // where a double would give "10000000149011612".
  if (format == &zemFloatFormat)
    return digitsOf(std::ldexp(static_cast<float>(bits[0] & 0xFFFFFFu), exponent), decpt, end);
  // 21 high and 32 low bits make 53, which a double holds exactly.
  const uint64_t significand = (uint64_t{bits[1] & 0x1FFFFFu} << 32) | bits[0];
  return digitsOf(std::ldexp(static_cast<double>(significand), exponent), decpt, end);
}

void zemFreedtoa(char* digits) { zemOperatorDelete(digits); }

double zemStrtod(const char* text, char** end) { return readDecimal<double>(text, end, true); }

// Reads straight to float, as going through double could round twice. Underflow gives zero without
// touching errno; overflow still sets ERANGE.
float zemStrtof(const char* text, char** end) { return readDecimal<float>(text, end, false); }
