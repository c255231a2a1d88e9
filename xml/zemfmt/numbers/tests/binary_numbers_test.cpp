// Binary numbers: integers and floats in either byte order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "number_fixture.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;
using N = VobNumberDefScope;

namespace {

// Checks binary number fields by parsing bytes into a tree, comparing the number's text and
// formatting the tree back to bytes. Other tests start from a text, to check the writing side
// without a parse before it. Each row of the tables holds a presentation, its bytes, their order
// and the expected text. The last two tests cover input that is too short or too long.
struct BinaryCase {
  N::BinaryPresentation kind;
  std::string bytes;
  bool bigEndian;
  const char* value;
};

TEST(BinaryNumbers, ReadInTheRecordsByteOrderAndWriteTheSameBytes) {
  // The same bytes FF FE appear in both orders: big-endian they are 0xFFFE, or -2, and
  // little-endian 0xFEFF, or 65279 - 65536 = -257. Rows with zero bytes give std::string a length,
  // because a plain literal would end at the first of them.
  const BinaryCase cases[] = {
      {N::INT16, "\xFF\xFE", true, "-2"},
      {N::INT16, "\xFF\xFE", false, "-257"},
      {N::UINT16, "\xFF\xFE", true, "65534"},
      {N::UINT8, "\x80", true, "128"},
      {N::INT8, "\x80", true, "-128"},
      {N::INT32, std::string("\x00\x00\x01\x00", 4), false, "65536"},
      {N::UINT32, "\xFF\xFF\xFF\xFF", true, "4294967295"},
      {N::INT64, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", true, "-2"},
      {N::UINT64, std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8), true, "72057594037927936"},
      {N::FLOAT, std::string("\x3F\x80\x00\x00", 4), true, "1.0E0"},
      {N::FLOAT, std::string("\x00\x00\x80\x3F", 4), false, "1.0E0"},
      {N::DOUBLE, std::string("\xC0\x04\x00\x00\x00\x00\x00\x00", 8), true, "-2.5E0"},
  };
  for (const BinaryCase& c : cases) {
    Defs defs;
    const VobDataDef& def = Defs::handle(binaryNumber(defs, c.kind));
    const ZemEncoding& order = c.bigEndian ? kBigEndian : kLittleEndian;
    const ZemDcRef<ZemDcRawField> tree = parse(def, c.bytes, order);
    EXPECT_EQ(numberOf(tree), c.value) << c.kind << " " << c.bigEndian;
    // Formatting has to use the order the bytes were parsed in; the other order would give them
    // back reversed.
    EXPECT_EQ(format(tree, order), c.bytes) << c.kind << " " << c.bigEndian;
  }
}

TEST(BinaryNumbers, FloatHoldsTheSingleBitPattern) {
  Defs defs;
  const VobDataDef& def = Defs::handle(binaryNumber(defs, N::FLOAT));
  // 0x3F800000 has sign 0, exponent 127 and an empty fraction, which is 1.0 in single precision.
  const ZemDcRef<ZemDcRawField> tree = parse(def, std::string("\x3F\x80\x00\x00", 4), kBigEndian);
  const auto value = primitive(tree)->getValue();
  ASSERT_TRUE(value);
  // Asserted rather than expected, so the test stops before the cast below is used on another
  // class.
  ASSERT_EQ(value->getClassId(), ZEMDC_FLOAT);
  EXPECT_EQ(static_cast<ZemDcFloat*>(value->cast(ZEMDC_FLOAT))->get(), 1.0f);
}

TEST(BinaryNumbers, ValuesSetByProgramAreWrittenInTheRecordsOrder) {
  Defs defs;
  const VobDataDef& def = Defs::handle(binaryNumber(defs, N::INT32));
  EXPECT_EQ(format(treeWith(def, u"-2"), kBigEndian), "\xFF\xFF\xFF\xFE");
  // 258 is 1 * 256 + 2, so the low byte 02 comes first, then 01. The -2 above is 0xFFFFFFFE in
  // two's complement.
  EXPECT_EQ(format(treeWith(def, u"258"), kLittleEndian), std::string("\x02\x01\x00\x00", 4));
}

// Every text a float or double field is written as comes back as the bytes
// it was read from: the sign of zero, the infinities, the smallest
// subnormal and the largest value.
TEST(BinaryNumbers, FloatTextsWriteTheBytesTheyWereReadFrom) {
  // Comparing bytes also works for NaN, which is not equal to itself as a number. The text 1.0E-45
  // is not the exact value of 0x00000001, about 1.4E-45, but it lies nearer to that than to zero
  // and so rounds back to the same bits.
  const BinaryCase cases[] = {
      {N::FLOAT, std::string("\x80\x00\x00\x00", 4), true, "-0"},
      {N::FLOAT, std::string("\x00\x00\x00\x00", 4), true, "0"},
      {N::FLOAT, std::string("\x7F\x80\x00\x00", 4), true, "INF"},
      {N::FLOAT, std::string("\xFF\x80\x00\x00", 4), true, "-INF"},
      {N::FLOAT, std::string("\x7F\xC0\x00\x00", 4), true, "NaN"},
      {N::FLOAT, std::string("\x00\x00\x00\x01", 4), true, "1.0E-45"},
      {N::FLOAT, std::string("\x7F\x7F\xFF\xFF", 4), true, "3.4028235E38"},
      {N::DOUBLE, std::string("\x80\x00\x00\x00\x00\x00\x00\x00", 8), true, "-0"},
      {N::DOUBLE, std::string("\xFF\xF0\x00\x00\x00\x00\x00\x00", 8), true, "-INF"},
      {N::DOUBLE, std::string("\x00\x00\x00\x00\x00\x00\x00\x01", 8), true, "5.0E-324"},
      {N::DOUBLE, std::string("\x7F\xEF\xFF\xFF\xFF\xFF\xFF\xFF", 8), true,
       "1.7976931348623157E308"},
  };
  for (const BinaryCase& c : cases) {
    Defs defs;
    const VobDataDef& def = Defs::handle(binaryNumber(defs, c.kind));
    const ZemDcRef<ZemDcRawField> read = parse(def, c.bytes, kBigEndian);
    EXPECT_EQ(format(read, kBigEndian), c.bytes) << c.value;
    // Zeros and the special values are read as the texts they are written as.
    if (std::string(c.value).find('E') == std::string::npos) {
      // None of -0, 0, INF, -INF and NaN contains an E, so that letter separates them from the
      // rows with an exponent, which are checked by their bytes alone.
      EXPECT_EQ(numberOf(read), c.value) << c.kind;
    }
    // The second direction starts from the text and never sees the original bytes, so a fault in
    // reading cannot hide one in writing.
    EXPECT_EQ(format(treeWith(def, VobUniString(c.value).toUString()), kBigEndian), c.bytes)
        << c.value;
  }
  // A zero written otherwise keeps its sign too.
  for (const char16_t* text : {u"-0.0", u"-0E0", u" -0.000"}) {
    Defs defs;
    const VobDataDef& def = Defs::handle(binaryNumber(defs, N::FLOAT));
    // Only the sign bit is set in the expected bytes. The three spellings cover a fraction, an
    // exponent and a leading blank.
    EXPECT_EQ(format(treeWith(def, text), kBigEndian), std::string("\x80\x00\x00\x00", 4));
  }
}

TEST(BinaryNumbers, ShortInputIsAnEndOfData) {
  Defs defs;
  const VobDataDef& def = Defs::handle(binaryNumber(defs, N::UINT32));
  uint32_t code = 0;
  // Three bytes are offered to a field of four. Only the start of the message is compared, so text
  // may follow it.
  EXPECT_THAT(errorOf([&] { parse(def, "abc"); }, &code),
              StartsWith("Unexpected end of data. 3 bytes were read, but 4 bytes are expected."));
  EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
}

TEST(BinaryNumbers, ExtraInputAfterTheFieldIsRefused) {
  Defs defs;
  const VobDataDef& def = Defs::handle(binaryNumber(defs, N::UINT8));
  // The field takes the "a" and is complete; it is the "b" left over that makes the parse fail.
  EXPECT_THAT(errorOf([&] { parse(def, "ab"); }), StartsWith("Extra data in message."));
}

}  // namespace
