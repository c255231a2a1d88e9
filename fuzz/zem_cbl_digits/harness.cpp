// Packed and zoned digits read straight from their bytes (ZemCblDigitReader)
// on arbitrary bytes. Byte 0 chooses the digits, byte 1 packed or zoned,
// the sign position (or a packed one unsigned), the encoding and blank
// when zero, byte 2 the point location; the rest is the field. The read
// must give the code, digits and sign of a plain byte-by-byte reading, and
// a field that reads, written back from its digits, must read again to the
// same digits and sign, or be refused where an unsigned field read a minus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "zemutil/cbl_decimal.h"
#include "zemutil/cbl_digits.h"
#include "zemutil/error_code.h"

namespace {

using D = ZemCblDecimal;

// The zoned characters of an encoding, written out apart from the reader's.
struct Zones {
  unsigned digit;
  unsigned positive;
  unsigned negative;
  unsigned unsignedZone;
  unsigned char plus;
  unsigned char minus;
  unsigned char blank;
};
constexpr Zones kEbcdic{0xF0, 0xC0, 0xD0, 0xC0, 0x4E, 0x60, 0x40};
constexpr Zones kAscii{0x30, 0x30, 0x70, 0x30, 0x2B, 0x2D, 0x20};

struct Reading {
  int code = 0;
  std::string digits;
  bool negative = false;
};

Reading readPacked(const D& field, std::string_view bytes) {
  Reading out;
  const auto last = static_cast<unsigned char>(bytes.back());
  if ((last & 0x0F) < 0x0A) return {ZEMEC_CBL_WRONG_SIGN, "", false};
  out.negative = (last & 0x0F) == 0x0B || (last & 0x0F) == 0x0D;
  // Half-bytes from the left, the sign's last.
  const size_t halves = 2 * bytes.size() - 1;
  for (size_t half = halves - static_cast<size_t>(field.getDigits()); half < halves; ++half) {
    const auto byte = static_cast<unsigned char>(bytes[half / 2]);
    const unsigned digit = half % 2 == 0 ? byte >> 4 : byte & 0x0F;
    if (digit > 9) return {ZEMEC_CBL_WRONG_DIGIT, "", false};
    out.digits += static_cast<char>('0' + digit);
  }
  return out;
}

Reading readZoned(const D& field, std::string_view bytes) {
  const Zones& zones = field.getEncoding() == D::ENCODING_ASCII ? kAscii : kEbcdic;
  const D::Sign sign = field.getSign();
  const bool separate = sign == D::SIGN_LEADING_SEPARATE || sign == D::SIGN_TRAILING_SEPARATE;
  const auto signByte =
      static_cast<unsigned char>(field.isSignLeading() ? bytes.front() : bytes.back());
  const unsigned signZone = signByte & 0xF0;
  Reading out;
  if (separate) {
    if (signByte != zones.plus && signByte != zones.minus) return {ZEMEC_CBL_WRONG_SIGN, "", false};
    out.negative = signByte == zones.minus;
  } else if (sign == D::SIGN_NONE) {
    if (signZone != zones.digit && signZone != zones.unsignedZone)
      return {ZEMEC_CBL_WRONG_SIGN, "", false};
  } else {
    if (signZone != zones.positive && signZone != zones.negative && signZone != zones.digit &&
        signZone != zones.unsignedZone)
      return {ZEMEC_CBL_WRONG_SIGN, "", false};
    out.negative = signZone == zones.negative;
  }
  const size_t first = sign == D::SIGN_LEADING_SEPARATE ? 1 : 0;
  for (size_t i = first; i < first + static_cast<size_t>(field.getDigits()); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const unsigned zone = byte & 0xF0;
    // A digit may carry its setting's sign zones too.
    const bool zoneFits = zone == zones.digit ||
                          (sign == D::SIGN_NONE && zone == zones.unsignedZone) ||
                          ((sign == D::SIGN_LEADING || sign == D::SIGN_TRAILING) &&
                           (zone == zones.positive || zone == zones.negative));
    if ((byte & 0x0F) > 9 || !zoneFits) return {ZEMEC_CBL_WRONG_DIGIT, "", false};
    out.digits += static_cast<char>('0' + (byte & 0x0F));
  }
  return out;
}

Reading plainRead(const D& field, std::string_view bytes) {
  if (bytes.size() != static_cast<size_t>(field.getWidth()))
    return {ZEMEC_CBL_WRONG_WIDTH, "", false};
  const Zones& zones = field.getEncoding() == D::ENCODING_ASCII ? kAscii : kEbcdic;
  if (field.getBlankWhenZero() &&
      bytes.find_first_not_of(static_cast<char>(zones.blank)) == std::string_view::npos)
    return {0, std::string(static_cast<size_t>(field.getDigits()), '0'), false};
  return field.getType() == D::TYPE_PACKED ? readPacked(field, bytes) : readZoned(field, bytes);
}

Reading readerRead(const ZemCblDigitReader& reader, std::string_view bytes) {
  char digits[D::MAX_DIGITS];
  Reading out;
  out.code = reader.read(bytes, digits, out.negative);
  if (out.code == 0) out.digits.assign(digits, static_cast<size_t>(reader.digits()));
  if (out.code != 0) out.negative = false;
  return out;
}

[[noreturn]] void fail(const char* what, const Reading& got, const Reading& expected) {
  fprintf(stderr, "%s: code %d digits [%s] negative %d, expected %d [%s] %d\n", what, got.code,
          got.digits.c_str(), got.negative, expected.code, expected.digits.c_str(),
          expected.negative);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 64) return 0;
  const int32_t digits = data[0] % 34;
  const int32_t point = static_cast<int8_t>(data[2]) % 40;
  const auto encoding = (data[1] & 0x20) ? D::ENCODING_EBCDIC : D::ENCODING_ASCII;
  const bool blankWhenZero = (data[1] & 0x10) != 0;
  D field = (data[1] & 1) ? D(digits, point, encoding, blankWhenZero)
                          : D(digits, point, static_cast<D::Sign>((data[1] >> 1) % 5), encoding,
                              blankWhenZero);
  if ((data[1] & 1) && (data[1] & 0x40)) field.makeUnsigned();
  if (field.validate().isError()) return 0;
  const ZemCblDigitReader reader(field);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  const Reading read = readerRead(reader, bytes);
  const Reading expected = plainRead(field, bytes);
  if (read.code != expected.code || read.digits != expected.digits ||
      read.negative != expected.negative)
    fail("read", read, expected);
  if (read.code != 0) return 0;
  // A zero is written positive; another negative number has no place in
  // an unsigned field.
  Reading kept = read;
  kept.negative = read.negative && read.digits.find_first_not_of('0') != std::string::npos;
  std::string written;
  const ZemErrorCode write = field.writeDigits(read.digits, read.negative, written);
  if (kept.negative && field.isUnsigned()) {
    if (write.getCode() != ZEMEC_CBL_NEGATIVE_UNSIGNED) fail("written unsigned", read, read);
    return 0;
  }
  if (write.isError() || written.size() != static_cast<size_t>(field.getWidth()))
    fail("written", read, read);
  Reading again = readerRead(reader, written);
  if (again.code != 0 || again.digits != kept.digits || again.negative != kept.negative)
    fail("read again", again, kept);
  return 0;
}
