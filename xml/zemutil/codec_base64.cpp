// Base64 (RFC 4648 alphabet) encoding and decoding.
#include <array>

#include "codec_output.h"
#include "zemutil/binary_converter.h"

using namespace zem_codec;

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The special classes are negative, so one test for zero or more finds the digits.
constexpr int8_t kInvalid = -1;
constexpr int8_t kPadding = -2;
constexpr int8_t kSkipped = -3;

// Runs at compile time. Each character starts as invalid, then the 64 digits get their values and
// the few special characters their class.
constexpr std::array<int8_t, 256> makeClasses() {
  std::array<int8_t, 256> classes{};
  classes.fill(kInvalid);
  for (int value = 0; value < 64; ++value)
    classes[static_cast<unsigned char>(kDigits[value])] = static_cast<int8_t>(value);
  classes['='] = kPadding;
  classes['\r'] = kSkipped;
  classes['\n'] = kSkipped;
  classes[0x7F] = kSkipped;
  return classes;
}
constexpr std::array<int8_t, 256> kClasses = makeClasses();

// Collects six bits per digit and emits a byte once eight are there. For "TWFu" the first two
// values, 19 and 22, make 1238; shifted right by four that is 77, the letter M. Padding is only
// counted and judged at the end. On an error, produced tells how many bytes were already written.
template <typename Char>
ZemErrorCode decode(const Char* text, int32_t len, char* out, int32_t& produced,
                    bool ignoreInvalid) {
  uint32_t bits = 0;
  int pending = 0;
  int64_t digitCount = 0;
  int64_t paddingCount = 0;
  produced = 0;
  for (int32_t i = 0; i < len; ++i) {
    const uint32_t unit = unitOf(text[i]);
    // Wide characters beyond the table are classed as invalid without indexing it.
    const int8_t kind = unit < kClasses.size() ? kClasses[unit] : kInvalid;
    if (kind >= 0) {
      // At most six bits are left over from before, so twelve bits hold everything still needed.
      bits = ((bits << 6) | static_cast<uint32_t>(kind)) & 0xFFFu;
      pending += 6;
      ++digitCount;
      // A digit after padding cancels it; only padding behind the last digit counts at the end.
      paddingCount = 0;
      if (pending >= 8) {
        pending -= 8;
        out[produced++] = static_cast<char>((bits >> pending) & 0xFFu);
      }
    } else if (kind == kPadding) {
      ++paddingCount;
    } else if (kind == kInvalid && !ignoreInvalid) {
      return ZemErrorCode(ZEMEC_BASE64_INVALID_SYMBOL, symbolText(text[i]));
    }
  }
  const int64_t rest = digitCount % 4;
  // Two leftover digits need two padding characters, three need one, and a single one cannot make
  // a byte. "QQ==" is complete, "QQ=" is not. Text without any digit is refused too.
  if (digitCount == 0 || rest == 1 || (rest >= 2 && rest + paddingCount < 4))
    return ZemErrorCode(ZEMEC_BASE64_UNEXPECTED_END);
  return ZemErrorCode();
}

// Expects at least one byte, since the loop handles group 0 whatever len is.
template <typename Unit>
ZemErrorCode encode(const char* data, int32_t len, Unit* out, int32_t& produced, int32_t lineLen) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  LineWriter<Unit> writer(out, lineLen);
  // The number of groups before the last one, which may itself be full: six bytes give 1, and
  // group 1 still has three bytes.
  const int32_t fullGroups = (len - 1) / 3;
  for (int32_t group = 0; group <= fullGroups; ++group) {
    const int32_t at = group * 3;
    const int32_t present = group < fullGroups ? 3 : len - at;
    const unsigned b0 = bytes[at];
    // Missing bytes count as zero bits. A lone M, 77, gives the values 19 and 16 and then padding:
    // "TQ==".
    const unsigned b1 = present > 1 ? bytes[at + 1] : 0;
    const unsigned b2 = present > 2 ? bytes[at + 2] : 0;
    writer.put(kDigits[b0 >> 2]);
    writer.put(kDigits[((b0 & 3) << 4) + (b1 >> 4)]);
    writer.put(present > 1 ? kDigits[((b1 & 15) << 2) + (b2 >> 6)] : '=');
    writer.put(present > 2 ? kDigits[b2 & 63] : '=');
  }
  produced = writer.finish();
  return ZemErrorCode();
}

