// The byte layouts of packed and zoned fields behind one converter
// interface; the digit walks of the conversions are shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zemutil/cbl_decimal.h"
#include "zemutil/error_code.h"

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
  // Checks the sign of the input, tells whether it is negative, and puts
  // the field's digits ('0' to '9', from the left) into digits.
  virtual ZemErrorCode read(std::string_view in, char* digits, bool& negative) const = 0;
  // A field of blanks.
  void writeBlank(std::string& out) const;
  bool isBlank(std::string_view in) const;

 protected:
  const ZemCblDecimal& decimal() const { return decimal_; }
  int32_t width() const { return width_; }

 private:
  ZemCblDecimal decimal_;
  int32_t width_;
  char blank_;
};

// The digits ('0' to '9', one per digit of the field) and sign of a field's
// bytes through a validated descriptor; a blank-when-zero field of blanks
// reads as zeros. Nothing is allocated.
ZemErrorCode zemCblReadDigits(const ZemCblDecimal& decimal, std::string_view bytes, char* digits,
                              bool& negative);
