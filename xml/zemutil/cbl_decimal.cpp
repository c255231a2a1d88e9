// The COBOL decimal descriptor: construction, PICTURE reading, validation.
#include "zemutil/cbl_decimal.h"

#include <cctype>
#include <cstdlib>
#include "oslayer/ascii_text.h"

namespace {

// A "(n)" count beyond this cannot describe a valid field; stopping here
// keeps the counters far from overflow.
constexpr int32_t kMaxPictureCount = 1000000;

// The symbol a following "(n)" repeats; None at the start and after V, where there is nothing to
// repeat.
enum class Symbol { None, Nine, P };

}  // namespace

// Stores the values unchecked; validate() judges how they fit together.
ZemCblDecimal::ZemCblDecimal(Type type, Sign sign, int32_t digits, int32_t pointLocation,
                             int32_t scale, bool blankWhenZero)
    : type_(type),
      sign_(sign),
      pointLocation_(pointLocation),
      scale_(scale),
      digits_(digits),
      blankWhenZero_(blankWhenZero) {}

ZemCblDecimal::ZemCblDecimal(int32_t digits, int32_t point, Encoding encoding, bool blankWhenZero)
    : type_(TYPE_PACKED), sign_(SIGN_PACKED), encoding_(encoding), blankWhenZero_(blankWhenZero) {
  placePoint(digits, point);
}

// isUnsigned_ is derived from the sign because validate() refuses a descriptor in which the two
// disagree.
ZemCblDecimal::ZemCblDecimal(int32_t digits, int32_t point, Sign sign, Encoding encoding,
                             bool blankWhenZero)
    : type_(TYPE_ZONED),
      sign_(sign),
      isUnsigned_(sign == SIGN_NONE ? 1 : 0),
      encoding_(encoding),
      blankWhenZero_(blankWhenZero) {
  placePoint(digits, point);
}

// Splits one point position into location and scale. Five digits with point 2 give location 2 and
// scale 0; three digits with point -2 give scale 2, a value in hundreds; three digits with point 5
// give location 5 and scale -2, two zeros between the point and the digits.
void ZemCblDecimal::placePoint(int32_t digits, int32_t point) {
  digits_ = digits;
  if (point < 0) {
    pointLocation_ = 0;
    scale_ = -point;
  } else {
    pointLocation_ = point;
    scale_ = point > digits ? digits - point : 0;
  }
}

// A packed field counts as separate, as its sign has a half-byte of its own. getWidth() cannot use
// this, because that sign adds no whole byte.
bool ZemCblDecimal::isSignSeparate() const {
  return sign_ == SIGN_LEADING_SEPARATE || sign_ == SIGN_TRAILING_SEPARATE || type_ == TYPE_PACKED;
}

int32_t ZemCblDecimal::getWidth() const {
  // Digits and sign take half a byte each, rounded up: both four and five digits need three bytes.
  if (type_ == TYPE_PACKED) return (digits_ + 2) / 2;
  const bool separate = sign_ == SIGN_LEADING_SEPARATE || sign_ == SIGN_TRAILING_SEPARATE;
  return digits_ + (separate ? 1 : 0);
}

