/*
 * Checks the base64 encoder and decoder through two helpers that size the buffers and turn the C
 * results into strings. Encoding is checked for padding, line breaks, buffer limits and size
 * prediction; decoding for round trips and for the texts it must refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pwhashtool/tev_b64.h"

namespace {

std::string encode(const std::string& bytes) {
  std::vector<char> out(tev_b64_encoded_size(bytes.size()));
  EXPECT_EQ(tev_enc_b64_value(out.data(), out.size(),
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
            0);
  // Built from a C string, so the result ends at the NUL the encoder wrote and its size leaves
  // that NUL out.
  return out.data();
}

struct Decoded {
  int rc;
  std::string bytes;
};

Decoded decode(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  // Starts at a value that is not the length of any text decoded here, so a count left unset does
  // not pass for a result.
  size_t count = 99;
  int rc = tev_dec_b64_value(buffer.data(), &count);
  if (rc != 0) return {rc, {}};
  // Decoding happens in place: the bytes replace the text in the buffer and a NUL follows them.
  EXPECT_EQ(buffer[count], '\0');
  return {rc, std::string(buffer.data(), count)};
}

TEST(Base64Encode, StandardGroupsAndPadding) {
  EXPECT_EQ(encode(""), "");
  EXPECT_EQ(encode("a"), "YQ==");
  EXPECT_EQ(encode("ab"), "YWI=");
  EXPECT_EQ(encode("abc"), "YWJj");
  // The explicit length keeps the zero byte in the input string.
  EXPECT_EQ(encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(Base64Encode, BreaksLinesTheLdifWay) {
  std::string out = encode(std::string(58, 'x'));
  // 58 bytes make 20 groups, so 80 characters, plus the newline and blank: 77 characters stand
  // before the break and 3 after it.
  ASSERT_EQ(out.size(), 80u + 2);
  EXPECT_EQ(out.find('\n'), 77u);
  EXPECT_EQ(out.substr(77, 2), "\n ");
  EXPECT_EQ(out.size() - 79, 3u);
  // Further lines hold a blank and 76 characters.
  std::string longer = encode(std::string(300, 'y'));
  size_t first = longer.find('\n');
  size_t second = longer.find('\n', first + 1);
  EXPECT_EQ(second - first - 1, 77u);
}

TEST(Base64Encode, RefusesTooSmallOutput) {
  char out[9] = "unset";
  const unsigned char in[] = "abcdef";
  // Six bytes need 8 characters and a NUL, so size 8 is refused with the output emptied, and 9 is
  // just enough.
  EXPECT_EQ(tev_enc_b64_value(out, 8, in, 6), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(tev_enc_b64_value(out, 9, in, 6), 0);
  EXPECT_STREQ(out, "YWJjZGVm");
  EXPECT_EQ(tev_enc_b64_value(nullptr, 9, in, 6), -1);
}

TEST(Base64Encode, SizeCoversEveryLength) {
  for (size_t n = 0; n < 400; ++n) {
    std::string out = encode(std::string(n, 'z'));
    EXPECT_EQ(out.size() + 1, tev_b64_encoded_size(n)) << n;
  }
}

TEST(Base64Decode, RoundTripsAndCounts) {
  Decoded d = decode("YWI=");
  EXPECT_EQ(d.rc, 0);
  EXPECT_EQ(d.bytes, "ab");
  EXPECT_EQ(decode("YWJj").bytes, "abc");
  EXPECT_EQ(decode("YQ==").bytes, "a");
  EXPECT_EQ(decode("").rc, 0);
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // 57 bytes encode to 76 characters, which stay on one line; a longer input could bring a line
  // break, which the decoder refuses.
  EXPECT_EQ(decode(encode(all.substr(0, 57))).bytes, all.substr(0, 57));
}

TEST(Base64Decode, RefusesBadText) {
  // Covers foreign characters in each position, lengths that are no multiple of four, misplaced
  // padding, and breaks or blanks inside the text.
  for (const char* bad : {"Y*I=", "*WI=", "YW*=", "YWI*", "YWI", "YW", "Y", "=WI=", "Y=I=", "YW=I",
                          "YWJj\nYWJj", "YW\xc3\xa9", "YWJj YWJj"})
    EXPECT_EQ(decode(bad).rc, -1) << bad;
  size_t count = 0;
  EXPECT_EQ(tev_dec_b64_value(nullptr, &count), -1);
}

}  // namespace
