// Text numbers in records: pads, fixed widths, implicit points and the
// refusals of the converter and of the definition checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include "number_fixture.h"

#include "zemfmt/parser.h"
#include "zemfmt/validator.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;
using N = VobNumberDefScope;

namespace {

// The width is 10 and the text stands right, so pads fill the left: 1,234.50 has 8 characters and
// gets 2, -12.00 has 6 and gets 4. The value itself reads as -12.0; the second decimal comes back
// through the pattern when writing.
TEST(TextNumbers, PaddedFieldsRoundTrip) {
  Defs defs;
  auto& impl = textNumber(defs, N::DECIMAL_EXPLICIT, VobRange(10));
  impl.setTextPattern(u"#,##0.00");
  impl.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u"*")));
  impl.setJustify(VobPrimitiveDefScope::RIGHT);
  const VobDataDef& def = Defs::handle(impl);
  EXPECT_EQ(format(treeWith(def, u"1234.5")), "**1,234.50");
  const ZemDcRef<ZemDcRawField> tree = parse(def, "****-12.00");
  EXPECT_EQ(numberOf(tree), "-12.0");
  EXPECT_EQ(format(tree), "****-12.00");
}

// A pad given as a byte is that byte in the record's code page, also where
// a text of pads alone stands for zero.
TEST(TextNumbers, APadGivenAsByteIsThatByteInTheRecordsCodePage) {
  // The pad is given as hex text. The record with FF is split before 42, because 4 and 2 are hex
  // digits and would otherwise run into the escape.
  const struct {
    const char* page;
    const char16_t* pad;
    const char16_t* value;
    std::string record;
  } cases[] = {
      {"IBM-037", u"F0", u"42", "\xF0\xF0\xF4\xF2"},
      {"IBM-037", u"40", u"42", "\x40\x40\xF4\xF2"},
      {"IBM-037", u"40", u"0", "\x40\x40\x40\x40"},
      {"IBM-037", u"40", u"-7", "\x40\x40\x60\xF7"},
      {"ISO-8859-1", u"FF", u"42",
       "\xFF\xFF"
       "42"},
      {"ISO-8859-1", u"20", u"0", "    "},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const auto& c = cases[row];
    // Many records are not printable, so a failure is named by its row number.
    SCOPED_TRACE(row);
    Defs defs;
    auto& impl = textNumber(defs, N::INTEGER, VobRange(4));
    // The third part of the pattern is for zero: four blanks, as wide as the field. Zero is
    // therefore written without any digit, and the reader must take a field of pads alone as 0.
    impl.setTextPattern(u"#0;-#0;    ");
    // BINARY makes the text 40 mean the one byte with that hex value, not the two characters 4 and
    // 0.
    impl.setPad(VobSyntaxObject(VobSyntaxObjectImpl(c.pad, VobSyntaxObjectScope::BINARY)));
    impl.setJustify(VobPrimitiveDefScope::RIGHT);
    const VobDataDef& def = Defs::handle(impl);
    const ZemEncoding page(c.page);
    std::string written;
    EXPECT_EQ(errorOf([&] { written = format(treeWith(def, c.value), page); }), "");
    EXPECT_EQ(written, c.record);
    std::string read;
    EXPECT_EQ(errorOf([&] { read = numberOf(parse(def, c.record, page)); }), "");
    EXPECT_EQ(VobUniString(read.c_str()).toUString(), c.value);
  }
}

// With the point at 2 the last two digits are decimals: 12345 reads as 123.45, and 1.5 is written
// as 150, filled up to 00150. The text 1.345 has the right width, so it is refused for its point
// alone.
TEST(TextNumbers, ImplicitPointReadsFromTheRight) {
  Defs defs;
  auto& impl = textNumber(defs, N::DECIMAL_IMPLICIT, VobRange(5));
  impl.setPointLocation(2);
  const VobDataDef& def = Defs::handle(impl);
  EXPECT_EQ(numberOf(parse(def, "12345")), "123.45");
  EXPECT_EQ(format(treeWith(def, u"1.5")), "00150");
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { parse(def, "1.345"); }, &code),
              StartsWith("Implicit decimal can not have decimal point."));
  EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
}

// The width may be 1 to 10, so the reader finds the end of the number by the semicolon. When
// writing, 11 digits exceed the upper bound and are refused.
TEST(TextNumbers, OpenWidthsEndAtTheSuffix) {
  Defs defs;
  auto& impl = textNumber(defs, N::INTEGER, VobRange(1, 10));
  impl.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(u";")));
  const VobDataDef& def = Defs::handle(impl);
  EXPECT_EQ(numberOf(parse(def, "-42;")), "-42");
  EXPECT_EQ(format(treeWith(def, u"7")), "7;");
  EXPECT_THAT(errorOf([&] { format(treeWith(def, u"12345678901")); }),
              StartsWith("Number can not be formatted. Width is too small."));
}