// Reads the picture in one pass: "S9(5)V99" gives seven digits, location 2 and scale 0. A null or
// empty picture returns no error but leaves zero digits, which validate() refuses. After an error
// the members hold what was counted so far.
ZemErrorCode ZemCblDecimal::setPattern(const char* picture) {
  const std::string pattern = picture ? picture : "";
  size_t pos = 0;
  const auto symbolAt = [&](size_t at) {
    return at < pattern.size()
               ? static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(pattern[at])))
               : '\0';
  };
  isUnsigned_ = symbolAt(0) == 'S' ? 0 : 1;
  if (!isUnsigned_) ++pos;
  digits_ = pointLocation_ = scale_ = 0;
  // A leading P implies a point in front of it, so "PP9" counts like "VPP9": one digit, location
  // 3, scale -2.
  bool counting = symbolAt(pos) == 'P';
  bool scalingRight = false;
  Symbol previous = Symbol::None;
  // Behind the point, digits and P positions both move the location.
  const auto count = [&](Symbol symbol, int32_t n) {
    (symbol == Symbol::Nine ? digits_ : scale_) += n;
    if (counting) pointLocation_ += n;
  };
  for (; pos < pattern.size(); ++pos) {
    switch (symbolAt(pos)) {
      case '9':
        // Digits may not resume after a P group that followed digits, as in "9P9"; "P9" passes
        // because no digit came before.
        if (digits_ != 0 && previous != Symbol::Nine && scale_ != 0)
          return ZemErrorCode(ZEMEC_CBL_PATTERN_P_MIDDLE);
        count(Symbol::Nine, 1);
        previous = Symbol::Nine;
        break;
      case 'P':
        if (scale_ != 0 && previous != Symbol::P) return ZemErrorCode(ZEMEC_CBL_PATTERN_MULTIPLE_P);
        // P behind digits scales up, as in "99PP"; P in front of them scales down.
        if (digits_ != 0 && scale_ == 0) scalingRight = true;
        count(Symbol::P, 1);
        previous = Symbol::P;
        break;
      case 'V':
        if (counting)
          return ZemErrorCode(scale_ != 0 ? ZEMEC_CBL_PATTERN_WRONG : ZEMEC_CBL_PATTERN_MULTIPLE_V);
        counting = true;
        previous = Symbol::None;
        break;
      case '(': {
        if (previous == Symbol::None) return ZemErrorCode(ZEMEC_CBL_PATTERN_WRONG);
        int32_t n = 0;
        size_t at = pos + 1;
        for (; at < pattern.size() && osl::isAsciiDigit(static_cast<unsigned char>(pattern[at]));
             ++at) {
          n = n * 10 + (pattern[at] - '0');
          if (n > kMaxPictureCount) return ZemErrorCode(ZEMEC_CBL_TOO_WIDE);
        }
        if (at >= pattern.size() || pattern[at] != ')' || n == 0)
          return ZemErrorCode(ZEMEC_CBL_PATTERN_WRONG);
        // Tested before adding, so the counters stay far below the 32-bit limit however many
        // groups follow.
        if (digits_ > kMaxPictureCount || scale_ > kMaxPictureCount)
          return ZemErrorCode(ZEMEC_CBL_TOO_WIDE);
        // The symbol itself was already counted once, so "9(5)" adds four.
        count(previous, n - 1);
        // Stops on the closing bracket; the loop's own step moves past it.
        pos = at;
        break;
      }
      case 'S':
        return ZemErrorCode(ZEMEC_CBL_PATTERN_S_NOT_FIRST);
      default:
        return ZemErrorCode(ZEMEC_CBL_PATTERN_INVALID_SYMBOL);
    }
  }
  if (!scalingRight) scale_ = -scale_;
  return ZemErrorCode();
}

// Not a pure check: it also replaces SIGN_DEFAULT by the sign that fits the type. That has to
// happen before the sign tests, which would refuse the default.
ZemErrorCode ZemCblDecimal::validate() {
  if (type_ == TYPE_NONE) return ZemErrorCode(ZEMEC_CBL_TYPE_MISSING);
  if (type_ != TYPE_PACKED && type_ != TYPE_ZONED) return ZemErrorCode(ZEMEC_CBL_TYPE_WRONG);
  // Scaling positions count as well, so "999PP" uses five. The 64-bit value keeps the absolute
  // value from overflowing.
  if (std::llabs(int64_t{scale_}) + digits_ > MAX_DIGITS) return ZemErrorCode(ZEMEC_CBL_TOO_WIDE);
  if (sign_ == SIGN_DEFAULT)
    sign_ = isUnsigned_ ? SIGN_NONE : (type_ == TYPE_PACKED ? SIGN_PACKED : SIGN_TRAILING);
  // The range test relies on the order of the Sign values from SIGN_NONE to
  // SIGN_TRAILING_SEPARATE.
  const bool signFits = type_ == TYPE_ZONED
                            ? (sign_ >= SIGN_NONE && sign_ <= SIGN_TRAILING_SEPARATE)
                            : (sign_ == SIGN_PACKED || sign_ == SIGN_NONE);
  if ((isUnsigned_ != 0) != (sign_ == SIGN_NONE) || !signFits)
    return ZemErrorCode(ZEMEC_CBL_SIGN_WRONG);
  if (encoding_ != ENCODING_EBCDIC && encoding_ != ENCODING_ASCII)
    return ZemErrorCode(ZEMEC_CBL_ENCODING_WRONG);
  if (digits_ < 1) return ZemErrorCode(ZEMEC_CBL_DIGITS_WRONG);
  if (pointLocation_ < 0) return ZemErrorCode(ZEMEC_CBL_POINT_NEGATIVE);
  if (pointLocation_ == 0 && scale_ < 0) return ZemErrorCode(ZEMEC_CBL_NEGATIVE_SCALE);
  if (pointLocation_ > 0 && scale_ > 0) return ZemErrorCode(ZEMEC_CBL_POSITIVE_SCALE);
  // With a negative scale the location must cover the skipped zeros and the digits: one digit with
  // scale -2 needs location 3.
  if (pointLocation_ > 0 && scale_ < 0 && int64_t{pointLocation_} != int64_t{digits_} - scale_)
    return ZemErrorCode(ZEMEC_CBL_POINT_SCALE_MISMATCH);
  if (pointLocation_ > digits_ && scale_ == 0) return ZemErrorCode(ZEMEC_CBL_POINT_TOO_LARGE);
  return ZemErrorCode();
}

// Leaves this descriptor alone; only the copy has its default sign resolved.
ZemErrorCode ZemCblDecimal::validated(ZemCblDecimal& copy) const {
  copy = *this;
  return copy.validate();
}
