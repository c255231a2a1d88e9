// Packed and zoned decimals: layouts, signs, rounding and refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "number_fixture.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;

namespace {

constexpr const char* kWrongSign = "Packed or Zoned Decimal contains wrong sign.";
constexpr const char* kWrongDigit = "Packed or Zoned Decimal contains wrong digit.";
constexpr const char* kTooBig = "Number is too big to be converted to packed/zoned.";

// The bytes are a std::string with its own size, because packed records may begin with or contain
// zero bytes.
struct ReadCase {
  std::string bytes;
  const char* value;  // null: the error
  const char* error;
};

// Reads every record with the same definition and encoding. A refusal must carry the parse error
// code as well as the message, and only the start of the message is compared.
void expectReads(const VobDataDef& def, const ZemEncoding& encoding,
                 std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    ZemDcRef<ZemDcRawField> tree;
    uint32_t code = 0;
    const std::string error = errorOf([&] { tree = parse(def, c.bytes, encoding); }, &code);
    if (c.value) {
      EXPECT_EQ(error, "") << c.value;
      EXPECT_EQ(numberOf(tree), c.value);
    } else {
      EXPECT_THAT(error, StartsWith(c.error)) << c.error;
      EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
    }
  }
}

// Puts the value into a new tree and formats it; errors pass through to the caller, which wraps
// the call in errorOf where it expects one.
std::string written(const VobDataDef& def, const char16_t* value, const ZemEncoding& encoding) {
  return format(treeWith(def, value), encoding);
}

// With 4 digits the first half-byte is filler, so 00 12 3C is 0123 with sign C. As signs A, C and
// F read as plus and B and D as minus; 9 is a digit and no sign, and A among the digits is no
// digit.
TEST(PackedDecimal, ReadsDigitsAndAnySignHalfByte) {
  Defs defs;
  expectReads(Defs::handle(packed(defs, 4, 2)), ZemEncoding(),
              {{std::string("\x00\x12\x3C", 3), "1.23", nullptr},
               {std::string("\x00\x12\x3F", 3), "1.23", nullptr},
               {std::string("\x00\x12\x3A", 3), "1.23", nullptr},
               {std::string("\x00\x12\x3B", 3), "-1.23", nullptr},
               {std::string("\x00\x12\x39", 3), nullptr, kWrongSign},
               {std::string("\x00\x1A\x3C", 3), nullptr, kWrongDigit}});
  // An odd digit count fills the bytes without filler: 01 23 4D is 01234 with sign D, so -12.34.
  Defs five;
  expectReads(Defs::handle(packed(five, 5, 2)), ZemEncoding(),
              {{std::string("\x01\x23\x4D", 3), "-12.34", nullptr}});
}

// The value is rounded to the two decimals before the sign is chosen: 1.235 becomes 1.24, and
// -0.001 becomes zero and is written with C, not D. The value 100 needs the five digits 10000, one
// more than the field has.
TEST(PackedDecimal, WritesRoundedHalfUpWithSignCOrD) {
  Defs defs;
  const VobDataDef& def = Defs::handle(packed(defs, 4, 2));
  EXPECT_EQ(written(def, u"1.235", ZemEncoding()), std::string("\x00\x12\x4C", 3));
  EXPECT_EQ(written(def, u"-1.23", ZemEncoding()), std::string("\x00\x12\x3D", 3));
  EXPECT_EQ(written(def, u"-0.001", ZemEncoding()), std::string("\x00\x00\x0C", 3));
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { written(def, u"100", ZemEncoding()); }, &code), StartsWith(kTooBig));
  EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
}

// A packed number whose sign position is "none" (a PICTURE without S)
// writes the half-byte F; it reads any sign, B and D as negative, and does
// not look at the filler half-byte of an even digit count. A negative
// value has no place in it: a decimal one is refused before rounding,
// while an integer field's value is an integer already (-0.4 is 0).
TEST(PackedDecimal, WithoutSignWritesF) {
  Defs defs;
  auto& impl = packed(defs, 4, 1);
  impl.setSignPosition(0);
  // The sign half-byte is there even without a sign position: 4 digits and the sign are 5
  // half-bytes, rounded up to 3 bytes.
  EXPECT_EQ(impl.width().value().lbound(), 3);
  const VobDataDef& def = Defs::handle(impl);
  Defs integerDefs;
  auto& integerImpl = packed(integerDefs, 3, 0);
  integerImpl.setSignPosition(0);
  const VobDataDef& integer = Defs::handle(integerImpl);
  // The rows hold references to the two definitions, so both Defs must live as long as the table.
  const struct {
    const VobDataDef& def;
    const char16_t* value;
    std::string bytes;  // empty: refused
  } writes[] = {
      {def, u"123.4", std::string("\x01\x23\x4F", 3)},
      {def, u"0", std::string("\x00\x00\x0F", 3)},
      {def, u"-1", ""},
      {def, u"-0.04", ""},
      {integer, u"-0.4", std::string("\x00\x0F", 2)},
      {integer, u"-1", ""},
  };
  for (const auto& c : writes) {
    // This stays empty when formatting throws, so one comparison with the row serves written and
    // refused values alike.
    std::string bytes;
    uint32_t code = 0;
    const std::string error =
        errorOf([&] { bytes = written(c.def, c.value, ZemEncoding()); }, &code);
    EXPECT_EQ(bytes, c.bytes);
    if (c.bytes.empty()) {
      EXPECT_THAT(error, StartsWith("Negative number can not be converted to unsigned"));
      EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
    } else {
      EXPECT_EQ(error, "");
    }
  }
  // In the last record the filler half-byte is 1, yet the value is still 123.4 and not 1123.4.
  expectReads(def, ZemEncoding(),
              {{std::string("\x01\x23\x4F", 3), "123.4", nullptr},
               {std::string("\x01\x23\x4C", 3), "123.4", nullptr},
               {std::string("\x01\x23\x4D", 3), "-123.4", nullptr},
               {std::string("\x11\x23\x4F", 3), "123.4", nullptr}});
}