// Passes the -1 for a negative length on, instead of turning it into a small valid capacity.
int32_t decodedCapacity(int32_t len) {
  const int32_t most = ZemBinaryConverter::base64MaxLenDecoded(len);
  return most < 0 ? -1 : most + 4;
}

// Needs the same lineLen as the encoding itself, because line breaks add to the length.
int32_t encodedCapacity(int32_t len, int32_t lineLen) {
  return withTerminator(ZemBinaryConverter::base64LenEncoded(len, lineLen));
}

// The returned function keeps only the pointer, so the text must stay alive until it has run.
template <typename Char>
auto decodeInto(const Char* text, int32_t len, bool ignoreInvalid) {
  return [=](char* storage, int32_t& produced) {
    return decode(text, len, storage, produced, ignoreInvalid);
  };
}

// Unit appears in no parameter of this function, so callers have to name it.
template <typename Unit>
auto encodeInto(const char* data, int32_t len, int32_t lineLen) {
  return [=](Unit* storage, int32_t& produced) {
    return encode(data, len, storage, produced, lineLen);
  };
}

}  // namespace

int32_t ZemBinaryConverter::base64LenEncoded(int32_t len, int32_t lineLen) {
  if (len < 0) return -1;
  // Each started group of three bytes gives four characters: four bytes give 4 * (6 / 3) = 8. The
  // 64-bit arithmetic is needed because the result can exceed 32 bits for large input.
  return withLineBreaks(4 * ((int64_t{len} + 2) / 3), lineLen);
}

int32_t ZemBinaryConverter::base64MaxLenDecoded(int32_t len) {
  if (len < 0) return -1;
  // An upper bound that takes each character as a digit: seven characters give at most 3 + 2 = 5
  // bytes. Padding and line breaks only lower the real length.
  return 3 * (len / 4) + (len % 4 != 0 ? len % 4 - 1 : 0);
}

ZemErrorCode ZemBinaryConverter::base64Decode(const char16_t* text, int32_t len, char*& out,
                                              int32_t& outLen, bool ignoreInvalid) {
  // Capacity and decoder are both derived from the same len; the capacity bounds what the decoder
  // can write, which does no bounds check itself.
  return toNewBuffer(text, len, decodedCapacity(len), out, outLen,
                     decodeInto(text, len, ignoreInvalid));
}
ZemErrorCode ZemBinaryConverter::base64Decode(const char* text, int32_t len, char*& out,
                                              int32_t& outLen, bool ignoreInvalid) {
  return toNewBuffer(text, len, decodedCapacity(len), out, outLen,
                     decodeInto(text, len, ignoreInvalid));
}
ZemErrorCode ZemBinaryConverter::base64Decode(const char16_t* text, int32_t len, std::string& out,
                                              bool ignoreInvalid) {
  return toString(text, len, decodedCapacity(len), out, decodeInto(text, len, ignoreInvalid));
}
ZemErrorCode ZemBinaryConverter::base64Decode(const char* text, int32_t len, std::string& out,
                                              bool ignoreInvalid) {
  return toString(text, len, decodedCapacity(len), out, decodeInto(text, len, ignoreInvalid));
}

ZemErrorCode ZemBinaryConverter::base64Encode(const char* data, int32_t len, char16_t*& out,
                                              int32_t& outLen, int32_t lineLen) {
  // The line length goes to the capacity and to the encoder alike; if the two differed, the breaks
  // could outgrow the storage.
  return toNewBuffer(data, len, encodedCapacity(len, lineLen), out, outLen,
                     encodeInto<char16_t>(data, len, lineLen));
}
ZemErrorCode ZemBinaryConverter::base64Encode(const char* data, int32_t len, char*& out,
                                              int32_t& outLen, int32_t lineLen) {
  return toNewBuffer(data, len, encodedCapacity(len, lineLen), out, outLen,
                     encodeInto<char>(data, len, lineLen));
}
ZemErrorCode ZemBinaryConverter::base64Encode(const char* data, int32_t len, std::u16string& out,
                                              int32_t lineLen) {
  return toString(data, len, encodedCapacity(len, lineLen), out,
                  encodeInto<char16_t>(data, len, lineLen));
}
ZemErrorCode ZemBinaryConverter::base64Encode(const char* data, int32_t len, std::string& out,
                                              int32_t lineLen) {
  return toString(data, len, encodedCapacity(len, lineLen), out,
                  encodeInto<char>(data, len, lineLen));
}

// A plain function in front of the class method, with the same result of -1 for a negative length.
int zemBase64MaxLenDecoded(int len) { return ZemBinaryConverter::base64MaxLenDecoded(len); }
