// ZemCblDigitReader: the digits and sign of a packed or zoned field read
// straight from its bytes, with the byte layout of one validated
// descriptor settled once, so that a field read costs only its bytes'
// checks. It checks exactly what ZemCblDecimal::readDigits checks.
#pragma once

#include <cstdint>
#include <string_view>

#include "zem_export.h"
#include "zemutil/cbl_decimal.h"

class ZEM_EXPORT ZemCblDigitReader {
 public:
  // Reads nothing: every read fails with ZEMEC_CBL_DIGITS_WRONG.
  ZemCblDigitReader() = default;
  // The layout of a validated descriptor (copied).
  explicit ZemCblDigitReader(const ZemCblDecimal& decimal);

  // Puts the field's digits ('0' to '9', one per digit of the descriptor,
  // from the left) into `digits` and tells whether it is negative; a
  // blank-when-zero field of blanks reads as zeros. Returns 0, or the code
  // of what is wrong (ZEMEC_CBL_WRONG_WIDTH, _WRONG_SIGN, _WRONG_DIGIT,
  // _DIGITS_WRONG), with the digits then undefined. Allocates nothing.
  int read(std::string_view bytes, char* digits, bool& negative) const;
  // Digits of the field.
  int32_t digits() const { return digits_; }

 private:
  int readPacked(const unsigned char* in, char* digits, bool& negative) const;
  int readZoned(const unsigned char* in, char* digits, bool& negative) const;
  // Zoned digits at `in`: each byte's zone one of zones_, its low half a
  // digit.
  bool zonedDigits(const unsigned char* in, char* digits) const;

  enum class Sign : uint8_t { NONE, EMBEDDED, SEPARATE };
  bool packed_ = false;
  int32_t digits_ = 0;
  uint32_t width_ = 0;
  bool blankWhenZero_ = false;
  unsigned char blank_ = 0;
  // Zoned: the sign byte's place and kind, the first digit's place, the
  // sign characters and zones, and the zones a digit may have.
  Sign sign_ = Sign::NONE;
  uint32_t signAt_ = 0;
  uint32_t firstDigit_ = 0;
  unsigned char plus_ = 0;
  unsigned char minus_ = 0;
  unsigned char positiveZone_ = 0;
  unsigned char negativeZone_ = 0;
  unsigned char unsignedZones_[2] = {};
  unsigned char digitZones_[3] = {};
  // Every digit's zone is one and the same: eight are checked at a time.
  bool oneZone_ = false;
};