// Five digits and the sign are 6 half-bytes, so exactly 3 bytes. A record of 2 bytes is refused
// for its size, although its own digits and sign are well formed.
TEST(PackedDecimal, TakesItsWidthAsLength) {
  Defs defs;
  auto& impl = packed(defs, 5, 0);
  EXPECT_EQ(impl.width().value().lbound(), 3);
  const VobDataDef& def = Defs::handle(impl);
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { parse(def, std::string("\x12\x3C", 2)); }, &code),
              StartsWith("Field width (0) is smaller than specified by the definition (3)."));
}

// The fields digits, point and sign go to zoned() in that order. The encoding is a pointer to one
// of the constants of the fixture, so a row can be copied freely.
struct WriteCase {
  int32_t digits;
  int32_t point;
  int32_t sign;
  const char16_t* value;
  const ZemEncoding* encoding;
  std::string bytes;  // empty: the error
  const char* error;
};

// A folded sign replaces the zone of its digit. For -123 the last 3 becomes D3 in EBCDIC and 73 in
// ASCII, and plus gives C3 in EBCDIC. A separate sign adds a byte: 45 in three digits is +045 with
// position 3. With two digits and the point at 2, 0.5 is written as the digits 50.
TEST(ZonedDecimal, WritesZonesAndSignsOfTheEncoding) {
  const WriteCase cases[] = {
      {3, 0, 2, u"-123", &kEbcdic, "\xF1\xF2\xD3", nullptr},
      {3, 0, 2, u"-123", &kAscii, "\x31\x32\x73", nullptr},
      {3, 0, 2, u"123", &kEbcdic, "\xF1\xF2\xC3", nullptr},
      {3, 0, 1, u"-123", &kEbcdic, "\xD1\xF2\xF3", nullptr},
      {3, 0, 3, u"45", &kAscii, "\x2B\x30\x34\x35", nullptr},
      {3, 0, 4, u"-45", &kEbcdic, "\xF0\xF4\xF5\x60", nullptr},
      {2, 2, 0, u"0.5", &kEbcdic, "\xF5\xF0", nullptr},
      {3, 0, 0, u"-1", &kAscii, "",
       "Negative number can not be converted to unsigned Packed or "
       "Zoned Decimal."},
      {3, 0, 2, u"1000", &kEbcdic, "", kTooBig},
  };
  for (const WriteCase& c : cases) {
    Defs defs;
    const VobDataDef& def = Defs::handle(zoned(defs, c.digits, c.point, c.sign));
    if (c.error)
      EXPECT_THAT(errorOf([&] { written(def, c.value, *c.encoding); }), StartsWith(c.error));
    else
      EXPECT_EQ(written(def, c.value, *c.encoding), c.bytes);
  }
}

// In the last byte the zone is the sign: C2 is +2 and D2 is -2, while zone E is no sign. FA has A
// as its digit half-byte, which is refused as a digit.
TEST(ZonedDecimal, ReadsFoldedSignsOnlyWhereTheyMayStand) {
  Defs defs;
  expectReads(Defs::handle(zoned(defs, 2, 0, 2)), kEbcdic,
              {{"\xF1\xC2", "12", nullptr},
               {"\xF1\xD2", "-12", nullptr},
               // The F zone is the host's plus of an unsigned value.
               {"\xF1\xF2", "12", nullptr},
               {"\xF1\xE2", nullptr, kWrongSign},
               {"\xFA\xC2", nullptr, kWrongDigit}});
  // With the sign in front it is the first byte that carries it, so D1 F2 F3 is -123.
  Defs leading;
  expectReads(Defs::handle(zoned(leading, 3, 0, 1)), kEbcdic,
              {{"\xF1\xF2\xF3", "123", nullptr}, {"\xD1\xF2\xF3", "-123", nullptr}});
  // Three digits with a separate sign take 4 bytes. The point at 1 makes -123 into -12.3, and the
  // asterisk stands where only a sign may.
  Defs separate;
  expectReads(Defs::handle(zoned(separate, 3, 1, 3)), kAscii,
              {{"-123", "-12.3", nullptr}, {"*123", nullptr, kWrongSign}});
}

// With the flag set, zero is written as blanks of the record's code page, 40 in EBCDIC and a space
// in ASCII, over the full three bytes, and blanks read back as 0.
TEST(ZonedDecimal, BlankWhenZeroWritesAndReadsBlanks) {
  Defs defs;
  auto& impl = zoned(defs, 3, 0, 2);
  impl.setBlankWhenZero(true);
  const VobDataDef& def = Defs::handle(impl);
  EXPECT_EQ(written(def, u"0", kEbcdic), "\x40\x40\x40");
  EXPECT_EQ(written(def, u"0", kAscii), "   ");
  expectReads(def, kAscii, {{"   ", "0", nullptr}});
  // Without the flag the same blanks are not zero but a refusal, and it is the sign that is
  // reported.
  Defs plain;
  expectReads(Defs::handle(zoned(plain, 3, 0, 2)), kAscii, {{"   ", nullptr, kWrongSign}});
}

}  // namespace
