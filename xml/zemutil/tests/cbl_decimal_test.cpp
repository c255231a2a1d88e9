/*
 * Checks decimal fields in their COBOL byte forms, zoned and packed, against number texts. A
 * picture or a constructor describes a field, validate() checks the description and settles
 * defaults, and the conversions then go from text to bytes and back. A second path, readDigits and
 * writeDigits, handles the bare digits and the sign, and ZemCblDigitReader reads them from a
 * validated field. Most tests are tables of cases with the expected bytes or error code, where 0
 * means success.
 */
#include <gtest/gtest.h>

#include <string>

#include "zemutil/cbl_decimal.h"
#include "zemutil/cbl_digits.h"

namespace {

using D = ZemCblDecimal;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  // Appending one character at a time keeps 0x00 bytes, which would end a C string.
  for (int v : values) out += static_cast<char>(v);
  return out;
}

ZemCblDecimal fromPicture(const char* picture, D::Type type, D::Sign sign, D::Encoding encoding) {
  D decimal;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. After a refused picture the caller still gets a decimal.
  EXPECT_FALSE(decimal.setPattern(picture).isError()) << picture;
  decimal.setType(type);
  decimal.setSign(sign);
  decimal.setEncoding(encoding);
  return decimal;
}

TEST(ZemCblDecimal, Pictures) {
  // The point location counts places right of the decimal point, implied ones included. S9(5)V99
  // has 5 + 2 = 7 digits and point 2. PP999 stores 3 digits but has point 2 + 3 = 5 and scale -2;
  // 999PP has scale 2 and point 0.
  const struct {
    const char* picture;
    int digits, point, scale, code;
  } cases[] = {
      {"S9(5)V99", 7, 2, 0, 0}, {"999PP", 3, 0, 2, 0},
      {"PP999", 3, 5, -2, 0},   {"VPP999", 3, 5, -2, 0},
      {"9P9", 0, 0, 0, 18},     {"PP9P", 0, 0, 0, 20},
      {"V9V9", 0, 0, 0, 19},    {"9(0)", 0, 0, 0, 17},
      {"9S", 0, 0, 0, 22},      {"X(5)", 0, 0, 0, 21},
      {"PPV9", 0, 0, 0, 17},    {"(3)", 0, 0, 0, 17},
      {"9(3", 0, 0, 0, 17},     {"9(99999999999)", 0, 0, 0, 23},
  };
  for (const auto& c : cases) {
    D decimal;
    EXPECT_EQ(decimal.setPattern(c.picture).getCode(), c.code) << c.picture;
    // A refused picture is checked by its code alone, so the zeros in those rows are only
    // placeholders.
    if (c.code != 0) continue;
    EXPECT_EQ(decimal.getDigits(), c.digits) << c.picture;
    EXPECT_EQ(decimal.getPointLocation(), c.point) << c.picture;
    EXPECT_EQ(decimal.getScale(), c.scale) << c.picture;
  }
  D plain;
  EXPECT_EQ(plain.validate().getCode(), 1);
}

// One value on its way through a field: number is converted to bytes, and those bytes must read as
// readBack. The two texts differ where the field rounds or where the reader drops zeros, as with
// "0.0" and "0".
struct ConversionCase {
  const char* name;
  ZemCblDecimal decimal;
  std::string number;
  std::string bytes;
  std::string readBack;
};

