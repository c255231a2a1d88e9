/*
 * Checks the text codecs for base64 and hex, the CRC-32 step and the bit set. The codecs write
 * either to a string or to a buffer they allocate and return by pointer, and they report failures
 * as error codes whose text names the bad symbol. Their length functions are tested for rounding
 * and for results that do not fit an int.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vela_test/self_assign.h"
#include "vobutil/fast_heap.h"
#include "zemutil/allocation.h"
#include "zemutil/binary_converter.h"
#include "zemutil/bit_set.h"
#include "zemutil/crc32.h"

namespace {

std::string encode64(const std::string& data, int lineLen) {
  std::string out;
  EXPECT_FALSE(
      ZemBinaryConverter::base64Encode(data.data(), static_cast<int>(data.size()), out, lineLen)
          .isError());
  return out;
}

TEST(ZemBase64, Encoding) {
  EXPECT_EQ(encode64("ABC", 0), "QUJD");
  EXPECT_EQ(encode64("AB", 0), "QUI=");
  EXPECT_EQ(encode64("A", 0), "QQ==");
  EXPECT_EQ(encode64("ABCD", 4), "QUJD\r\nRA==\r\n");
  // Four bytes give 8 characters; at 4 per line that is two lines, each followed by CR LF, the
  // last one too: 8 + 4 = 12.
  EXPECT_EQ(ZemBinaryConverter::base64LenEncoded(4, 4), 12);
  char16_t* wide = nullptr;
  int32_t length = 0;
  ASSERT_FALSE(ZemBinaryConverter::base64Encode("AB", 2, wide, length, 0).isError());
  // The encoder allocates this buffer and the caller must free it, with the deleter that matches.
  std::unique_ptr<char16_t, ZemOperatorDeleter> owned(wide);
  EXPECT_EQ(std::u16string(wide), u"QUI=");
  EXPECT_EQ(length, 4);
}

TEST(ZemBase64, DecodingAndItsFailures) {
  // Spare bits before the padding are ignored, so "QR==" still gives "A". Padding in the middle is
  // skipped: "QQ==QQ==" decodes like "QQQQ", four times the bits 010000, which make the bytes 41
  // 04 10.
  const struct {
    std::string text;
    bool ignoreInvalid;
    int code;
    std::string result;
  } cases[] = {
      {"QQ==", false, 0, "A"},
      {"QUI=", false, 0, "AB"},
      {"QUJD\r\nRA==", false, 0, "ABCD"},
      {"QR==", false, 0, "A"},
      {"QUJ=", false, 0, "AB"},
      {"QQ==QQ==", false, 0, "\x41\x04\x10"},
      {"Q", false, 25, ""},
      {"QQ", false, 25, ""},
      {"QQ=", false, 25, ""},
      {"====", false, 25, ""},
      {"\r\n", false, 25, ""},
      {"QU JD", false, 24, ""},
      {"QU JD", true, 0, "ABC"},
      {"QU\xFFJD", false, 24, ""},
  };
  for (const auto& c : cases) {
    // A failed decoding must clear the string, not leave the old text in it.
    std::string out = "stale";
    const ZemErrorCode code = ZemBinaryConverter::base64Decode(
        c.text.data(), static_cast<int>(c.text.size()), out, c.ignoreInvalid);
    EXPECT_EQ(code.getCode(), c.code) << c.text;
    EXPECT_EQ(out, c.result) << c.text;
  }
  std::string out;
  EXPECT_EQ(ZemBinaryConverter::base64Decode("QU JD", 5, out, false).getString(),
            "BASE64-encoded binary contains an invalid symbol: ' '.");
  // The low byte of U+0141 is 0x41, the letter A, so cutting the unit down to a char would wrongly
  // accept it.
  const std::u16string wide = u"QU\u0141JD";
  EXPECT_EQ(ZemBinaryConverter::base64Decode(wide.data(), 5, out, false).getCode(), 24);
  // Starts as a non-null value that is never followed, to prove that a failure sets the pointer to
  // null.
  char* buffer = reinterpret_cast<char*>(1);
  int32_t length = 0;
  EXPECT_EQ(ZemBinaryConverter::base64Decode("QQ=", 3, buffer, length, false).getCode(), 25);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(length, 1);
}

TEST(ZemHex, EncodingAndDecoding) {
  std::string out;
  ASSERT_FALSE(ZemBinaryConverter::hexEncode("\x01\xAB", 2, out, 0, true).isError());
  EXPECT_EQ(out, "01AB");
  ZemBinaryConverter::hexEncode("\x01\xAB", 2, out, 0, false);
  EXPECT_EQ(out, "01ab");
  ZemBinaryConverter::hexEncode("\x01\xAB", 2, out, 2, true);
  EXPECT_EQ(out, "01\r\nAB\r\n");
  EXPECT_EQ(ZemBinaryConverter::hexDecode("1", 1, out).getCode(), 26);
  const ZemErrorCode spaced = ZemBinaryConverter::hexDecode("0 1", 3, out);
  EXPECT_EQ(spaced.getCode(), 27);
  EXPECT_EQ(spaced.getString(), "HEX-encoded binary contains an invalid symbol: ' '.");
  ASSERT_FALSE(ZemBinaryConverter::hexDecode("01\r\nab", 6, out).isError());
  EXPECT_EQ(out, "\x01\xAB");
  const std::u16string wide = u"0\u0101";
  EXPECT_EQ(ZemBinaryConverter::hexDecode(wide.data(), 2, out).getCode(), 27);
}

TEST(ZemCodecs, EmptyInputAndLengths) {
  char* buffer = reinterpret_cast<char*>(1);
  int32_t length = 7;
  EXPECT_FALSE(ZemBinaryConverter::hexDecode("", 0, buffer, length).isError());
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(length, 0);
  std::u16string wide = u"x";
  EXPECT_FALSE(ZemBinaryConverter::base64Encode("", 0, wide, 0).isError());
  EXPECT_TRUE(wide.empty());
  // Whole bytes in len characters of 6 bits, rounded down: 3 characters hold 18 bits and so 2
  // bytes.
  const int base64Max[] = {0, 0, 1, 2, 3};
  for (int len = 0; len < 5; ++len) EXPECT_EQ(zemBase64MaxLenDecoded(len), base64Max[len]);
  EXPECT_EQ(ZemBinaryConverter::base64MaxLenDecoded(10), 7);
  EXPECT_EQ(zemHexMaxLenDecoded(5), 2);
  // The encoded length would pass the largest int, and -1 reports that.
  EXPECT_EQ(ZemBinaryConverter::base64LenEncoded(2000000000, 1), -1);
  EXPECT_EQ(ZemBinaryConverter::hexLenEncoded(-1, 0), -1);
  std::string out;
  // The length must be refused before the data is read, since the literal has far fewer bytes than
  // it claims.
  EXPECT_EQ(ZemBinaryConverter::hexEncode("ab", 1500000000, out, 0, true).getCode(),
            ZEMEC_LENGTH_INVALID);
  EXPECT_EQ(ZemBinaryConverter::hexDecode("ab", -2, out).getCode(), ZEMEC_LENGTH_INVALID);
}

TEST(ZemUtCrc32, StepAndWholeChecksums) {
  EXPECT_EQ(ZemUtCrc32::add(0, 0x01), 0x04C11DB7u);
  // add() does neither the initial nor the final inversion; the caller supplies both.
  uint32_t mpeg2 = 0xFFFFFFFFu;
  for (char c : std::string("123456789")) mpeg2 = ZemUtCrc32::add(mpeg2, static_cast<uint8_t>(c));
  EXPECT_EQ(mpeg2, 0x0376E6E7u);
  EXPECT_EQ(mpeg2 ^ 0xFFFFFFFFu, 0xFC891918u);  // CRC-32/BZIP2
}

TEST(ZemBitSet, SizesMasksAndOperations) {
  EXPECT_EQ(ZemBitSet::bufferLen(1), 1u);
  EXPECT_EQ(ZemBitSet::bufferLen(32), 1u);
  EXPECT_EQ(ZemBitSet::bufferLen(33), 2u);
  EXPECT_EQ(ZemBitSet::bufferLen(64), 2u);
  EXPECT_EQ(ZemBitSet::getLastMask(32), 0xFFFFFFFFu);
  EXPECT_EQ(ZemBitSet::getLastMask(33), 0x1u);
  uint32_t full[2];
  ZemBitSet all(40, full, true);
  EXPECT_EQ(full[0], 0xFFFFFFFFu);
  // 40 bits use 8 bits of the second unit; the unused ones stay clear even in a full set.
  EXPECT_EQ(full[1], 0xFFu);
  VobMemStack arena;
  ZemBitSet some(40, arena, false);
  EXPECT_FALSE(some.testAndSet(35));
  EXPECT_TRUE(some.testAndSet(35));
  EXPECT_TRUE(all.isInclude(some));
  EXPECT_TRUE(some.isInclude(some));
  // add() tells whether the set changed: bit 35 was already in the full set, but is new to the
  // empty one below.
  EXPECT_FALSE(all.add(some));
  uint32_t emptyUnits[2];
  ZemBitSet none(40, emptyUnits, false);
  EXPECT_TRUE(some.isInclude(none));
  EXPECT_TRUE(none.add(some));
  EXPECT_TRUE(none == some);
  vela_test::assignToItself(none);
  EXPECT_TRUE(none.test(35));
  // Both sets hold the same bits, so the exclusive or leaves none.
  none ^= some;
  EXPECT_FALSE(none.test(35));
  none.set(3, true);
  // The sets now have no bit in common, 35 against 3, so the intersection clears bit 35.
  some &= none;
  EXPECT_FALSE(some.test(35));
}

}  // namespace