// The pattern writes zero as ab, two characters in a field of one. The same definition writes 7
// through its first part and fits, so the check is made on the text of each value.
TEST(TextNumbers, AFixedWidthIsHeldWhenWriting) {
  Defs defs;
  auto& impl = textNumber(defs, N::INTEGER, VobRange(1));
  impl.setTextPattern(u"#;;ab");
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { format(treeWith(Defs::handle(impl), u"0")); }, &code),
              StartsWith("Value does not meet primitive width. Value width: '2'."));
  EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
  EXPECT_EQ(format(treeWith(Defs::handle(impl), u"7")), "7");
}

// In light error mode a refusal throws ZemRawLightError, but the failure still goes to the log
// with its message and position.
TEST(TextNumbers, RefusedTextsThrowTheLightErrorWhileAlternativesAreTried) {
  Defs defs;
  const VobDataDef& def = Defs::handle(textNumber(defs, N::INTEGER, VobRange(5)));
  // The parser takes its input by non-const reference, so the buffer needs a name.
  ZemDataBuffer input = bytes("12x45");
  // The log stream is needed for the position text too: the parser builds no dump without one.
  std::ostringstream log;
  ZemParser parser(input, &log, VobFastHeapRef(), VobFastHeapRef());
  parser.setLightErrorMode(true);
  const ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
  EXPECT_THROW(parser.parse(tree, nullptr), ZemRawLightError);
  // The entry dumps the five characters read.
  EXPECT_NE(log.str().find("Failure: Illegal character in number."), std::string::npos)
      << log.str();
  // This comes from the dump header: the parser stands at 5 after reading 5 characters, so the
  // range goes from 0 to 5.
  EXPECT_NE(log.str().find("length: 5"), std::string::npos) << log.str();
  // A refused text leaves the field without a value.
  EXPECT_FALSE(primitive(tree)->getValue());
}

// Returns the error text of a check by a new validator, or an empty string when the definition is
// accepted.
std::string validated(const VobDataDef& def) {
  return errorOf([&] {
    ZemValidator validator{VobFastHeapRef()};
    validator.validate(def);
  });
}

// The same definition is changed step by step, so each message shows which check comes next: a
// missing point location first, then one over the limit (51), while 50 itself is accepted.
TEST(TextNumbers, DefinitionChecksComeInOrder) {
  Defs defs;
  auto& implicit = textNumber(defs, N::DECIMAL_IMPLICIT, VobRange(1, 60), u":fmt:I");
  EXPECT_THAT(validated(Defs::handle(implicit)),
              StartsWith("Point location is not specified for an implicit decimal."));
  implicit.setPointLocation(51);
  EXPECT_THAT(validated(Defs::handle(implicit)),
              StartsWith("Point location is too big. It should be <= 50."));
  implicit.setPointLocation(50);
  EXPECT_EQ(validated(Defs::handle(implicit)), "");

  auto& explicitDecimal = textNumber(defs, N::DECIMAL_EXPLICIT, VobRange(1, 10), u":fmt:E");
  EXPECT_EQ(validated(Defs::handle(explicitDecimal)), "");
  // The integer part has 0 before #, the wrong way round; a pattern such as #0.# keeps the order.
  explicitDecimal.setTextPattern(u"0#.#");
  EXPECT_THAT(validated(Defs::handle(explicitDecimal)),
              StartsWith("Invalid decimal pattern. '0' should follow '#' in integer part."));

  auto& padded = zoned(defs, 3, 0, 2);
  padded.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ")));
  EXPECT_THAT(validated(Defs::handle(padded)),
              StartsWith("Pad symbol can not be specified for Zoned Decimal."));
  // The limit is 31 digits, so 32 is the first count refused.
  EXPECT_THAT(
      validated(Defs::handle(zoned(defs, 32, 0, 2))),
      StartsWith("Packed or Zoned Decimal is too wide. Width should be not great then 31."));
  EXPECT_THAT(validated(Defs::handle(packed(defs, 0, 0))),
              StartsWith("Wrong number of digits is specified for Packed or Zoned Decimal."));
  // This definition has the binary format but no presentation set, which the fixture's helpers
  // would always supply.
  auto& bare = defs.make<VobNumberDefImpl>(u":fmt:B");
  bare.setFormat(VobPrimitiveDefScope::BINARY);
  EXPECT_THAT(validated(Defs::handle(bare)),
              StartsWith("Binary presentation is not specified for binary number."));
}

}  // namespace
