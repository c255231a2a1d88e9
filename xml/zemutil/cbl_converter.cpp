// Packed and zoned byte layouts.
#include "cbl_converter.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned char kBlank[] = {0x40, 0x20};  // by encoding: EBCDIC, ASCII

// Zoned characters of one encoding.
struct ZoneSet {
  unsigned char digitZone;
  unsigned char positiveZone;
  unsigned char negativeZone;
  unsigned char plus;
  unsigned char minus;
  unsigned char unsignedZones[2];
};
constexpr ZoneSet kZones[] = {
    {0xF0, 0xC0, 0xD0, 0x4E, 0x60, {0xF0, 0xC0}},  // EBCDIC
    {0x30, 0x30, 0x70, 0x2B, 0x2D, {0x30, 0x30}},  // ASCII
};

class PackedConverter : public ZemCblConverter {
 public:
  using ZemCblConverter::ZemCblConverter;

  void beginWrite(std::string& out, bool negative) override {
    out.assign(static_cast<size_t>(width()), '\0');
    out.back() = negative ? '\x0D' : '\x0C';
    position_ = 2 * width() - 2;
  }
  void putDigit(std::string& out, int digit) override {
    if (position_ < 0) return;
    setHalf(out, position_--, digit);
  }
  ZemErrorCode read(std::string_view in, char* digits, bool& negative) const override {
    const int sign = half(in, 2 * width() - 1);
    if (sign < 0xA) return ZemErrorCode(ZEMEC_CBL_WRONG_SIGN);
    negative = sign == 0xB || sign == 0xD;
    const int count = decimal().getDigits();
    // An even digit count leaves the first half-byte unread.
    int at = 2 * width() - 1 - count;
    const int end = 2 * width() - 1;
    char* digit = digits;
    if (at % 2 != 0) {
      const int low = half(in, at++);
      if (low > 9) return ZemErrorCode(ZEMEC_CBL_WRONG_DIGIT);
      *digit++ = static_cast<char>('0' + low);
    }
    // Two digits a byte.
    for (; at + 1 < end; at += 2) {
      const auto byte = static_cast<unsigned char>(in[static_cast<size_t>(at / 2)]);
      if ((byte >> 4) > 9 || (byte & 0x0F) > 9) return ZemErrorCode(ZEMEC_CBL_WRONG_DIGIT);
      *digit++ = static_cast<char>('0' + (byte >> 4));
      *digit++ = static_cast<char>('0' + (byte & 0x0F));
    }
    if (at < end) {
      const int high = half(in, at);
      if (high > 9) return ZemErrorCode(ZEMEC_CBL_WRONG_DIGIT);
      *digit = static_cast<char>('0' + high);
    }
    return ZemErrorCode();
  }

 private:
  static int half(std::string_view bytes, int index) {
    const auto byte = static_cast<unsigned char>(bytes[static_cast<size_t>(index / 2)]);
    return index % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }
  static void setHalf(std::string& bytes, int index, int value) {
    auto& byte = reinterpret_cast<unsigned char&>(bytes[static_cast<size_t>(index / 2)]);
    byte = index % 2 == 0 ? static_cast<unsigned char>((byte & 0x0F) | (value << 4))
                          : static_cast<unsigned char>((byte & 0xF0) | value);
  }
  int position_ = 0;  // half-byte index
};

class ZonedConverter : public ZemCblConverter {
 public:
  explicit ZonedConverter(const ZemCblDecimal& decimal)
      : ZemCblConverter(decimal), zones_(kZones[decimal.getEncoding()]) {}

  void beginWrite(std::string& out, bool negative) override {
    out.assign(static_cast<size_t>(width()), static_cast<char>(zones_.digitZone));
    out[signIndex()] = static_cast<char>(signCharacter(negative));
    position_ = lastDigitIndex();
  }
  void putDigit(std::string& out, int digit) override {
    if (position_ < firstDigitIndex()) return;
    out[static_cast<size_t>(position_--)] |= static_cast<char>(digit);
  }
  ZemErrorCode read(std::string_view in, char* digits, bool& negative) const override {
    const auto byte = static_cast<unsigned char>(in[signIndex()]);
    const ZemCblDecimal::Sign sign = decimal().getSign();
    negative = false;
    if (isSeparate()) {
      if (byte != zones_.plus && byte != zones_.minus) return ZemErrorCode(ZEMEC_CBL_WRONG_SIGN);
      negative = byte == zones_.minus;
    } else if (sign == ZemCblDecimal::SIGN_NONE) {
      if (!isUnsignedZone(byte & 0xF0)) return ZemErrorCode(ZEMEC_CBL_WRONG_SIGN);
    } else {
      // The unsigned zone (F in EBCDIC) is the host's preferred plus of
      // an unsigned value moved into a signed field.
      const unsigned zone = byte & 0xF0;
      if (zone != zones_.positiveZone && zone != zones_.negativeZone && !isUnsignedZone(zone))
        return ZemErrorCode(ZEMEC_CBL_WRONG_SIGN);
      negative = zone == zones_.negativeZone;
    }
    const int count = decimal().getDigits();
    const int first = firstDigitIndex();
    const std::array<unsigned, 3> zones = digitZones();
    for (int i = 0; i < count; ++i) {
      const auto at = static_cast<unsigned char>(in[static_cast<size_t>(first + i)]);
      const unsigned digit = at & 0x0Fu;
      const unsigned zone = at & 0xF0u;
      if (digit > 9 || (zone != zones[0] && zone != zones[1] && zone != zones[2]))
        return ZemErrorCode(ZEMEC_CBL_WRONG_DIGIT);
      digits[i] = static_cast<char>('0' + digit);
    }
    return ZemErrorCode();
  }

