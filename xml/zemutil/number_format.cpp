// Numbers to text.
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "vobutil/trace_stream.h"
#include "zemutil/float_text.h"
#include "zemutil/number_text.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

struct DigitsRelease {
  void operator()(char* digits) const { zemFreedtoa(digits); }
};
using DigitString = std::unique_ptr<char, DigitsRelease>;

std::u16string widenAscii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// "[-]d.ddd" or "[-]d.0", then "E" and the exponent of the first digit.
void writeScientific(char* out, bool negative, std::string_view digits, int decpt) {
  if (negative) *out++ = '-';
  *out++ = digits[0];
  *out++ = '.';
  if (digits.size() == 1) {
    *out++ = '0';
  } else {
    std::memcpy(out, digits.data() + 1, digits.size() - 1);
    out += digits.size() - 1;
  }
  *out++ = 'E';
  const std::string exponent = std::to_string(decpt - 1);
  std::memcpy(out, exponent.c_str(), exponent.size() + 1);
}

// The kind of a value: FINITE for a finite value other than zero.
ZemFloatType specialKind(double value) {
  if (std::isnan(value)) return ZEM_FLOAT_NAN;
  if (std::isinf(value)) return value < 0 ? ZEM_FLOAT_NEG_INF : ZEM_FLOAT_POS_INF;
  if (value == 0) return std::signbit(value) ? ZEM_FLOAT_NEG_ZERO : ZEM_FLOAT_POS_ZERO;
  return ZEM_FLOAT_FINITE;
}

const char* specialText(ZemFloatType kind) {
  switch (kind) {
    case ZEM_FLOAT_POS_ZERO:
      return "0";
    case ZEM_FLOAT_NEG_ZERO:
      return "-0";
    case ZEM_FLOAT_POS_INF:
      return "INF";
    case ZEM_FLOAT_NEG_INF:
      return "-INF";
    case ZEM_FLOAT_NAN:
      return "NaN";
    default:
      return "";
  }
}

// The shortest digits of a float, through the float-format generator.
DigitString floatDigits(float value, int* decpt) {
  const uint32_t raw = std::bit_cast<uint32_t>(value);
  const uint32_t exponentField = (raw >> 23) & 0xFFu;
  uint32_t significand = raw & 0x7FFFFFu;
  if (exponentField != 0) significand |= 0x800000u;
  const int exponent = static_cast<int>(exponentField == 0 ? 1 : exponentField) - 150;
  int kind = exponentField == 0 ? ZEM_FP_DENORMAL : ZEM_FP_NORMAL;
  return DigitString(
      zemGdtoa(&zemFloatFormat, exponent, &significand, &kind, 0, 0, decpt, nullptr));
}

ZemFloatType formatFloat(float value, char* buffer) {
  const ZemFloatType kind = specialKind(value);
  if (kind != ZEM_FLOAT_FINITE) {
    std::strcpy(buffer, specialText(kind));
    return kind;
  }
  int decpt = 0;
  const DigitString digits = floatDigits(value, &decpt);
  writeScientific(buffer, std::signbit(value), digits.get(), decpt);
  return kind;
}

template <typename Unsigned>
char* writeDecimal(char* buffer, bool negative, Unsigned magnitude) {
  char digits[ZEM_INT64_TEXT_SIZE];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
  return buffer;
}

}  // namespace

ZemFloatType zemToString(double value, char* buffer) {
  VOB_TRACE_ENTRY(<< "value(" << zemShown(value) << ") ");
  int decpt = 0;
  int sign = 0;
  const DigitString digits(zemDtoa(value, 0, 0, &decpt, &sign, nullptr));
  ZemFloatType kind = specialKind(value);
  if (kind == ZEM_FLOAT_FINITE)
    writeScientific(buffer, sign != 0, digits.get(), decpt);
  else
    std::strcpy(buffer, specialText(kind));
  if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - "
                     << "text(" << zemShown(buffer) << ") " << std::flush;
    trc.os(__LINE__) << "Return - " << static_cast<int>(kind) << std::flush;
  }
  return kind;
}

void zemToString(float value, char* buffer) { formatFloat(value, buffer); }

std::u16string zemToString(double value) {
  char buffer[ZEM_FLOAT_TEXT_SIZE];
  zemToString(value, buffer);
  return widenAscii(buffer);
}

std::u16string zemToString(float value) {
  VOB_TRACE_ENTRY(<< "value(" << zemShown(value) << ") ");
  char buffer[ZEM_FLOAT_TEXT_SIZE];
  formatFloat(value, buffer);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << zemShown(buffer) << std::flush;
  return widenAscii(buffer);
}

std::u16string zemToString(int32_t value) { return widenAscii(std::to_string(value)); }

std::u16string zemToString(uint32_t value) { return widenAscii(std::to_string(value)); }

char* zemSprintfInt64(char* buffer, int64_t value) {
  if (!buffer) return nullptr;
  // The magnitude in unsigned arithmetic also holds the most negative value.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  return writeDecimal(buffer, value < 0, magnitude);
}

char* zemSprintfUint64(char* buffer, uint64_t value) {
  if (!buffer) return nullptr;
  return writeDecimal(buffer, false, value);
}