TEST(ZemCblDecimal, ConversionsBothWays) {
  // Two places are kept and a half rounds away from zero: -12.345 becomes -12.35, digits 01235.
  // The minus is the D zone of the last byte, giving 0xD5.
  const D zonedTrailing =
      fromPicture("S9(3)V99", D::TYPE_ZONED, D::SIGN_TRAILING, D::ENCODING_EBCDIC);
  const D packed5 = fromPicture("S9(5)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  // Four digits and a sign make five half-bytes, so a 0 fills the first one: -123 is 0, 0123, D,
  // in three bytes, as many as five digits take.
  const D packed4 = fromPicture("S9(4)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  // A separate sign has its own byte, so three digits take four bytes.
  const D leadingSeparate(3, 0, D::SIGN_LEADING_SEPARATE, D::ENCODING_ASCII, false);
  const D trailingSeparate(3, 1, D::SIGN_TRAILING_SEPARATE, D::ENCODING_ASCII, false);
  const D leading = fromPicture("S999", D::TYPE_ZONED, D::SIGN_LEADING, D::ENCODING_EBCDIC);
  // The last argument, true, makes a zero value be written as EBCDIC spaces, which read back as
  // "0".
  const D blank(3, 0, D::SIGN_TRAILING, D::ENCODING_EBCDIC, true);
  // Rounding can lengthen the number: 9.995 becomes 10.00, whose digits 1000 just fill the field.
  const D fourTwo(4, 2, D::SIGN_TRAILING, D::ENCODING_EBCDIC, false);
  // The field counts hundreds. 12345 is 123.45 of them and is stored as 123, which reads as 12300;
  // 49 rounds to 0 and 50 to 1, which reads as 100.
  const D scaledRight = fromPicture("S999PP", D::TYPE_ZONED, D::SIGN_TRAILING, D::ENCODING_EBCDIC);
  // Its unit is 0.00001, so 0.00123 is stored as 123 and the two zeros after the point take no
  // bytes.
  const D scaledLeft = fromPicture("SPP999", D::TYPE_ZONED, D::SIGN_TRAILING, D::ENCODING_EBCDIC);
  const D unsignedAscii(3, 0, D::SIGN_NONE, D::ENCODING_ASCII, false);
  const D unsignedPacked = fromPicture("9(3)V9", D::TYPE_PACKED, D::SIGN_NONE, D::ENCODING_ASCII);
  D madeUnsigned(5, 0, D::ENCODING_EBCDIC, false);
  // The sign half-byte turns from a C or D into F, as the expected 0x0F shows.
  madeUnsigned.makeUnsigned();
  const ConversionCase cases[] = {
      {"rounded", zonedTrailing, "-12.345", bytes({0xF0, 0xF1, 0xF2, 0xF3, 0xD5}), "-12.35"},
      {"packed odd", packed5, "123", bytes({0x00, 0x12, 0x3C}), "123"},
      {"packed even", packed4, "-123", bytes({0x00, 0x12, 0x3D}), "-123"},
      {"leading separate", leadingSeparate, "-7", bytes({0x2D, 0x30, 0x30, 0x37}), "-7"},
      {"trailing separate", trailingSeparate, "-1.5", bytes({0x30, 0x31, 0x35, 0x2D}), "-1.5"},
      {"leading", leading, "-1", bytes({0xD0, 0xF0, 0xF1}), "-1"},
      {"blank zero", blank, "0.0", bytes({0x40, 0x40, 0x40}), "0"},
      {"carry", fourTwo, "9.995", bytes({0xF1, 0xF0, 0xF0, 0xC0}), "10"},
      {"scaled", scaledRight, "12345", bytes({0xF1, 0xF2, 0xC3}), "12300"},
      {"scaled down", scaledRight, "49", bytes({0xF0, 0xF0, 0xC0}), "0"},
      {"scaled up", scaledRight, "50", bytes({0xF0, 0xF0, 0xC1}), "100"},
      {"scaled left", scaledLeft, "0.00123", bytes({0xF1, 0xF2, 0xC3}), "0.00123"},
      {"unsigned", unsignedAscii, "5", bytes({0x30, 0x30, 0x35}), "5"},
      {"negative zero", packed5, "-0", bytes({0x00, 0x00, 0x0C}), "0"},
      {"unsigned packed", unsignedPacked, "12.3", bytes({0x00, 0x12, 0x3F}), "12.3"},
      {"made unsigned", madeUnsigned, "0", bytes({0x00, 0x00, 0x0F}), "0"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_FALSE(c.decimal.convertToCobol(c.number, out).isError()) << c.name;
    EXPECT_EQ(out, c.bytes) << c.name;
    std::string text;
    ASSERT_FALSE(c.decimal.convertFromCobol(out, text).isError()) << c.name;
    EXPECT_EQ(text, c.readBack) << c.name;
    // The field's digits and sign write the same bytes again.
    D valid = c.decimal;
    ASSERT_FALSE(valid.validate().isError()) << c.name;
    char digits[D::MAX_DIGITS];
    bool negative = false;
    // A refusal here ends the case without failing it; the second leg is for fields whose bytes
    // give plain digits.
    if (valid.readDigits(out, digits, negative).isError()) continue;
    // The old text shows that writeDigits replaces its output and does not append to it.
    std::string again = "left over";
    ASSERT_FALSE(valid
                     .writeDigits(std::string_view(digits, static_cast<size_t>(valid.getDigits())),
                                  negative, again)
                     .isError())
        << c.name;
    EXPECT_EQ(again, out) << c.name;
  }
  const D packed = fromPicture("S9(5)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  D valid = packed;
  ASSERT_FALSE(valid.validate().isError());
  std::string out;
  // writeDigits wants exactly as many digits as the field has: four for a field of five are
  // refused, not padded.
  EXPECT_TRUE(valid.writeDigits("1234", false, out).isError());
  EXPECT_TRUE(valid.writeDigits("12a45", false, out).isError());
  // Zero has no negative form here: the sign is written as C although a minus was asked for.
  ASSERT_FALSE(valid.writeDigits("00000", true, out).isError());
  EXPECT_EQ(out, bytes({0x00, 0x00, 0x0C}));
}

TEST(ZemCblDecimal, ConversionFailures) {
  const D three(3, 2, D::SIGN_TRAILING, D::ENCODING_EBCDIC, false);
  const D scaledLeft = fromPicture("SPP999", D::TYPE_ZONED, D::SIGN_TRAILING, D::ENCODING_EBCDIC);
  const D unsignedAscii(3, 0, D::SIGN_NONE, D::ENCODING_ASCII, false);
  const D two(2, 0, D::SIGN_TRAILING, D::ENCODING_EBCDIC, false);
  const D packed = fromPicture("S9(5)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  const D zoned = fromPicture("S999", D::TYPE_ZONED, D::SIGN_TRAILING, D::ENCODING_EBCDIC);
  // One string serves all the failing writes, so the check for "kept" further down proves that
  // none of them touched the output.
  std::string out = "kept";
  // The value fits before rounding but not after it: 9.995 becomes 10.00, four digits for a field
  // of three.
  EXPECT_EQ(three.convertToCobol("9.995", out).getCode(), 13);
  // The largest value is 0.00999. 0.01 is 1000 units of 0.00001, and 0.0099999 is 999.99 units,
  // which round to 1000 as well.
  EXPECT_EQ(scaledLeft.convertToCobol("0.01", out).getCode(), 13);
  EXPECT_EQ(scaledLeft.convertToCobol("0.0099999", out).getCode(), 13);
  EXPECT_EQ(unsignedAscii.convertToCobol("-5", out).getCode(), 12);
  // Leading zeros count against the width: "007" is refused by two digits although its value is 7.
  EXPECT_EQ(two.convertToCobol("007", out).getCode(), 13);
  for (const char* malformed : {"", "-", ".", "1.2.3", "1e5", "+1", " 1"})
    EXPECT_EQ(two.convertToCobol(malformed, out).getCode(), ZEMEC_NUMBER_TEXT_INVALID) << malformed;
  EXPECT_EQ(out, "kept");
  // Zero digits make the description itself invalid; the conversion reports that code, 5, before
  // it writes anything.
  D invalid(D::TYPE_ZONED, D::SIGN_TRAILING, 0, 0, 0, false);
  EXPECT_EQ(invalid.convertToCobol("1", out).getCode(), 5);
  std::string text;
  // Five packed digits need three bytes, so two fail on width. The next two rows have the right
  // width but a 9 where the sign belongs, then an A where a digit belongs.
  EXPECT_EQ(packed.convertFromCobol(bytes({0x00, 0x12}), text).getCode(), 15);
  EXPECT_EQ(packed.convertFromCobol(bytes({0x00, 0x12, 0x39}), text).getCode(), 16);
  EXPECT_EQ(packed.convertFromCobol(bytes({0x00, 0x1A, 0x3C}), text).getCode(), 14);
  // The F zone in the sign's place is the host's plus; E is no sign.
  EXPECT_EQ(zoned.convertFromCobol(bytes({0xF1, 0xF2, 0xF3}), text).getCode(), 0);
  EXPECT_EQ(text, "123");
  EXPECT_EQ(zoned.convertFromCobol(bytes({0xF1, 0xF2, 0xE3}), text).getCode(), 16);
  // The last byte is a good sign and digit; the middle one has a 2 in its low half but the wrong
  // zone, which is enough for a refusal.
  EXPECT_EQ(zoned.convertFromCobol(bytes({0xF1, 0x42, 0xC3}), text).getCode(), 14);
}

// What a field's bytes read as, and what their value is written with: the
// same bytes, a sign of the same meaning in its written form, 0 in the
// filler half-byte, or a refusal where an unsigned field read a minus.
TEST(ZemCblDecimal, BytesReadAndWrittenAgain) {
  const D unsignedPacked = fromPicture("9(5)", D::TYPE_PACKED, D::SIGN_NONE, D::ENCODING_EBCDIC);
  const D signedEven = fromPicture("S9(4)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  const D unsignedEven = fromPicture("9(4)", D::TYPE_PACKED, D::SIGN_NONE, D::ENCODING_ASCII);
  const D unsignedZoned(3, 0, D::SIGN_NONE, D::ENCODING_EBCDIC, false);
  // On reading, half-bytes C and F count as plus, B and D as minus; writing uses C or D in signed
  // fields and F in unsigned ones. The two kinds of unsigned field differ on a minus: packed reads
  // it and fails only when the text is written, with code 12, while zoned refuses the byte itself
  // with 16. Even "-0" keeps its minus in the text, so it cannot be written back.
  const struct {
    const char* name;
    D decimal;
    std::string bytes;
    int code;          // of reading
    const char* text;  // read
    int backCode;      // of writing the text
    std::string back;  // written from the text
  } cases[] = {
      {"unsigned F", unsignedPacked, bytes({0x12, 0x34, 0x5F}), 0, "12345", 0,
       bytes({0x12, 0x34, 0x5F})},
      {"unsigned C", unsignedPacked, bytes({0x12, 0x34, 0x5C}), 0, "12345", 0,
       bytes({0x12, 0x34, 0x5F})},
      {"unsigned D", unsignedPacked, bytes({0x12, 0x34, 0x5D}), 0, "-12345", 12, ""},
      {"unsigned B", unsignedPacked, bytes({0x00, 0x00, 0x0B}), 0, "-0", 12, ""},
      {"signed F", signedEven, bytes({0x01, 0x23, 0x4F}), 0, "1234", 0, bytes({0x01, 0x23, 0x4C})},
      {"signed B", signedEven, bytes({0x01, 0x23, 0x4B}), 0, "-1234", 0, bytes({0x01, 0x23, 0x4D})},
      {"even filler 0", signedEven, bytes({0x09, 0x99, 0x9D}), 0, "-9999", 0,
       bytes({0x09, 0x99, 0x9D})},
      {"even filler 1", signedEven, bytes({0x11, 0x23, 0x4C}), 0, "1234", 0,
       bytes({0x01, 0x23, 0x4C})},
      {"even filler 9", unsignedEven, bytes({0x90, 0x00, 0x0F}), 0, "0", 0,
       bytes({0x00, 0x00, 0x0F})},
      {"even filler A", signedEven, bytes({0xA0, 0x00, 0x0C}), 0, "0", 0,
       bytes({0x00, 0x00, 0x0C})},
      {"zoned C", unsignedZoned, bytes({0xF1, 0xF2, 0xC3}), 0, "123", 0, bytes({0xF1, 0xF2, 0xF3})},
      {"zoned D", unsignedZoned, bytes({0xF1, 0xF2, 0xD3}), 16, "", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text;
    ASSERT_EQ(c.decimal.convertFromCobol(c.bytes, text).getCode(), c.code) << c.name;
    D valid = c.decimal;
    ASSERT_FALSE(valid.validate().isError()) << c.name;
    char digits[D::MAX_DIGITS];
    bool negative = false;
    // The reader returns a plain int, and it must agree with the code object of convertFromCobol
    // for the same bytes.
    EXPECT_EQ(ZemCblDigitReader(valid).read(c.bytes, digits, negative), c.code) << c.name;
    // Where reading fails, the row's text and back columns are not looked at.
    if (c.code != 0) continue;
    EXPECT_EQ(text, c.text) << c.name;
    std::string back = "kept";
    EXPECT_EQ(c.decimal.convertToCobol(text, back).getCode(), c.backCode) << c.name;
    EXPECT_EQ(back, c.backCode == 0 ? c.back : "kept") << c.name;
  }
}

// A minus is refused by an unsigned field before any rounding, also where
// the value would round to zero; a signed field writes that zero positive.
TEST(ZemCblDecimal, NegativeValuesBeforeRounding) {
  const D places = fromPicture("9(3)V99", D::TYPE_PACKED, D::SIGN_NONE, D::ENCODING_EBCDIC);
  const D integer = fromPicture("9(3)", D::TYPE_PACKED, D::SIGN_NONE, D::ENCODING_EBCDIC);
  const D zoned = fromPicture("9V9", D::TYPE_ZONED, D::SIGN_NONE, D::ENCODING_ASCII);
  const D scaled = fromPicture("99PP", D::TYPE_ZONED, D::SIGN_NONE, D::ENCODING_ASCII);
  const D signedPlaces =
      fromPicture("S9(3)V99", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  const D signedInteger = fromPicture("S9(3)", D::TYPE_PACKED, D::SIGN_PACKED, D::ENCODING_EBCDIC);
  // The sign is checked before the size too: -1000 would not fit in three digits, but the code is
  // 12 and not 13. In the signed fields -0.005 rounds away from zero to -0.01, digits 00001 with
  // sign D, while -0.001 becomes 0 with sign C.
  const struct {
    D decimal;
    const char* number;
    int code;
    std::string bytes;
  } cases[] = {
      {places, "-0.001", 12, ""},
      {places, "-0", 12, ""},
      {places, "-1.5", 12, ""},
      {integer, "-0.4", 12, ""},
      {integer, "-1000", 12, ""},
      {zoned, "-0.04", 12, ""},
      {scaled, "-49", 12, ""},
      {signedPlaces, "-0.001", 0, bytes({0x00, 0x00, 0x0C})},
      {signedPlaces, "-0.005", 0, bytes({0x00, 0x00, 0x1D})},
      {signedInteger, "-0.4", 0, bytes({0x00, 0x0C})},
      {signedInteger, "-0.5", 0, bytes({0x00, 0x1D})},
  };
  for (const auto& c : cases) {
    std::string out = "kept";
    EXPECT_EQ(c.decimal.convertToCobol(c.number, out).getCode(), c.code) << c.number;
    EXPECT_EQ(out, c.code == 0 ? c.bytes : "kept") << c.number;
  }
  // The field's own digits: a negative zero is a zero, another negative
  // number no value of the field.
  D valid = integer;
  ASSERT_FALSE(valid.validate().isError());
  std::string out;
  ASSERT_FALSE(valid.writeDigits("000", true, out).isError());
  EXPECT_EQ(out, bytes({0x00, 0x0F}));
  EXPECT_EQ(valid.writeDigits("001", true, out).getCode(), ZEMEC_CBL_NEGATIVE_UNSIGNED);
}

TEST(ZemCblDecimal, Validation) {
  // The constructor takes type, sign, digits, point and scale. Rows with two errors show the order
  // of the checks: 30 digits with point 0 and scale -2 give 23, the same point and scale with 3
  // digits give 7. A scale of -2 on 3 digits needs point 5, as in PP999, so 4 fails with 9; a
  // positive scale allows no point, and without a scale the point may not exceed the digits.
  const struct {
    D decimal;
    int code;
  } cases[] = {
      {D(D::TYPE_NONE, D::SIGN_PACKED, 3, 0, 0, false), 1},
      {D(static_cast<D::Type>(7), D::SIGN_PACKED, 3, 0, 0, false), 2},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 30, 0, -2, false), 23},
      {D(D::TYPE_PACKED, D::SIGN_LEADING, 3, 0, 0, false), 3},
      {D(D::TYPE_ZONED, D::SIGN_PACKED, 3, 0, 0, false), 3},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 0, 0, 0, false), 5},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 3, -1, 0, false), 6},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 3, 0, -2, false), 7},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 3, 1, 2, false), 8},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 3, 4, -2, false), 9},
      {D(D::TYPE_PACKED, D::SIGN_PACKED, 3, 4, 0, false), 10},
      {D(D::TYPE_PACKED, D::SIGN_DEFAULT, 3, 0, 0, false), 0},
  };
  for (const auto& c : cases) {
    D decimal = c.decimal;
    EXPECT_EQ(decimal.validate().getCode(), c.code) << decimal.getDigits();
  }
  D encoding(D::TYPE_ZONED, D::SIGN_TRAILING, 3, 0, 0, false);
  // This constructor takes no encoding, so the bad value has to be set afterwards.
  encoding.setEncoding(static_cast<D::Encoding>(5));
  EXPECT_EQ(encoding.validate().getCode(), 4);
  D defaulted(D::TYPE_ZONED, D::SIGN_DEFAULT, 3, 0, 0, false);
  EXPECT_FALSE(defaulted.validate().isError());
  // Validation writes the resolved sign back into the object, which is why it needs one that can
  // be changed.
  EXPECT_EQ(defaulted.getSign(), D::SIGN_TRAILING);
}

