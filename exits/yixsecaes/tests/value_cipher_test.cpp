/*
 * Checks that enciphered values come back intact, and that wrong keys, altered text, malformed
 * text and oversized values are refused.
 */
#include "value_cipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ValueCipher, RoundTripsAndNeverRepeatsACipherText) {
  const yixsec::Key key = yixsec::deriveKey("operator key");
  for (const std::string& plain :
       {std::string(), std::string("p"), std::string("secret password"), std::string(1000, 'x')}) {
    std::optional<std::string> first = yixsec::encipher(key, plain);
    std::optional<std::string> second = yixsec::encipher(key, plain);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(yixsec::decipher(key, *first), plain);
  }
}

TEST(ValueCipher, RefusesOtherKeysTamperingAndBadText) {
  const yixsec::Key key = yixsec::deriveKey("operator key");
  std::string text = *yixsec::encipher(key, "secret");
  EXPECT_FALSE(yixsec::decipher(yixsec::deriveKey("other key"), text));
  std::string tampered = text;
  // Character 20 carries the top bits of byte 15, past the 12-byte nonce, so the ciphertext itself
  // changes.
  tampered[20] = tampered[20] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(yixsec::decipher(key, tampered));
  // In turn: empty, not a multiple of four, outside the alphabet, only 3 bytes decoded, over the
  // length limit.
  for (const std::string& bad : {std::string(""), std::string("abc"), std::string("!!!!"),
                                 std::string("AAAA"), std::string(5000, 'A')})
    EXPECT_FALSE(yixsec::decipher(key, bad)) << bad.size();
  // 4000 bytes would need 5372 characters, above the 4096 allowed.
  EXPECT_FALSE(yixsec::encipher(key, std::string(4000, 'x')));
}

}  // namespace
