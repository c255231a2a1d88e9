// ZemCblDecimal: a COBOL packed or zoned decimal field (type, sign
// position, encoding, digits, implied point, scaling, blank-when-zero) and
// the conversions between plain number text ("-12.35") and its bytes.
// Operations that can fail return a ZemErrorCode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zem_export.h"
#include "zemutil/error_code.h"

class ZEM_EXPORT ZemCblDecimal {
 public:
  enum Type : int32_t { TYPE_NONE = 0, TYPE_PACKED = 1, TYPE_ZONED = 2 };
  enum Sign : int32_t {
    SIGN_NONE = 0,
    SIGN_LEADING = 1,
    SIGN_TRAILING = 2,
    SIGN_LEADING_SEPARATE = 3,
    SIGN_TRAILING_SEPARATE = 4,
    SIGN_PACKED = 5,
    SIGN_DEFAULT = 6,
  };
  enum Encoding : int32_t { ENCODING_EBCDIC = 0, ENCODING_ASCII = 1 };
  // Digits plus scale a valid field has at most.
  static constexpr int32_t MAX_DIGITS = 31;

  ZemCblDecimal() = default;
  ZemCblDecimal(Type type, Sign sign, int32_t digits, int32_t pointLocation, int32_t scale,
                bool blankWhenZero);
  // A packed field; point below 0 or above digits becomes scaling.
  ZemCblDecimal(int32_t digits, int32_t point, Encoding encoding, bool blankWhenZero);
  // A zoned field; unsigned exactly when sign is SIGN_NONE.
  ZemCblDecimal(int32_t digits, int32_t point, Sign sign, Encoding encoding, bool blankWhenZero);

  Type getType() const { return type_; }
  void setType(Type type) { type_ = type; }
  Sign getSign() const { return sign_; }
  void setSign(Sign sign) { sign_ = sign; }
  Encoding getEncoding() const { return encoding_; }
  void setEncoding(Encoding encoding) { encoding_ = encoding; }
  int32_t getDigits() const { return digits_; }
  void setDigits(int32_t digits) { digits_ = digits; }
  int32_t getPointLocation() const { return pointLocation_; }
  void setPointLocation(int32_t pointLocation) { pointLocation_ = pointLocation; }
  int32_t getScale() const { return scale_; }
  void setScale(int32_t scale) { scale_ = scale; }
  bool getBlankWhenZero() const { return blankWhenZero_; }
  void setBlankWhenZero(bool blankWhenZero) { blankWhenZero_ = blankWhenZero; }
  bool isUnsigned() const { return isUnsigned_ != 0; }
  // A number without a sign (a PICTURE without S): a packed field then ends
  // in the half-byte F, as COBOL writes it.
  void makeUnsigned() {
    isUnsigned_ = 1;
    sign_ = SIGN_NONE;
  }

  bool isSignLeading() const { return sign_ == SIGN_LEADING || sign_ == SIGN_LEADING_SEPARATE; }
  bool isSignSeparate() const;
  // Bytes of the field.
  int32_t getWidth() const;

  // Digits, point location, scale and signedness from a PICTURE such as
  // "S9(5)V99" or "PP999".
  ZemErrorCode setPattern(const char* picture);
  // Checks the descriptor and settles a SIGN_DEFAULT sign.
  ZemErrorCode validate();
  // Number text ("-", digits, "." and digits) to the field's bytes; rounds
  // half up where digits must be dropped. out is unchanged on failure.
  ZemErrorCode convertToCobol(const std::string& number, std::string& out) const;
  // The field's bytes to number text.
  ZemErrorCode convertFromCobol(const std::string& bytes, std::string& out) const;
  // The field's bytes to its digits (getDigits() of '0' to '9' into
  // digits) and sign, for a validated descriptor; the checks and errors of
  // convertFromCobol, without its allocations.
  ZemErrorCode readDigits(std::string_view bytes, char* digits, bool& negative) const;
  // The other way, for a validated descriptor: the field's bytes into out
  // (replaced) from its getDigits() digits ('0' to '9', from the left) and
  // sign, as convertToCobol writes the number they make (a zero positive,
  // a negative one other than zero refused by an unsigned field).
  ZemErrorCode writeDigits(std::string_view digits, bool negative, std::string& out) const;

 private:
  void placePoint(int32_t digits, int32_t point);
  ZemErrorCode validated(ZemCblDecimal& copy) const;

  Type type_ = TYPE_NONE;
  Sign sign_ = SIGN_DEFAULT;
  int32_t isUnsigned_ = 0;
  Encoding encoding_ = ENCODING_EBCDIC;
  int32_t pointLocation_ = 0;
  int32_t scale_ = 0;
  int32_t digits_ = 0;
  bool blankWhenZero_ = false;
};
