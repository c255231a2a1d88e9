// The cx block coder through the compressor: round trips of text, runs,
// far matches and sparse alphabets; incompressible data stored; streams
// written by hand in the block format; misuse and garbage.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wub_compression.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> randomBytes(size_t size, uint32_t generatorStart,
                                 const std::vector<uint8_t>& alphabet) {
  std::mt19937 gen(generatorStart);
  std::vector<uint8_t> data(size);
  for (auto& b : data)
    b = alphabet.empty() ? static_cast<uint8_t>(gen()) : alphabet[gen() % alphabet.size()];
  return data;
}

class CxCoder : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(coder_->cxInit(), 0);
    ASSERT_EQ(coder_->cxBuf2BufInit(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(coder_->cxBuf2BufClose(), 0);
    EXPECT_EQ(coder_->cxCleanup(), 0);
  }
  // Compresses and expands data; the compressed size.
  int32_t roundTrip(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> coded(data.size());
    int32_t codedLength = -1;
    EXPECT_EQ(coder_->cxBuf2BufCompress(data.data(), coded.data(),
                                        static_cast<int32_t>(data.size()), &codedLength),
              0);
    EXPECT_GT(codedLength, 0);
    EXPECT_LT(codedLength, static_cast<int32_t>(data.size()));
    std::vector<uint8_t> expanded(data.size(), 0xEE);
    EXPECT_EQ(coder_->cxBuf2BufExpand(coded.data(), expanded.data(),
                                      static_cast<int32_t>(data.size()), codedLength),
              0);
    EXPECT_TRUE(expanded == data);
    return codedLength;
  }
  std::unique_ptr<WUB_Compression> coder_ = std::make_unique<WUB_Compression>(1024000);
};

TEST_F(CxCoder, DataOfEveryShapeRoundTrips) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i)
    text += "Record " + std::to_string(i) + " customer=ACME order=42 status=OPEN\n";
  const std::vector<uint8_t> far = [] {
    // 4,096 random bytes, then the same again: matches at d = 4,095.
    std::vector<uint8_t> half = randomBytes(4096, 7, {});
    std::vector<uint8_t> whole = half;
    whole.insert(whole.end(), half.begin(), half.end());
    return whole;
  }();
  const std::vector<std::vector<uint8_t>> cases = {
      bytesOf(text),
      std::vector<uint8_t>(100000, 'x'),  // matches at d = 0
      far,
      // Literals 0, 20, 40 and 60 only: a run of exactly 19 zero lengths.
      randomBytes(20000, 11, {0, 20, 40, 60}),
      // A sparse alphabet over the whole byte range: long zero runs.
      randomBytes(20000, 13, {1, 2, 200, 255}),
  };
  for (const auto& data : cases) roundTrip(data);
  EXPECT_LT(roundTrip(bytesOf(text)), static_cast<int32_t>(text.size() / 4));
}

TEST_F(CxCoder, IncompressibleDataIsStoredUnchanged) {
  const std::vector<uint8_t> data = randomBytes(50000, 5, {});
  std::vector<uint8_t> coded(data.size());
  int32_t codedLength = 0;
  EXPECT_EQ(coder_->cxBuf2BufCompress(data.data(), coded.data(), 50000, &codedLength), 3);
  EXPECT_EQ(coded, data);
}

TEST_F(CxCoder, NothingIsWrittenForNoInput) {
  uint8_t source = 'a', destination = 0x5A;
  int32_t codedLength = 9;
  EXPECT_EQ(coder_->cxBuf2BufCompress(&source, &destination, 0, &codedLength), 0);
  EXPECT_EQ(codedLength, 0);
  EXPECT_EQ(destination, 0x5A);
}

// Bits most significant first, as the coder writes them.
class Bits {
 public:
  void put(int count, uint32_t value) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
  }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out((bits_.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
  }

 private:
  std::vector<int> bits_;
};

