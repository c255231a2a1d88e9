#include "file_store/crc32_fold.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mqs {
namespace {

uint32_t zlibCrc(uint32_t crc, const uint8_t* data, size_t length) {
  // zlib counts a call's bytes in 32 bits.
  uLong value = crc;
  while (length > 0) {
    const size_t piece = std::min<size_t>(length, 1u << 30);
    value = crc32(value, data, static_cast<uInt>(piece));
    data += piece;
    length -= piece;
  }
  return static_cast<uint32_t>(value);
}

#if defined(__x86_64__)

// Below four blocks the setup costs more than zlib's table walk.
constexpr size_t kFoldMinimum = 64;

#define CRC_FOLD_TARGET __attribute__((target("pclmul,sse2")))

CRC_FOLD_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

CRC_FOLD_TARGET inline __m128i load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The raw (unconditioned) CRC over whole 16-byte blocks, at least four.
CRC_FOLD_TARGET uint32_t foldBlocks(uint32_t state, const uint8_t* data, size_t length) {
  // x^n mod P of the reflected polynomial, bit-reflected and shifted left by
  // one: 4 blocks on (x^544, x^480), 1 block on (x^160, x^96), 64 bits to 32
  // (x^64); then Barrett's mu (x^64 / P) and P itself.
  const __m128i fourBlocks = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i oneBlock = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i toWord = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(state)));
  __m128i x2 = load(data + 16);
  __m128i x3 = load(data + 32);
  __m128i x4 = load(data + 48);
  data += 64;
  length -= 64;
  for (; length >= 64; data += 64, length -= 64) {
    x1 = fold(x1, fourBlocks, load(data));
    x2 = fold(x2, fourBlocks, load(data + 16));
    x3 = fold(x3, fourBlocks, load(data + 32));
    x4 = fold(x4, fourBlocks, load(data + 48));
  }
  x1 = fold(x1, oneBlock, x2);
  x1 = fold(x1, oneBlock, x3);
  x1 = fold(x1, oneBlock, x4);
  for (; length >= 16; data += 16, length -= 16) x1 = fold(x1, oneBlock, load(data));

  // 128 bits to 64, 64 to 32, then the remainder by Barrett reduction.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, oneBlock, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4),
                     _mm_clmulepi64_si128(_mm_and_si128(x1, low32), toWord, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(x1, t), 4)));
}

bool canFold() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") != 0;
  }();
  return has;
}

#endif

}  // namespace

uint32_t crc32Update(uint32_t crc, const uint8_t* data, size_t length) {
#if defined(__x86_64__)
  if (length >= kFoldMinimum && canFold()) {
    const size_t whole = length & ~size_t{15};
    crc = ~foldBlocks(~crc, data, whole);
    data += whole;
    length -= whole;
  }
#endif
  return zlibCrc(crc, data, length);
}

}  // namespace mqs
