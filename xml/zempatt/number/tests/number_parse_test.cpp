// Reading number texts through patterns, and values into record fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "number_def_fixture.h"
#include "zemdata/number_values.h"
#include "zemfmt/raw_primitive.h"

using namespace zempatt_test;

namespace {

// `number` is the canonical text, with '-' and '.' whatever the pattern shows, or "error: " and
// the message.
struct ReadCase {
  N::TextPresentation kind;
  const char16_t* pattern;
  const char16_t* text;
  const char* number;
};

TEST(NumberParse, TextsReadThroughTheMatchingPart) {
  // An implicit decimal with two places needs at least two digits: "45" reads as 0.45, but a
  // single "1" is refused.
  const char* const notMatching =
      "error: Number '1' does not correspond to the specified "
      "pattern: '#'.";
  // The pattern's minimum digits bind the reader: "1.5" fails "#,##0.00", which demands two
  // decimals, while ".5" passes "#.##", which demands no integer digit. Prefixes must be present,
  // and "$" alone has no digits. A minus is read even if the pattern has no negative part, as
  // "-42" shows.
  const ReadCase cases[] = {
      {N::DECIMAL_EXPLICIT, u"0.00;(0.00)", u"(5.00)", "-5.00"},
      {N::DECIMAL_EXPLICIT, u"0.00;(0.00)", u"5.00", "5.00"},
      {N::DECIMAL_EXPLICIT, u"#,##0.00", u"1,234,567.89", "1234567.89"},
      {N::DECIMAL_EXPLICIT, u"#,##0.00", u"1.5",
       "error: Number '1.5' does not correspond to the "
       "specified pattern: '#,##0.00'."},
      {N::DECIMAL_EXPLICIT, u"#.##", u"1.2.3", "error: Number has more than one decimal point."},
      {N::DECIMAL_EXPLICIT, u"#.##", u".5", "0.5"},
      {N::DECIMAL_EXPLICIT, u"#.##", u"", "error: Invalid number(empty). "},
      {N::INTEGER, u"#", u"-42", "-42"},
      {N::INTEGER, u"#", u"4.2", "error: Integer number can not have decimal point."},
      {N::INTEGER, u"#", u"4x", "error: Illegal character in number."},
      {N::INTEGER, u"$#", u"42",
       "error: Number '42' does not correspond to the specified "
       "pattern: '$#'."},
      {N::INTEGER, u"$#", u"$",
       "error: Number '$' does not correspond to the specified "
       "pattern: '$#'."},
      {N::DECIMAL_IMPLICIT, u"#", u"12345", "123.45"},
      {N::DECIMAL_IMPLICIT, u"#", u"45", "0.45"},
      {N::DECIMAL_IMPLICIT, u"#", u"1.5", "error: Implicit decimal can not have decimal point."},
  };
  for (const ReadCase& c : cases) {
    NumberDefs defs;
    auto& def = defs.make(c.kind, c.pattern);
    EXPECT_EQ(read(NumberDefs::handle(def), c.text), c.number) << narrow(c.text);
  }
  NumberDefs defs;
  auto& implicit = defs.make(N::DECIMAL_IMPLICIT, u"#");
  EXPECT_EQ(read(NumberDefs::handle(implicit), u"1"), std::string(notMatching));
}

TEST(NumberParse, GroupSeparatorsAreSkippedOnlyWhereThePatternGroups) {
  NumberDefs defs;
  auto& def = defs.make(N::DECIMAL_EXPLICIT, u"#,##0.00");
  // With the symbols swapped, '.' is skipped as a separator and ',' becomes the point of the
  // canonical text.
  def.setGroupSeparator(u'.');
  def.setDecimalPoint(u',');
  EXPECT_EQ(read(NumberDefs::handle(def), u"1.234.567,89"), "1234567.89");
  NumberDefs plain;
  // The pattern "#" has no grouping, so the comma counts as a stray character.
  EXPECT_EQ(read(NumberDefs::handle(plain.make(N::INTEGER, u"#")), u"1,234"),
            "error: Illegal character in number.");
}

// A record field of the definition.
ZemDcRef<ZemDcRawPrimitive> fieldOf(const VobNumberDef& def) {
  // The field is made from the same definition as the test's converter, so its value has the type
  // that parsing sets.
  const ZemDcObjectRef created(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
  return ZemDcRef<ZemDcRawPrimitive>(
      static_cast<ZemDcRawPrimitive*>(created->cast(ZEMDC_RAWPRIMITIVE)));
}

std::string valueOf(const ZemDcRawPrimitive& field) {
  // Uses its own VobRc, which leaves the result under test untouched; a failed read would show
  // only as a differing text.
  VobRc rc;
  return field.getString(rc).toString();
}

TEST(NumberParse, FieldsTakeTheValueOfTheirType) {
  NumberDefs defs;
  const VobNumberDef& def = NumberDefs::handle(defs.make(N::DECIMAL_EXPLICIT, u"#.##;;none"));
  const ZemDcRef<ZemDcRawPrimitive> field = fieldOf(def);
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  // The third part's text stands for zero, so the field gets the number 0, not the word.
  converter.parse(rc, VobUniString(u"none"), std::nullopt, *field);
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(valueOf(*field), "0");
  converter.parse(rc, VobUniString(u"-1.25"), std::nullopt, *field);
  EXPECT_EQ(field->getValue()->getClassId(), ZEMDC_DECIMAL);
  EXPECT_EQ(valueOf(*field), "-1.25");
  VobUniString out;
  converter.formatField(rc, *field, out);
  EXPECT_EQ(out.toString(), "-1.25");
  // A refused text must leave the field's earlier value in place. This step is last because it
  // puts the shared rc in error.
  converter.parse(rc, VobUniString(u"x"), std::nullopt, *field);
  EXPECT_EQ(std::string(rc.getMsg()), "Illegal character in number.");
  EXPECT_EQ(valueOf(*field), "-1.25");
}

TEST(NumberParse, ScientificTextsReadAsDoubles) {
  NumberDefs defs;
  const VobNumberDef& def = NumberDefs::handle(defs.make(N::SCIENTIFIC));
  const ZemDcRef<ZemDcRawPrimitive> field = fieldOf(def);
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  converter.parse(rc, VobUniString(u"1.5e-5"), std::nullopt, *field);
  // Stops the test on failure, since the next line dereferences the field's value.
  ASSERT_TRUE(rc.isOk());
  // Exact comparison is intended: the text must read as the same double as the literal.
  EXPECT_EQ(static_cast<ZemDcDouble*>(field->getValue()->cast(ZEMDC_DOUBLE))->get(), 1.5e-5);
  // One text with a leftover character, one with a leading blank and one with no number at all.
  // Each gets a new VobRc so that an earlier refusal can't pass for its own.
  for (const char16_t* bad : {u"1.5x", u" 1", u"abc"}) {
    VobRc refused;
    converter.parse(refused, VobUniString(bad), std::nullopt, *field);
    EXPECT_THAT(std::string(refused.getMsg() ? refused.getMsg() : ""),
                ::testing::StartsWith("Invalid number: '"));
  }
}

}  // namespace