TEST_F(CxCoder, AHandWrittenBlockOfOneLiteralExpands) {
  // Three symbols; the short table forms: one literal 'A', one slot 0.
  Bits bits;
  bits.put(16, 3);
  bits.put(5, 0);
  bits.put(5, 0);
  bits.put(9, 0);
  bits.put(9, 'A');
  bits.put(4, 0);
  bits.put(4, 0);
  const std::vector<uint8_t> stream = bits.bytes();  // its last byte is 0
  ASSERT_EQ(stream.back(), 0);
  for (int32_t length :
       {static_cast<int32_t>(stream.size()), static_cast<int32_t>(stream.size() - 1)}) {
    std::vector<uint8_t> out(3, 0);
    EXPECT_EQ(coder_->cxBuf2BufExpand(stream.data(), out.data(), 3, length), 0);
    EXPECT_EQ(out, bytesOf("AAA"));
  }
  std::vector<uint8_t> more(5, 0);
  EXPECT_EQ(
      coder_->cxBuf2BufExpand(stream.data(), more.data(), 5, static_cast<int32_t>(stream.size())),
      4);
}

TEST_F(CxCoder, AHandWrittenMatchCopiesFromTheWindow) {
  // Literal 'a' or a match of length 4; lengths 1 and 1 for symbols 'a'
  // (97) and 257 through a code-length code of symbols 0 and 3; one
  // position slot 0 (d = 0).
  Bits bits;
  bits.put(16, 2);
  // Code-length code: k = 4 lengths 1, 0, 0, 1, then zeros after the third.
  bits.put(5, 4);
  bits.put(3, 1);
  bits.put(3, 0);
  bits.put(3, 0);
  bits.put(2, 0);
  bits.put(3, 1);
  // 258 literal/length lengths: 97 zeros, a 1, 159 zeros, a 1.
  bits.put(9, 258);
  // Symbol 0 of the code-length code is one zero; with no run symbols in
  // the code each zero is one code.
  for (int i = 0; i < 97; ++i) bits.put(1, 0);
  bits.put(1, 1);  // length 1 (symbol 3)
  for (int i = 0; i < 159; ++i) bits.put(1, 0);
  bits.put(1, 1);
  bits.put(4, 0);
  bits.put(4, 0);
  bits.put(1, 0);  // 'a'
  bits.put(1, 1);  // match of length 4, slot 0 by the single table
  const std::vector<uint8_t> stream = bits.bytes();
  std::vector<uint8_t> out(5, 0);
  EXPECT_EQ(
      coder_->cxBuf2BufExpand(stream.data(), out.data(), 5, static_cast<int32_t>(stream.size())),
      0);
  EXPECT_EQ(out, bytesOf("aaaaa"));
}

TEST_F(CxCoder, GarbageStreamsEndWithoutOverrunningAnything) {
  std::vector<uint8_t> out(4096);
  for (uint32_t round = 1; round <= 300; ++round) {
    const std::vector<uint8_t> stream = randomBytes(64 + round % 512, round, {});
    const int rc = coder_->cxBuf2BufExpand(stream.data(), out.data(), 4096,
                                           static_cast<int32_t>(stream.size()));
    EXPECT_TRUE(rc == 0 || rc == 4) << round;
  }
  EXPECT_EQ(coder_->cxBuf2BufExpand(out.data(), out.data(), -1, 10), 4);
  EXPECT_EQ(coder_->cxBuf2BufExpand(out.data(), out.data(), 10, -1), 4);
}

TEST(CxCoderLife, CallsOutsideBufferModeAreRefused) {
  WUB_Compression coder(1024000);
  uint8_t byte = 0;
  int32_t length = 0;
  EXPECT_EQ(coder.cxBuf2BufClose(), 2);
  EXPECT_EQ(coder.cxBuf2BufCompress(&byte, &byte, 1, &length), 2);
  ASSERT_EQ(coder.cxBuf2BufInit(), 0);
  EXPECT_EQ(coder.cxBuf2BufInit(), 0);  // tables kept
  EXPECT_EQ(coder.cxBuf2BufClose(), 0);
  EXPECT_EQ(coder.cxBuf2BufClose(), 2);
}

}  // namespace
