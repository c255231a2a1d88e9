#include "hex_digits.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mqsc {
namespace {

// Each byte's two hex digits.
constexpr auto kHexPairs = [] {
  constexpr char digits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t b = 0; b < 256; ++b) pairs[b] = {digits[b >> 4], digits[b & 0xF]};
  return pairs;
}();

constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of `x` (all below 0x80) within [low, high]:
// no sum carries into the next byte.
constexpr uint64_t bytesWithin(uint64_t x, uint8_t low, uint8_t high) {
  const uint64_t atLeastLow = x + (128 - low) * kEachByte;
  const uint64_t aboveHigh = x + (127 - high) * kEachByte;
  return atLeastLow & ~aboveHigh & kHighBits;
}

// Eight hex digits into four bytes, all eight at once; false when one is
// not a hex digit.
bool hexWord(const char* digits, uint8_t* to) {
  uint64_t x;
  std::memcpy(&x, digits, sizeof x);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  if (x & kHighBits) return false;
  const uint64_t decimals = bytesWithin(x, '0', '9');
  const uint64_t letters = bytesWithin(x | 0x20 * kEachByte, 'a', 'f');
  if ((decimals | letters) != kHighBits) return false;
  // A letter's low four bits plus 9 are its value, a decimal's are.
  const uint64_t nibbles = (x & 0x0F * kEachByte) + (letters >> 7) * 9;
  uint64_t pairs = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FF;
  pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFF;
  uint32_t bytes = static_cast<uint32_t>(pairs | pairs >> 16);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
  std::memcpy(to, &bytes, sizeof bytes);
  return true;
}

}  // namespace

namespace portable {

void hexFromBytes(const uint8_t* from, size_t count, char* to) {
  for (size_t i = 0; i < count; ++i) std::memcpy(to + 2 * i, kHexPairs[from[i]].data(), 2);
}

bool bytesFromHex(const char* from, size_t count, uint8_t* to) {
  for (size_t word = 0; word < count / 4; ++word)
    if (!hexWord(from + 8 * word, to + 4 * word)) return false;
  return true;
}

}  // namespace portable

#if defined(__SSE2__)

void hexFromBytes(const uint8_t* from, size_t count, char* to) {
  const __m128i low = _mm_set1_epi8(0x0F);
  for (size_t i = 0; i < count; i += 8) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
    // Each byte's high nibble, then its low one, in the bytes' order.
    const __m128i nibbles =
        _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
    const __m128i letters = _mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9));
    const __m128i digits = _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')),
                                        _mm_and_si128(letters, _mm_set1_epi8('A' - '0' - 10)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), digits);
  }
}

bool bytesFromHex(const char* from, size_t count, uint8_t* to) {
  // A byte is within [0, limit] when the unsigned maximum leaves it.
  auto within = [](__m128i x, char limit) {
    const __m128i top = _mm_set1_epi8(limit);
    return _mm_cmpeq_epi8(_mm_max_epu8(x, top), top);
  };
  for (size_t i = 0; i < count; i += 8) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i));
    const __m128i decimal = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    const __m128i letter =
        _mm_sub_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isDecimal = within(decimal, 9);
    const __m128i isLetter = within(letter, 5);
    if (_mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter)) != 0xFFFF) return false;
    const __m128i values =
        _mm_or_si128(_mm_and_si128(isDecimal, decimal),
                     _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    // Lane n holds digits 2n (low byte) and 2n + 1: the first is the high nibble.
    const __m128i pairs = _mm_or_si128(
        _mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0xFF)), 4), _mm_srli_epi16(values, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(pairs, pairs));
  }
  return true;
}

#else

void hexFromBytes(const uint8_t* from, size_t count, char* to) {
  portable::hexFromBytes(from, count, to);
}

bool bytesFromHex(const char* from, size_t count, uint8_t* to) {
  return portable::bytesFromHex(from, count, to);
}

#endif

}  // namespace mqsc
