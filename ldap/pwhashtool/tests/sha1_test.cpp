/*
 * Compares the hash with known digests, written as lower-case hex, for inputs chosen by how they
 * fill the 64-byte blocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "sha1.h"

namespace {

std::string hex(const pwhash::Sha1Digest& d) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    // High half first, so the byte 0xda becomes "da".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string sha1Hex(const std::string& text) {
  return hex(pwhash::sha1({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

// The 56-character input is the shortest kind whose padding spills into a second block, and the
// million characters are exactly 15625 blocks with nothing left over.
TEST(Sha1, FipsAndKnownVectors) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"secret", "e53e230f35ee1f058832fec639bce320e95a6ebf"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) EXPECT_EQ(sha1Hex(c.input), c.digest) << c.input.size();
}

TEST(Sha1, PaddingBoundaries) {
  // Lengths around one block: 55 fits the length in one block, 56 needs two.
  EXPECT_EQ(sha1Hex(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ(sha1Hex(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  // A full block leaves no rest, so the second block holds padding and length alone.
  EXPECT_EQ(sha1Hex(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

}  // namespace
