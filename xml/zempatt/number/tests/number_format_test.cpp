// Writing numbers through patterns: digits, groups, rounding, fill and the
// bounds of the work area.
#include <gtest/gtest.h>

#include "number_def_fixture.h"

using namespace zempatt_test;

namespace {

// `text` holds either the written number or "error: " and the message, as the fixture's helper
// returns them. `pattern` must not be null, since the failure output narrows it.
struct FormatCase {
  N::TextPresentation kind;
  const char16_t* pattern;
  const char16_t* number;
  const char* text;
};

// Rounding comes before the choice of part and sign: 0.001 rounds to zero under "#.##;;zero" and
// takes the zero text, and -0.004 under "0.00" loses its minus.
TEST(NumberFormat, PatternsLayDigitsGroupsAndSigns) {
  // Further rules the rows fix: a carry keeps the fraction digit it produced (9.96 gives "10.0"),
  // digits beyond the pattern's positions are still written, and a negative number is refused when
  // the negative part looks just like the positive one, though -0 passes as zero.
  const FormatCase cases[] = {
      {N::DECIMAL_EXPLICIT, u"#,##0.00", u"1234567.891", "1,234,567.89"},
      {N::DECIMAL_EXPLICIT, u"#,##0.00", u"0.5", "0.50"},
      {N::DECIMAL_EXPLICIT, u"0.00;(0.00)", u"-5", "(5.00)"},
      {N::DECIMAL_EXPLICIT, u"#.##", u"0.001", "0"},
      {N::DECIMAL_EXPLICIT, u"#.##;;zero", u"0.001", "zero"},
      {N::DECIMAL_EXPLICIT, u"#.##;;zero", u"0", "zero"},
      {N::DECIMAL_EXPLICIT, u"0.#", u"9.96", "10.0"},
      {N::DECIMAL_EXPLICIT, u"0.00", u"-0.004", "0.00"},
      {N::DECIMAL_EXPLICIT, u"0.00", u"2.345", "2.35"},
      {N::INTEGER, u"###,###", u"1234567", "1234,567"},
      {N::INTEGER, u"$#,##0", u"-1234", "$-1,234"},
      {N::INTEGER, u"+#", u"-7", "-7"},
      {N::INTEGER, u"+#", u"7", "+7"},
      {N::INTEGER, u"#", u"0", "0"},
      {N::DECIMAL_IMPLICIT, u"#", u"123.45", "12345"},
      // A zero integer part of suppressible digits beside fraction digits.
      {N::DECIMAL_EXPLICIT, u"#.00", u"0.5", ".50"},
      {N::DECIMAL_EXPLICIT, u"#.00;-#.00", u"-0.25", "-.25"},
      {N::DECIMAL_EXPLICIT, u"#.00", u"0.995", "1.00"},
      {N::INTEGER, u"###0;###0", u"-5",
       "error: Negative number -5 cannot be formatted: the pattern shows no sign."},
      {N::INTEGER, u"###0;###0", u"-0", "0"},
  };
  // Fresh definitions for each row keep one row's settings out of the next.
  for (const FormatCase& c : cases) {
    NumberDefs defs;
    auto& def = defs.make(c.kind, c.pattern);
    EXPECT_EQ(written(NumberDefs::handle(def), c.number), c.text) << narrow(c.pattern);
  }
}

TEST(NumberFormat, DefaultPatternGroupsByTheDefinitionsSeparator) {
  NumberDefs defs;
  auto& def = defs.make(N::INTEGER);
  // Without a pattern, grouping depends on this setting alone; the second definition leaves it
  // unset and gets bare digits.
  def.setGroupSeparator(u',');
  EXPECT_EQ(written(NumberDefs::handle(def), u"1234567"), "1,234,567");
  NumberDefs plain;
  EXPECT_EQ(written(NumberDefs::handle(plain.make(N::INTEGER)), u"1234567"), "1234567");
}

TEST(NumberFormat, SymbolsOfTheDefinitionReplaceSeparatorAndPoint) {
  NumberDefs defs;
  // The pattern keeps ',' and '.' as its own notation. The symbols set below appear only in the
  // output, so here the two swap roles.
  auto& def = defs.make(N::DECIMAL_EXPLICIT, u"#,##0.00");
  def.setGroupSeparator(u'.');
  def.setDecimalPoint(u',');
  EXPECT_EQ(written(NumberDefs::handle(def), u"1234567.891"), "1.234.567,89");
}

TEST(NumberFormat, AFixedWidthWithoutPadIsFilledWithZeros) {
  NumberDefs defs;
  // The range of one number fixes the width at 5, and no pad is set, so 42 gains three zeros while
  // the six digits of 123456 are refused rather than cut.
  const VobNumberDef& def = NumberDefs::handle(defs.make(N::INTEGER, nullptr, VobRange(5), false));
  EXPECT_EQ(written(def, u"42"), "00042");
  EXPECT_EQ(written(def, u"123456"), "error: Number can not be formatted. Width is too small.");
  NumberDefs fraction;
  // Fill reaches the fraction too: 1.5 is shown as "1.50", and one leading zero completes the five
  // characters.
  EXPECT_EQ(
      written(NumberDefs::handle(fraction.make(N::DECIMAL_EXPLICIT, u"#.##", VobRange(5), false)),
              u"1.5"),
      "01.50");
}

TEST(NumberFormat, ARoundingCarryKeepsTheFractionsShownDigits) {
  NumberDefs defs;
  // Blank or minus, three integer digits, point and two decimals make exactly 7. 999.995 rounds to
  // 1000.00, which needs 8 with its prefix; it is refused instead of losing a decimal to fit.
  const VobNumberDef& def =
      NumberDefs::handle(defs.make(N::DECIMAL_EXPLICIT, u" ##0.00;-##0.00", VobRange(7)));
  EXPECT_EQ(written(def, u"999.994"), " 999.99");
  EXPECT_EQ(written(def, u"999.995"), "error: Number can not be formatted. Width is too small.");
  EXPECT_EQ(written(def, u"-999.995"), "error: Number can not be formatted. Width is too small.");
}

TEST(NumberFormat, AFractionThatTakesTheWidthLeavesNoIntegerDigit) {
  NumberDefs defs;
  // The point and two decimals use up all 3 characters, so even zero is written without an integer
  // digit, and 1 would need the four of "1.00".
  const VobNumberDef& def =
      NumberDefs::handle(defs.make(N::DECIMAL_EXPLICIT, u"#.00", VobRange(3), false));
  EXPECT_EQ(written(def, u"0.5"), ".50");
  EXPECT_EQ(written(def, u"0"), ".00");
  EXPECT_EQ(written(def, u"1"), "error: Number can not be formatted. Width is too small.");
}

TEST(NumberFormat, ScientificChoosesThePlainOrTheExponentForm) {
  NumberDefs defs;
  // The limit of 10 matters for the last two rows: a third is cut to a point and nine digits, and
  // 123456789012 has twelve integer digits, so it becomes a mantissa of 6 characters plus "e+11".
  const VobNumberDef& def = NumberDefs::handle(defs.make(N::SCIENTIFIC, nullptr, VobRange(0, 10)));
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5e-5, "1.5e-5"},      {0.00123, "0.00123"},
               {123.45, "123.45"},      {1e10, "1e+10"},
               {-2.5, "-2.5"},          {0.0, "0"},
               {1.0 / 3, ".333333333"}, {123456789012.0, "1.2346e+11"}};
  for (const auto& c : cases) {
    VobRc rc;
    const ZemNumberConverter converter(rc, def, false);
    std::u16string out;
    // Called directly because the fixture's helper starts from canonical text, which would bypass
    // the choice of form.
    converter.formatDouble(rc, c.value, out);
    EXPECT_TRUE(rc.isOk()) << c.value;
    EXPECT_EQ(narrow(out), c.text) << c.value;
  }
}

TEST(NumberFormat, NumbersBeyondTheWorkAreaAreRefused) {
  NumberDefs defs;
  // This definition has no upper width, so the refusal of a thousand digits comes from their
  // length alone.
  const VobNumberDef& def = NumberDefs::handle(defs.make(N::DECIMAL_EXPLICIT, u"#,##0.00"));
  const std::u16string thousand(1000, u'9');
  EXPECT_EQ(written(def, thousand.c_str()), "error: Number can not be formatted. It is too long.");
  // A long fraction is no obstacle, as only the two places the pattern shows are kept.
  const std::u16string longFraction = u"1." + std::u16string(100000, u'4');
  EXPECT_EQ(written(def, longFraction.c_str()), "1.44");
  NumberDefs wide;
  const VobNumberDef& padded =
      NumberDefs::handle(wide.make(N::INTEGER, nullptr, VobRange(5000), false));
  // Here the zeros needed to fill the width, not the digits of the number, make the text too long.
  EXPECT_EQ(written(padded, u"1"), "error: Number can not be formatted. It is too long.");
  EXPECT_EQ(written(def, u"12a"), "error: Invalid number: '12a'.");
}

}  // namespace
