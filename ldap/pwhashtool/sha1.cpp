/*
 * Hashes a byte span in one call, with no state kept between calls. The input's whole 64-byte
 * blocks go through the compression step straight from the caller's memory. The remaining bytes
 * are copied to a local buffer, padded there and compressed last, and the five state words are
 * then written out high byte first.
 */
#include "sha1.h"

#include <cstring>

namespace pwhash {
namespace {

constexpr size_t kBlockSize = 64;

// n must lie between 1 and 31, since 0 would shift a 32-bit value by 32, which is undefined; the
// calls here use 1, 5 and 30.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void compress(uint32_t state[5], const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = static_cast<uint32_t>(block[4 * t]) << 24 |
           static_cast<uint32_t>(block[4 * t + 1]) << 16 |
           static_cast<uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
  for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    uint32_t temp = rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

Sha1Digest sha1(std::span<const uint8_t> data) {
  uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  size_t full = data.size() / kBlockSize * kBlockSize;
  for (size_t i = 0; i < full; i += kBlockSize) compress(state, data.data() + i);

  // The tail, the 0x80 marker and the bit length fill one or two blocks.
  uint8_t tail[2 * kBlockSize] = {};
  size_t rest = data.size() - full;
  // An empty span may have a null data pointer, so memcpy is not called for zero bytes.
  if (rest) std::memcpy(tail, data.data() + full, rest);
  tail[rest] = 0x80;
  // With 55 bytes left, 55 + 1 + 8 = 64 fits one block; with 56 the sum is 65 and a second block
  // is needed.
  size_t tailSize = rest + 1 + 8 <= kBlockSize ? kBlockSize : 2 * kBlockSize;
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  // The length goes in big-endian: i = 0 puts the lowest byte at the very end of the tail.
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  for (size_t i = 0; i < tailSize; i += kBlockSize) compress(state, tail + i);

  Sha1Digest digest;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
  return digest;
}

}  // namespace pwhash
