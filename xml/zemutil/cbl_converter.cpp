// Packed and zoned byte layouts.
#include "cbl_converter.h"

#include "zemutil/cbl_digits.h"

namespace {

// Two digits share a byte and the sign takes the last low half: -123 in three digits becomes 0x12
// 0x3D.
class PackedConverter final : public ZemCblConverter {
 public:
  using ZemCblConverter::ZemCblConverter;

  void beginWrite(std::string& out, bool negative) override {
    // Zero bytes are zero digits, so positions that get no digit need no further work.
    out.assign(static_cast<size_t>(width()), '\0');
    out.back() = negative ? '\x0D' : decimal().isUnsigned() ? '\x0F' : '\x0C';
    // The last half-byte, 2 * width - 1, holds the sign, so digits start one before it and move
    // left.
    position_ = 2 * width() - 2;
  }
  void putDigit(std::string& out, int digit) override {
    // Digits beyond the left edge are dropped, so callers check the size beforehand.
    if (position_ < 0) return;
    setHalf(out, position_--, digit);
  }

 private:
  // Even indexes are high halves. The other half is kept, which preserves the sign beside the last
  // digit.
  static void setHalf(std::string& bytes, int index, int value) {
    auto& byte = reinterpret_cast<unsigned char&>(bytes[static_cast<size_t>(index / 2)]);
    byte = index % 2 == 0 ? static_cast<unsigned char>((byte & 0x0F) | (value << 4))
                          : static_cast<unsigned char>((byte & 0xF0) | value);
  }
  int position_ = 0;  // half-byte index
};

// One byte per digit, its zone in the high half. An embedded sign replaces the zone of the first
// or last digit: -12 with a trailing sign is 0xF1 0xD2 in EBCDIC.
class ZonedConverter final : public ZemCblConverter {
 public:
  explicit ZonedConverter(const ZemCblDecimal& decimal)
      : ZemCblConverter(decimal), zones_(kZemCblZones[zemCblEncodingIndex(decimal)]) {}

  void beginWrite(std::string& out, bool negative) override {
    // Must run before putDigit(), which only adds the low half to a byte whose low half is still
    // zero.
    out.assign(static_cast<size_t>(width()), static_cast<char>(zones_.digitZone));
    out[signIndex()] = static_cast<char>(signCharacter(negative));
    position_ = lastDigitIndex();
  }
  void putDigit(std::string& out, int digit) override {
    // Stops in front of the digits, so a separate leading sign in byte 0 is not overwritten.
    if (position_ < firstDigitIndex()) return;
    out[static_cast<size_t>(position_--)] |= static_cast<char>(digit);
  }

 private:
  size_t signIndex() const {
    return decimal().isSignLeading() ? 0 : static_cast<size_t>(width() - 1);
  }
  int firstDigitIndex() const {
    return decimal().getSign() == ZemCblDecimal::SIGN_LEADING_SEPARATE ? 1 : 0;
  }
  int lastDigitIndex() const {
    return width() - 1 - (decimal().getSign() == ZemCblDecimal::SIGN_TRAILING_SEPARATE ? 1 : 0);
  }
  // An embedded sign is only a zone that its digit is added to, a separate one a whole character.
  // An unsigned field gets the plain digit zone, which leaves the fill as it was.
  unsigned char signCharacter(bool negative) const {
    switch (decimal().getSign()) {
      case ZemCblDecimal::SIGN_LEADING:
      case ZemCblDecimal::SIGN_TRAILING:
        return negative ? zones_.negativeZone : zones_.positiveZone;
      case ZemCblDecimal::SIGN_LEADING_SEPARATE:
      case ZemCblDecimal::SIGN_TRAILING_SEPARATE:
        return negative ? zones_.minus : zones_.plus;
      default:
        return zones_.digitZone;
    }
  }

  const ZemCblZoneSet& zones_;
  int position_ = 0;  // byte index
};

}  // namespace

ZemCblConverter::ZemCblConverter(const ZemCblDecimal& decimal)
    : decimal_(decimal),
      width_(decimal.getWidth()),
      blank_(static_cast<char>(kZemCblBlank[zemCblEncodingIndex(decimal)])) {}

ZemCblConverter::~ZemCblConverter() = default;

std::unique_ptr<ZemCblConverter> ZemCblConverter::create(const ZemCblDecimal& decimal) {
  // Any type other than packed gets the zoned converter, so an unvalidated type would go unnoticed
  // here.
  if (decimal.getType() == ZemCblDecimal::TYPE_PACKED)
    return std::make_unique<PackedConverter>(decimal);
  return std::make_unique<ZonedConverter>(decimal);
}

void zemCblWriteDigits(const ZemCblDecimal& decimal, std::string_view digits, bool negative,
                       std::string& out) {
  // A generic lambda, so that both converters can live on the stack and share the sequence of
  // beginWrite() followed by the digits from the right.
  const auto write = [&](auto& converter) {
    converter.beginWrite(out, negative);
    // Testing before decrementing lets the unsigned index stop at zero; no digits at all leaves a
    // field of zeros.
    for (size_t at = digits.size(); at-- > 0;) converter.putDigit(out, digits[at] - '0');
  };
  if (decimal.getType() == ZemCblDecimal::TYPE_PACKED) {
    PackedConverter converter(decimal);
    write(converter);
  } else {
    ZonedConverter converter(decimal);
    write(converter);
  }
}

void ZemCblConverter::writeBlank(std::string& out) const {
  out.assign(static_cast<size_t>(width_), blank_);
}

ZemErrorCode zemCblReadDigits(const ZemCblDecimal& decimal, std::string_view bytes, char* digits,
                              bool& negative) {
  return ZemErrorCode(ZemCblDigitReader(decimal).read(bytes, digits, negative));
}
