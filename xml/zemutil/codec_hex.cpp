// Hexadecimal encoding and decoding.
#include "codec_output.h"
#include "zemutil/binary_converter.h"

using namespace zem_codec;

namespace {

// Digits of both letter cases are taken, so 'b' (98) gives 98 - 97 + 10 = 11. The -1 for other
// units lets decode tell them from the digit 0.
int hexValue(uint32_t unit) {
  if (unit >= '0' && unit <= '9') return static_cast<int>(unit - '0');
  if (unit >= 'A' && unit <= 'F') return static_cast<int>(unit - 'A' + 10);
  if (unit >= 'a' && unit <= 'f') return static_cast<int>(unit - 'a' + 10);
  return -1;
}

// Joins digits in pairs, with high holding the first digit of an open pair and -1 when none is
// open. Line breaks leave high alone, so a pair may be split across two lines: "4", CR LF, "1"
// still gives 0x41.
template <typename Char>
ZemErrorCode decode(const Char* text, int32_t len, char* out, int32_t& produced) {
  int high = -1;
  produced = 0;
  for (int32_t i = 0; i < len; ++i) {
    const uint32_t unit = unitOf(text[i]);
    const int value = hexValue(unit);
    if (value >= 0) {
      if (high < 0) {
        high = value;
      } else {
        out[produced++] = static_cast<char>((high << 4) | value);
        high = -1;
      }
    } else if (unit != '\r' && unit != '\n') {
      // Only CR and LF are skipped; a blank or tab ends the decoding here.
      return ZemErrorCode(ZEMEC_HEX_INVALID_SYMBOL, symbolText(text[i]));
    }
  }
  // A digit still open at the end has no partner. "ABC" stores 0xAB and then fails, and the
  // callers drop the stored byte with the storage.
  return high < 0 ? ZemErrorCode() : ZemErrorCode(ZEMEC_HEX_ODD_DIGITS);
}

// Captures its arguments by value but not the bytes behind data, which must stay valid until the
// conversion has run. Unit can't be deduced, so callers name it.
template <typename Unit>
auto encodeInto(const char* data, int32_t len, int32_t lineLen, bool upperCase) {
  return [=](Unit* storage, int32_t& produced) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    LineWriter<Unit> writer(storage, lineLen);
    for (int32_t i = 0; i < len; ++i) {
      // With a signed char, byte 0xF0 would shift to a negative index into digits.
      const auto byte = static_cast<unsigned char>(data[i]);
      writer.put(digits[byte >> 4]);
      writer.put(digits[byte & 0x0F]);
    }
    produced = writer.finish();
    return ZemErrorCode();
  };
}

// The spare byte keeps the capacity above zero when one character comes in. A negative length
// stays -1, which hasInput refuses.
int32_t decodedCapacity(int32_t len) {
  const int32_t most = ZemBinaryConverter::hexMaxLenDecoded(len);
  return most < 0 ? -1 : most + 1;
}

int32_t encodedCapacity(int32_t len, int32_t lineLen) {
  return withTerminator(ZemBinaryConverter::hexLenEncoded(len, lineLen));
}

template <typename Char>
auto decodeInto(const Char* text, int32_t len) {
  return [=](char* storage, int32_t& produced) { return decode(text, len, storage, produced); };
}

}  // namespace

// Doubles in 64 bits, so a large len yields -1 and not a wrapped length. lineLen counts hex
// characters, not input bytes: 20 bytes at 16 a line give 40 + 2 * (40 / 16) = 44.
int32_t ZemBinaryConverter::hexLenEncoded(int32_t len, int32_t lineLen) {
  if (len < 0) return -1;
  return withLineBreaks(2 * int64_t{len}, lineLen);
}

// An upper bound, as line breaks count as input: "41", CR LF, "42" has 6 characters and gives 3,
// while 2 bytes are decoded.
int32_t ZemBinaryConverter::hexMaxLenDecoded(int32_t len) { return len < 0 ? -1 : len / 2; }

ZemErrorCode ZemBinaryConverter::hexDecode(const char16_t* text, int32_t len, char*& out,
                                           int32_t& outLen) {
  return toNewBuffer(text, len, decodedCapacity(len), out, outLen, decodeInto(text, len));
}
ZemErrorCode ZemBinaryConverter::hexDecode(const char* text, int32_t len, char*& out,
                                           int32_t& outLen) {
  return toNewBuffer(text, len, decodedCapacity(len), out, outLen, decodeInto(text, len));
}
ZemErrorCode ZemBinaryConverter::hexDecode(const char16_t* text, int32_t len, std::string& out) {
  return toString(text, len, decodedCapacity(len), out, decodeInto(text, len));
}
ZemErrorCode ZemBinaryConverter::hexDecode(const char* text, int32_t len, std::string& out) {
  return toString(text, len, decodedCapacity(len), out, decodeInto(text, len));
}

ZemErrorCode ZemBinaryConverter::hexEncode(const char* data, int32_t len, char16_t*& out,
                                           int32_t& outLen, int32_t lineLen, bool upperCase) {
  return toNewBuffer(data, len, encodedCapacity(len, lineLen), out, outLen,
                     encodeInto<char16_t>(data, len, lineLen, upperCase));
}
ZemErrorCode ZemBinaryConverter::hexEncode(const char* data, int32_t len, char*& out,
                                           int32_t& outLen, int32_t lineLen, bool upperCase) {
  return toNewBuffer(data, len, encodedCapacity(len, lineLen), out, outLen,
                     encodeInto<char>(data, len, lineLen, upperCase));
}
ZemErrorCode ZemBinaryConverter::hexEncode(const char* data, int32_t len, std::u16string& out,
                                           int32_t lineLen, bool upperCase) {
  return toString(data, len, encodedCapacity(len, lineLen), out,
                  encodeInto<char16_t>(data, len, lineLen, upperCase));
}
ZemErrorCode ZemBinaryConverter::hexEncode(const char* data, int32_t len, std::string& out,
                                           int32_t lineLen, bool upperCase) {
  return toString(data, len, encodedCapacity(len, lineLen), out,
                  encodeInto<char>(data, len, lineLen, upperCase));
}

int zemHexMaxLenDecoded(int len) { return ZemBinaryConverter::hexMaxLenDecoded(len); }
