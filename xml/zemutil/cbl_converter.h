// Writing the byte layouts of packed and zoned fields behind one
// converter interface; ZemCblDigitReader reads them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "zemutil/cbl_decimal.h"
#include "zemutil/error_code.h"

// The blank of a blank-when-zero field and the zoned characters, by
// encoding (EBCDIC, ASCII).
inline constexpr unsigned char kZemCblBlank[] = {0x40, 0x20};
struct ZemCblZoneSet {
  unsigned char digitZone;
  unsigned char positiveZone;
  unsigned char negativeZone;
  unsigned char plus;
  unsigned char minus;
  unsigned char unsignedZones[2];
};
inline constexpr ZemCblZoneSet kZemCblZones[] = {
    {0xF0, 0xC0, 0xD0, 0x4E, 0x60, {0xF0, 0xC0}},  // EBCDIC
    {0x30, 0x30, 0x70, 0x2B, 0x2D, {0x30, 0x30}},  // ASCII
};
inline size_t zemCblEncodingIndex(const ZemCblDecimal& decimal) {
  return decimal.getEncoding() == ZemCblDecimal::ENCODING_ASCII ? 1 : 0;
}

class ZemCblConverter {
 public:
  explicit ZemCblConverter(const ZemCblDecimal& decimal);
  virtual ~ZemCblConverter();
  ZemCblConverter(const ZemCblConverter&) = delete;
  ZemCblConverter& operator=(const ZemCblConverter&) = delete;

  // Makes the converter of a validated descriptor.
  static std::unique_ptr<ZemCblConverter> create(const ZemCblDecimal& decimal);

  // Fills out with the field's zones and sign, ready for the digits.
  virtual void beginWrite(std::string& out, bool negative) = 0;
  // Writes the next digit, from the right.
  virtual void putDigit(std::string& out, int digit) = 0;
  // A field of blanks.
  void writeBlank(std::string& out) const;

 protected:
  const ZemCblDecimal& decimal() const { return decimal_; }
  int32_t width() const { return width_; }

 private:
  ZemCblDecimal decimal_;
  int32_t width_;
  char blank_;
};

// The field of the significant digits `digits` ('1' to '9' first, none for
// a zero) and sign through a validated descriptor, without a converter on
// the heap.
void zemCblWriteDigits(const ZemCblDecimal& decimal, std::string_view digits, bool negative,
                       std::string& out);

// The digits ('0' to '9', one per digit of the field) and sign of a field's
// bytes through a validated descriptor; a blank-when-zero field of blanks
// reads as zeros. Nothing is allocated.
ZemErrorCode zemCblReadDigits(const ZemCblDecimal& decimal, std::string_view bytes, char* digits,
                              bool& negative);
