#include "zemutil/cbl_digits.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cbl_converter.h"

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ull;

// Eight zoned digits of one zone: their digits, or false where a byte is
// not that zone with a digit below it.
bool eightDigits(const unsigned char* in, uint64_t zone, char* digits) {
  uint64_t word = 0;
  std::memcpy(&word, in, 8);
  // Each byte 0 to 9 exactly when it was the zone and a digit; 10 to 15
  // carry into the high half when 6 is added.
  const uint64_t low = word ^ zone;
  if (((low | (low + 6 * kEachByte)) & (0xF0 * kEachByte)) != 0) return false;
  const uint64_t text = low | ('0' * kEachByte);
  std::memcpy(digits, &text, 8);
  return true;
}

// Each byte's two packed digits as text, or none ('\0') where a half is
// no digit.
struct DigitPair {
  char text[2];
};
constexpr std::array<DigitPair, 256> kDigitPairs = [] {
  std::array<DigitPair, 256> pairs{};
  for (unsigned byte = 0; byte < 256; ++byte)
    if ((byte >> 4) <= 9 && (byte & 0x0Fu) <= 9)
      pairs[byte] = {
          {static_cast<char>('0' + (byte >> 4)), static_cast<char>('0' + (byte & 0x0Fu))}};
  return pairs;
}();

}  // namespace

ZemCblDigitReader::ZemCblDigitReader(const ZemCblDecimal& decimal)
    : packed_(decimal.getType() == ZemCblDecimal::TYPE_PACKED),
      digits_(decimal.getDigits()),
      width_(decimal.getDigits() < 1 ? 0 : static_cast<uint32_t>(decimal.getWidth())),
      blankWhenZero_(decimal.getBlankWhenZero()),
      blank_(kZemCblBlank[zemCblEncodingIndex(decimal)]) {
  if (packed_) return;
  const ZemCblZoneSet& zones = kZemCblZones[zemCblEncodingIndex(decimal)];
  const ZemCblDecimal::Sign sign = decimal.getSign();
  const bool separate =
      sign == ZemCblDecimal::SIGN_LEADING_SEPARATE || sign == ZemCblDecimal::SIGN_TRAILING_SEPARATE;
  sign_ = separate                           ? Sign::SEPARATE
          : sign == ZemCblDecimal::SIGN_NONE ? Sign::NONE
                                             : Sign::EMBEDDED;
  signAt_ = decimal.isSignLeading() || width_ == 0 ? 0 : width_ - 1;
  firstDigit_ = sign == ZemCblDecimal::SIGN_LEADING_SEPARATE ? 1 : 0;
  plus_ = zones.plus;
  minus_ = zones.minus;
  positiveZone_ = zones.positiveZone;
  negativeZone_ = zones.negativeZone;
  std::copy(std::begin(zones.unsignedZones), std::end(zones.unsignedZones), unsignedZones_);
  // The digit zone, and for embedded signs and unsigned fields that
  // setting's sign zones.
  digitZones_[0] = digitZones_[1] = digitZones_[2] = zones.digitZone;
  if (sign == ZemCblDecimal::SIGN_NONE) {
    digitZones_[1] = zones.unsignedZones[0];
    digitZones_[2] = zones.unsignedZones[1];
  } else if (sign == ZemCblDecimal::SIGN_LEADING || sign == ZemCblDecimal::SIGN_TRAILING) {
    digitZones_[1] = zones.positiveZone;
    digitZones_[2] = zones.negativeZone;
  }
  oneZone_ = digitZones_[1] == digitZones_[0] && digitZones_[2] == digitZones_[0];
}

int ZemCblDigitReader::read(std::string_view bytes, char* digits, bool& negative) const {
  negative = false;
  // `digits` has room for a valid field's digits only.
  if (digits_ < 1 || digits_ > ZemCblDecimal::MAX_DIGITS) return ZEMEC_CBL_DIGITS_WRONG;
  if (bytes.size() != width_) return ZEMEC_CBL_WRONG_WIDTH;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  if (blankWhenZero_ &&
      std::all_of(in, in + width_, [&](unsigned char c) { return c == blank_; })) {
    std::fill(digits, digits + digits_, '0');
    return 0;
  }
  return packed_ ? readPacked(in, digits, negative) : readZoned(in, digits, negative);
}

int ZemCblDigitReader::readPacked(const unsigned char* in, char* digits, bool& negative) const {
  const unsigned char* last = in + width_ - 1;
  const unsigned sign = *last & 0x0Fu;
  if (sign < 0xA) return ZEMEC_CBL_WRONG_SIGN;
  negative = sign == 0xB || sign == 0xD;
  // Half-bytes: the digits end before the sign's; an even count leaves the
  // first half-byte unread.
  const uint32_t first = 2 * width_ - 1 - static_cast<uint32_t>(digits_);
  const unsigned char* byte = in + first / 2;
  char* digit = digits;
  if (first % 2 != 0) {
    const unsigned low = *byte++ & 0x0Fu;
    if (low > 9) return ZEMEC_CBL_WRONG_DIGIT;
    *digit++ = static_cast<char>('0' + low);
  }
  // Two digits a byte, then the high half beside the sign.
  for (; byte < last; ++byte, digit += 2) {
    const DigitPair& pair = kDigitPairs[*byte];
    if (pair.text[0] == '\0') return ZEMEC_CBL_WRONG_DIGIT;
    std::memcpy(digit, pair.text, 2);
  }
  const unsigned high = *last >> 4;
  if (high > 9) return ZEMEC_CBL_WRONG_DIGIT;
  *digit = static_cast<char>('0' + high);
  return 0;
}

int ZemCblDigitReader::readZoned(const unsigned char* in, char* digits, bool& negative) const {
  const unsigned char byte = in[signAt_];
  const unsigned zone = byte & 0xF0u;
  const bool unsignedZone = zone == unsignedZones_[0] || zone == unsignedZones_[1];
  switch (sign_) {
    case Sign::SEPARATE:
      if (byte != plus_ && byte != minus_) return ZEMEC_CBL_WRONG_SIGN;
      negative = byte == minus_;
      break;
    case Sign::NONE:
      if (!unsignedZone) return ZEMEC_CBL_WRONG_SIGN;
      break;
    case Sign::EMBEDDED:
      // The unsigned zone (F in EBCDIC) is the host's preferred plus of an
      // unsigned value moved into a signed field.
      if (zone != positiveZone_ && zone != negativeZone_ && !unsignedZone)
        return ZEMEC_CBL_WRONG_SIGN;
      negative = zone == negativeZone_;
      break;
  }
  return zonedDigits(in + firstDigit_, digits) ? 0 : ZEMEC_CBL_WRONG_DIGIT;
}

bool ZemCblDigitReader::zonedDigits(const unsigned char* in, char* digits) const {
  const auto count = static_cast<uint32_t>(digits_);
  if (oneZone_ && count >= 8) {
    const uint64_t zone = digitZones_[0] * kEachByte;
    uint32_t at = 0;
    for (; at + 8 <= count; at += 8)
      if (!eightDigits(in + at, zone, digits + at)) return false;
    // The last eight, overlapping those read.
    return at == count || eightDigits(in + count - 8, zone, digits + count - 8);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned digit = in[i] & 0x0Fu;
    const unsigned zone = in[i] & 0xF0u;
    if (digit > 9 || (zone != digitZones_[0] && zone != digitZones_[1] && zone != digitZones_[2]))
      return false;
    digits[i] = static_cast<char>('0' + digit);
  }
  return true;
}
