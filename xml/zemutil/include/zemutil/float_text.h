// Correctly rounded conversions between decimal text and binary floating
// point: the digit generators (shortest digits that read back to the same
// value) and the decimal readers under the XML core's number texts.
#pragma once

#include <cstdint>

#include "zem_export.h"

// A binary floating-point format: significand width (with the leading bit),
// exponent range of the lowest significand bit, rounding (1: to nearest,
// ties to even) and underflow (0: gradual).
struct ZemFpFormat {
  int nbits;
  int emin;
  int emax;
  int rounding;
  int suddenUnderflow;
};

ZEM_EXPORT extern const ZemFpFormat zemFloatFormat;   // 24, -149, 104
ZEM_EXPORT extern const ZemFpFormat zemDoubleFormat;  // 53, -1074, 971

// Kinds of a value handed to zemGdtoa.
enum ZemFpKind : int {
  ZEM_FP_ZERO = 0,
  ZEM_FP_NORMAL = 1,
  ZEM_FP_DENORMAL = 2,
  ZEM_FP_INFINITE = 3,
  ZEM_FP_NAN = 4,
};

// Decimal point position given for infinities and not-a-number.
inline constexpr int ZEM_DTOA_SPECIAL_DECPT = 9999;

// The shortest digits d1..dn with d = 0.d1..dn x 10^decpt that read back to
// exactly d; no trailing zeros. Infinity gives "Infinity" and not-a-number
// "NaN" (decpt 9999), zero "0" (decpt 1). sign is 1 when the sign bit is
// set. Only mode 0 with ndigits 0 is offered. Release with zemFreedtoa.
ZEM_EXPORT char* zemDtoa(double d, int mode, int ndigits, int* decpt, int* sign, char** end);

// The same for a value given as significand words (lowest word first) and
// the binary exponent of their lowest bit, in the float or double format.
ZEM_EXPORT char* zemGdtoa(const ZemFpFormat* format, int exponent, const uint32_t* bits, int* kind,
                          int mode, int ndigits, int* decpt, char** end);

// Releases a digit string of zemDtoa or zemGdtoa; null is ignored.
ZEM_EXPORT void zemFreedtoa(char* digits);

// Reads white space, an optional sign, decimal digits with an optional '.'
// and an optional exponent, correctly rounded. No words (inf, nan) and no
// hexadecimal constants: "0x1" reads the leading 0. end (when given) is
// behind the number, or at the start of the text when there is none (the
// result is then +0). Overflow gives +-infinity and underflow to zero +-0,
// both with errno set to ERANGE; otherwise errno is untouched.
ZEM_EXPORT double zemStrtod(const char* text, char** end);

// The same syntax rounded once to float. Overflow sets ERANGE; underflow
// to zero gives +-0 without touching errno.
ZEM_EXPORT float zemStrtof(const char* text, char** end);
