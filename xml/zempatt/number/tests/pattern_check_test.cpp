// The check of a number definition's pattern and symbols.
#include <gtest/gtest.h>

#include "number_def_fixture.h"

using namespace zempatt_test;

namespace {

// `pattern` may be null for a definition without one, and an empty `message` means the definition
// passes.
struct CheckCase {
  N::TextPresentation kind;
  const char16_t* pattern;
  VobRange width;
  const char* message;
};

TEST(PatternCheck, TheFirstFaultIsReported) {
  // An open width keeps width faults out of the rows that aim at something else.
  const VobRange open(0, VobRange::kUnbounded);
  // Each faulty row pins the message and its prefix. "abc" gives the prefix alone, so it is
  // refused before partFault adds a reason. "000.00" needs 6 characters against 5. A fault in
  // either half of a two-part pattern names that half.
  const CheckCase cases[] = {
      {N::DECIMAL_EXPLICIT, u"#,##0.00", open, ""},
      {N::DECIMAL_EXPLICIT, u"0.00;(0.00);zero", open, ""},
      {N::INTEGER, u"#;#;#;#", open, "Pattern can not contain more than two semicolon (';')."},
      {N::INTEGER, u"abc", open, "Invalid decimal pattern. "},
      {N::DECIMAL_EXPLICIT, u"0#.#", open,
       "Invalid decimal pattern. '0' should follow '#' in integer part."},
      {N::DECIMAL_EXPLICIT, u"#.#0", open,
       "Invalid decimal pattern. '#' should follow '0' in fractional part."},
      {N::DECIMAL_EXPLICIT, u"#.#.#", open,
       "Invalid decimal pattern. It has more than one decimal point."},
      {N::INTEGER, u"#.#", open,
       "Invalid decimal pattern. Integer number can not have decimal point."},
      {N::DECIMAL_IMPLICIT, u"#.#", open,
       "Invalid decimal pattern. Implicit decimal can not have decimal point."},
      {N::INTEGER, u"#,#a#", open, "Invalid decimal pattern. It has illegal character."},
      {N::DECIMAL_EXPLICIT, u"000.00", VobRange(0, 5),
       "Invalid decimal pattern. Width is too small."},
      {N::DECIMAL_EXPLICIT, u"0.00;(0.#0)", open,
       "Invalid negative part of pattern. '#' should follow '0' in fractional part."},
      {N::DECIMAL_EXPLICIT, u"0.#0;(0.00)", open,
       "Invalid positive part of pattern. '#' should follow '0' in fractional part."},
      {N::INTEGER, u"#;;toolong", VobRange(0, 3),
       "Third part of pattern does not correspond to width."},
      {N::SCIENTIFIC, nullptr, VobRange(0, 6), "Width is too small for scientific number."},
      {N::SCIENTIFIC, u"#", open, "Scientific number can not have pattern."},
  };
  for (const CheckCase& c : cases) {
    NumberDefs defs;
    auto& def = defs.make(c.kind, c.pattern, c.width);
    // The null pattern of the scientific row is replaced by an empty one for the failure output.
    EXPECT_EQ(checked(NumberDefs::handle(def)), c.message) << narrow(c.pattern ? c.pattern : u"");
  }
}

TEST(PatternCheck, GroupSeparatorAndPointMayOnlyShareAComma) {
  const struct {
    char16_t symbol;
    const char16_t* pattern;
    // The full stop fails even without grouping, and the comma passes while no part groups. "#,##"
    // fails although it writes only one part, so the negative side must count as grouped too.
    bool passes;
  } cases[] = {{u'.', u"#.##", false}, {u',', u"#.##", true}, {u',', u"#,##", false}};
  for (const auto& c : cases) {
    NumberDefs defs;
    auto& def = defs.make(N::DECIMAL_EXPLICIT, c.pattern);
    // Both symbols get the same character, which is the condition that starts the check.
    def.setGroupSeparator(c.symbol);
    def.setDecimalPoint(c.symbol);
    EXPECT_EQ(checked(NumberDefs::handle(def)),
              c.passes ? "" : "Group separator and decimal point symbols can not be same.")
        << narrow(c.pattern);
  }
}

TEST(PatternCheck, DecimalDescriptorsDecideForZonedAndPacked) {
  NumberDefs defs;
  // No pattern is given, as the verdict rests on the number of digits: 32 is refused and 31
  // accepted.
  auto& zoned = defs.make(N::ZONED_DECIMAL, nullptr, VobRange(0, VobRange::kUnbounded), false);
  zoned.setNumberOfDigits(32);
  EXPECT_EQ(checked(NumberDefs::handle(zoned)),
            "Packed or Zoned Decimal is too wide. Width should be not great then 31.");
  // Changing the same definition is enough, because each call of the helper builds a new converter
  // that reads it again.
  zoned.setNumberOfDigits(31);
  EXPECT_EQ(checked(NumberDefs::handle(zoned)), "");
}

}  // namespace