 private:
  bool isSeparate() const {
    const ZemCblDecimal::Sign sign = decimal().getSign();
    return sign == ZemCblDecimal::SIGN_LEADING_SEPARATE ||
           sign == ZemCblDecimal::SIGN_TRAILING_SEPARATE;
  }
  size_t signIndex() const {
    return decimal().isSignLeading() ? 0 : static_cast<size_t>(width() - 1);
  }
  int firstDigitIndex() const {
    return decimal().getSign() == ZemCblDecimal::SIGN_LEADING_SEPARATE ? 1 : 0;
  }
  int lastDigitIndex() const {
    return width() - 1 - (decimal().getSign() == ZemCblDecimal::SIGN_TRAILING_SEPARATE ? 1 : 0);
  }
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
  bool isUnsignedZone(unsigned zone) const {
    return zone == zones_.unsignedZones[0] || zone == zones_.unsignedZones[1];
  }
  // Zones a digit position accepts, settled once a field: the digit zone,
  // and for embedded signs and unsigned fields that setting's sign zones.
  std::array<unsigned, 3> digitZones() const {
    switch (decimal().getSign()) {
      case ZemCblDecimal::SIGN_NONE:
        return {zones_.digitZone, zones_.unsignedZones[0], zones_.unsignedZones[1]};
      case ZemCblDecimal::SIGN_LEADING:
      case ZemCblDecimal::SIGN_TRAILING:
        return {zones_.digitZone, zones_.positiveZone, zones_.negativeZone};
      default:
        return {zones_.digitZone, zones_.digitZone, zones_.digitZone};
    }
  }

  const ZoneSet& zones_;
  int position_ = 0;  // byte index
};

}  // namespace

ZemCblConverter::ZemCblConverter(const ZemCblDecimal& decimal)
    : decimal_(decimal),
      width_(decimal.getWidth()),
      blank_(static_cast<char>(kBlank[decimal.getEncoding()])) {}

ZemCblConverter::~ZemCblConverter() = default;

std::unique_ptr<ZemCblConverter> ZemCblConverter::create(const ZemCblDecimal& decimal) {
  if (decimal.getType() == ZemCblDecimal::TYPE_PACKED)
    return std::make_unique<PackedConverter>(decimal);
  return std::make_unique<ZonedConverter>(decimal);
}

void ZemCblConverter::writeBlank(std::string& out) const {
  out.assign(static_cast<size_t>(width_), blank_);
}

bool ZemCblConverter::isBlank(std::string_view in) const {
  return std::all_of(in.begin(), in.end(), [this](char c) { return c == blank_; });
}

namespace {

ZemErrorCode readDigits(const ZemCblConverter& converter, const ZemCblDecimal& decimal,
                        std::string_view bytes, char* digits, bool& negative) {
  negative = false;
  if (decimal.getBlankWhenZero() && converter.isBlank(bytes)) {
    std::fill(digits, digits + decimal.getDigits(), '0');
    return ZemErrorCode();
  }
  return converter.read(bytes, digits, negative);
}

}  // namespace

ZemErrorCode zemCblReadDigits(const ZemCblDecimal& decimal, std::string_view bytes, char* digits,
                              bool& negative) {
  // digits has room for a valid field's digits only.
  if (decimal.getDigits() < 1 || decimal.getDigits() > ZemCblDecimal::MAX_DIGITS)
    return ZemErrorCode(ZEMEC_CBL_DIGITS_WRONG);
  if (bytes.size() != static_cast<size_t>(decimal.getWidth()))
    return ZemErrorCode(ZEMEC_CBL_WRONG_WIDTH);
  // On the stack: a field read makes no allocation.
  if (decimal.getType() == ZemCblDecimal::TYPE_PACKED) {
    const PackedConverter converter(decimal);
    return readDigits(converter, decimal, bytes, digits, negative);
  }
  const ZonedConverter converter(decimal);
  return readDigits(converter, decimal, bytes, digits, negative);
}