// Long fields, whose digits of one zone are read eight at a time, and
// others: every digit reads back, and a byte that is no digit of its zone
// in any place is refused (in the sign's place, as a wrong sign or digit).
TEST(ZemCblDigitReader, ReadsEveryDigitAndRefusesABadByteInAnyPlace) {
  // The lengths lie around multiples of eight: 8 and 16 leave no rest, 11 leaves 3 and 18 leaves
  // 2, so both the groups and the single digits after them are read.
  const struct {
    const char* name;
    D decimal;
    const char* number;
  } cases[] = {
      {"unsigned ASCII", D(18, 0, D::SIGN_NONE, D::ENCODING_ASCII, false), "123456789012345678"},
      {"unsigned ASCII of 8", D(8, 2, D::SIGN_NONE, D::ENCODING_ASCII, false), "123456.78"},
      {"unsigned ASCII of 11", D(11, 0, D::SIGN_NONE, D::ENCODING_ASCII, false), "98765432109"},
      {"separate ASCII", D(9, 0, D::SIGN_TRAILING_SEPARATE, D::ENCODING_ASCII, false),
       "-987654321"},
      {"leading separate EBCDIC", D(16, 0, D::SIGN_LEADING_SEPARATE, D::ENCODING_EBCDIC, false),
       "1234567890123456"},
      {"unsigned EBCDIC", D(12, 0, D::SIGN_NONE, D::ENCODING_EBCDIC, false), "120000000009"},
      {"embedded ASCII", D(10, 0, D::SIGN_TRAILING, D::ENCODING_ASCII, false), "-1234567890"},
      {"packed", D(17, 0, D::ENCODING_EBCDIC, false), "-12345678901234567"},
      {"packed even", D(16, 3, D::ENCODING_ASCII, false), "1234567890123.456"},
  };
  for (const auto& c : cases) {
    D valid = c.decimal;
    ASSERT_FALSE(valid.validate().isError()) << c.name;
    std::string field;
    ASSERT_FALSE(valid.convertToCobol(c.number, field).isError()) << c.name;
    // The reader is built from the validated copy, with its sign already settled.
    const ZemCblDigitReader reader(valid);
    char digits[D::MAX_DIGITS];
    bool negative = false;
    ASSERT_EQ(reader.read(field, digits, negative), 0) << c.name;
    EXPECT_EQ(negative, c.number[0] == '-') << c.name;
    std::string expected;
    // Keeps just the digits of the text, dropping minus and point: "123456.78" becomes "12345678".
    for (const char* at = c.number; *at; ++at)
      if (*at >= '0' && *at <= '9') expected += *at;
    EXPECT_EQ(std::string(digits, static_cast<size_t>(valid.getDigits())), expected) << c.name;
    const bool packed = valid.getType() == D::TYPE_PACKED;
    for (size_t place = 0; place < field.size(); ++place) {
      // A zoned field's sign byte (an unsigned one's last) is checked first.
      const bool sign = !packed && place == (valid.isSignLeading() ? 0 : field.size() - 1);
      // A half that is no digit; in a packed field's last byte, the high one.
      for (const int bad : {0x0A, 0x4E}) {
        std::string broken = field;
        const auto byte = static_cast<unsigned char>(field[place]);
        // The low half of the last packed byte is the sign and stays, so 0x7D becomes 0xAD or
        // 0xED. Elsewhere the low half is broken, which also keeps clear of the filler of an even
        // field, since reading ignores that.
        if (packed && place + 1 == field.size())
          broken[place] = static_cast<char>((bad & 0x0F) << 4 | (byte & 0x0F));
        else if (packed || bad == 0x0A)
          broken[place] = static_cast<char>((byte & 0xF0) | 0x0A);
        else
          broken[place] = static_cast<char>(0x4E ^ (sign ? 0x00 : 0x0F));
        // 0x4E is the plus sign in EBCDIC, so a separate sign may already hold it and the field
        // would not be broken at all.
        if (broken == field) continue;
        const int code = reader.read(broken, digits, negative);
        if (sign)
          EXPECT_NE(code, 0) << c.name << " place " << place;
        else
          EXPECT_EQ(code, ZEMEC_CBL_WRONG_DIGIT)
              << c.name << " place " << place << " byte " << static_cast<int>(broken[place] & 0xFF);
        EXPECT_EQ(D(valid).readDigits(broken, digits, negative).getCode(), code) << c.name;
      }
    }
    // One byte too few is reported as a wrong width, before any digit is judged.
    EXPECT_EQ(reader.read(field.substr(1), digits, negative), ZEMEC_CBL_WRONG_WIDTH) << c.name;
  }
  char digits[D::MAX_DIGITS];
  bool negative = false;
  // A reader made without a decimal refuses everything with an error code, so it can be called
  // before it is set up.
  EXPECT_EQ(ZemCblDigitReader().read("1", digits, negative), ZEMEC_CBL_DIGITS_WRONG);
}

}  // namespace
