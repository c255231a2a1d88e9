// Length prefixes end to end: a number field in front of the value tells
// its length, counting the tag and itself as the options say.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "number_fixture.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;
using P = VobPrimitiveDefScope;

namespace {

// A string field with a length prefix held in the given number field.
VobStringDefImpl& lengthPrefixed(Defs& defs, VobNumberDefImpl& length, P::PrefixType type,
                                 int32_t options, VobRange width = VobRange(0, 20)) {
  // The width given here bounds the value alone, without tag or length digits; the default allows
  // 0 to 20 characters.
  auto& def = defs.string(width);
  def.setPrefixType(type);
  // The length is a reference to another definition, not a literal count, so the prefix is read
  // and written by that field's own presentation and width.
  def.setLength(VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&length))));
  def.setLengthOptions(options);
  // A plain LENGTH prefix has no tag. The other types get the two characters AB, which count as 2
  // wherever the options include the tag.
  if (type != P::LENGTH) def.setTag(VobSyntaxObject(VobSyntaxObjectImpl(u"AB")));
  return def;
}

// The width is fixed at 4, so a length of 11 stands in the record as 0011, and a length that
// counts itself is 4 larger.
VobNumberDefImpl& fourDigits(Defs& defs) {
  return textNumber(defs, VobNumberDefScope::INTEGER, VobRange(4), u":fmt:L");
}

// LENGTHOPT_INCPFX counts tag and length field together: 2 for AB, 4 for the digits and 5 for
// HELLO make 11.
TEST(LengthPrefix, TagAndLengthCountingBothRoundTrip) {
  Defs defs;
  const VobDataDef& def =
      Defs::handle(lengthPrefixed(defs, fourDigits(defs), P::TAG_LENGTH, P::LENGTHOPT_INCPFX));
  EXPECT_EQ(format(treeWith(def, u"HELLO")), "AB0011HELLO");
  EXPECT_EQ(stringOf(parse(def, "AB0011HELLO")), u"HELLO");
}

// One row reads a record under one prefix type and one set of options. Either value or error is
// set, and value decides which is checked.
struct LengthCase {
  P::PrefixType type;
  int32_t options;
  const char* record;
  const char16_t* value;  // null: the error
  const char* error;
};

// The accepted rows take the counted prefix off the number: 9 - 4 = 5 when it counts itself, 7 - 2
// = 5 when it counts the tag. The refused rows fall below the prefix (2 < 4, 5 < 2 + 4), go past
// the width (21 > 20), ask for more than the record holds (7 of 5 characters) or are no number.
TEST(LengthPrefix, TheNumberReadSetsTheValuesLength) {
  const LengthCase cases[] = {
      {P::LENGTH, P::LENGTHOPT_NONE, "0005HELLO", u"HELLO", nullptr},
      {P::LENGTH, P::LENGTHOPT_NONE, "0000", u"", nullptr},
      {P::LENGTH, P::LENGTHOPT_INCSELF, "0009HELLO", u"HELLO", nullptr},
      {P::LENGTH_TAG, P::LENGTHOPT_INCTAG, "0007ABHELLO", u"HELLO", nullptr},
      {P::LENGTH, P::LENGTHOPT_INCSELF, "0002HELLO", nullptr,
       "Length value is less than the length of the prefix. Length: '2'."},
      {P::TAG_LENGTH, P::LENGTHOPT_INCPFX, "AB0005HELLO", nullptr,
       "Length value is less than the length of the prefix. Length: '5'."},
      {P::LENGTH, P::LENGTHOPT_NONE, "0021HELLO", nullptr,
       "Length value is not within the primitive's width. Length: '21'."},
      {P::LENGTH, P::LENGTHOPT_NONE, "0007HELLO", nullptr,
       "Field width (0) is smaller than specified by the definition (7)."},
      {P::LENGTH, P::LENGTHOPT_NONE, "00x5HELLO", nullptr, "Illegal character in number."},
  };
  for (const LengthCase& c : cases) {
    // Each row builds its definitions anew, so no prefix type, tag or option is left over from the
    // row before.
    Defs defs;
    const VobDataDef& def = Defs::handle(lengthPrefixed(defs, fourDigits(defs), c.type, c.options));
    ZemDcRef<ZemDcRawField> tree;
    uint32_t code = 0;
    const std::string error = errorOf([&] { tree = parse(def, c.record); }, &code);
    if (c.value) {
      EXPECT_EQ(error, "") << c.record;
      EXPECT_EQ(stringOf(tree), c.value) << c.record;
      // Writing the tree just read must give the same record again, prefix included.
      EXPECT_EQ(format(tree), c.record);
    } else {
      EXPECT_THAT(error, StartsWith(c.error)) << c.record;
      EXPECT_EQ(code, ZEMRC_PARSE_ERROR) << c.record;
    }
  }
}

// The two-byte length counts itself, so HELLO gives 2 + 5 = 7. The strings are built with an
// explicit size because the length has a zero byte, which would end a plain literal.
TEST(LengthPrefix, BinaryLengthsFollowTheRecordsByteOrder) {
  Defs defs;
  auto& length = binaryNumber(defs, VobNumberDefScope::UINT16, u":fmt:L");
  const VobDataDef& def =
      Defs::handle(lengthPrefixed(defs, length, P::LENGTH, P::LENGTHOPT_INCSELF));
  EXPECT_EQ(format(treeWith(def, u"HELLO"), kBigEndian), std::string("\x00\x07HELLO", 7));
  EXPECT_EQ(stringOf(parse(def, std::string("\x07\x00HELLO", 7), kLittleEndian)), u"HELLO");
}

// The range up to 1000 lets the 200 characters pass the width of the value, so the refusal comes
// from the length field: INT8 ends at 127.
TEST(LengthPrefix, ALengthTheFieldCannotHoldIsAFormatError) {
  Defs defs;
  auto& length = binaryNumber(defs, VobNumberDefScope::INT8, u":fmt:L");
  const VobDataDef& def =
      Defs::handle(lengthPrefixed(defs, length, P::LENGTH, P::LENGTHOPT_NONE, VobRange(0, 1000)));
  const std::u16string value(200, u'x');
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { format(treeWith(def, value)); }, &code),
              StartsWith("Length value is wrong. Length: '200'.Number 200 does not fit INT8."));
  EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
}

}  // namespace
