/*
 * Checks which definition comes out of a numeric item for a given usage, picture, sign clause and
 * set of options. The main test is a table whose rows go through createNumber and are compared by
 * shape and log, with the failing conversions at its end. The other tests cover what an item takes
 * from its group and the point location taken from an analysed picture.
 */
#include <gtest/gtest.h>

#include "pictures/tests/number_fixture.h"

namespace {

// One row: the item's clauses, the two options in force, and the exact shape and log expected.
struct NumberCase {
  // nullptr means an item without a picture. The COMP-1, COMP-2, index and pointer rows accept
  // that; the binary, packed, display and DISPLAY-1 rows end in an error.
  const char* picture;
  int32_t usage;
  // Zoned shapes print the position as a number: 0 without S, 1 leading, 2 for S without a sign
  // clause, 3 leading separate, 4 trailing separate. A separate sign takes a byte of its own, so
  // S9(3) is 3 wide with a leading sign and 4 wide with a trailing separate one. Without S a
  // SIGN_SEPARATE changes nothing.
  int32_t sign;
  bool blankWhenZero;
  // With 300 the packed and zoned forms are not produced. S9(5)V99 in COMP-3 becomes binary with a
  // warning, and display numbers become patterns, or binary when the sign shares a byte with a
  // digit.
  int compat;
  // Turns a display number into a string, S9(4) with a separate sign giving width 5. The COMP row
  // shows that binary usages are unaffected.
  bool textNumbers;
  const char* shape;
  // Compared as a whole, so a row with kNoLog also requires that nothing was written.
  const char* log;
};

constexpr const char* kNoLog = "";
// The point is lost rather than stored: S9(3)V99 in COMP is a plain INT32 for five digits, with no
// "point" in its shape.
constexpr const char* kImplicit =
    "\n\tWarning: The binary number is implicit decimal. \n\tThe V symbol is ignored.\n";
constexpr const char* kNoPicture = "\n\tError: Picture is not specified.\n";
// The COMP-X row with a V expects the implicit-decimal warning before this error, which fixes the
// order of the two checks.
constexpr const char* kUnknownUsage = "\n\tError: Unknown usage is specified.\n";
// Digits and P positions are added up: 9(29)PP has 31 places and passes, 9(30)PP has 32 and fails.
// A separate sign is not a place, so SV9(31) passes with a width of 32.
constexpr const char* kTooManyPlaces =
    "\n\tError: Packed or zoned number should have at most 31 digits, P positions included.\n";
// One text serves two cases: BLANK WHEN ZERO under compat 300, and pictures without a 9 such as
// ZZZ or $$$.$$.
constexpr const char* kBlankOrNo9 =
    "\n\tWarning: BLANK WHEN ZERO keyword or the picture \n\twithout 9 is not supported. String "
    "primitive was generated.\n";

class NumberTest : public ConvertTest {};

TEST_F(NumberTest, DefinitionsByUsagePictureAndSign) {
  // Binary widths follow the digits: 4 digits take 2 bytes, 5 and 9 take 4, and 18 take 8. Packed
  // numbers take digits / 2 + 1 bytes, so 7 digits need 4 and 31 need 16. The point counts places
  // from the right end: 99PPP gives -3, as the value goes on three places beyond its digits, while
  // PPP999 gives 3 + 3 = 6 and VPP99 gives 2 + 2 = 4.
  const NumberCase cases[] = {
      {"S9(4)", USAGE_COMP, 0, false, 0, false, "INT16 order BIG_ENDIAN width 2 right 1", kNoLog},
      {"9(4)", USAGE_COMP_4, 0, false, 0, false, "UINT16 order BIG_ENDIAN width 2 right 1", kNoLog},
      {"9(5)", USAGE_BINARY, 0, false, 0, false, "UINT32 order BIG_ENDIAN width 4 right 1", kNoLog},
      {"S9(18)", USAGE_COMP_5, 0, false, 0, false, "INT64 order LITTLE_ENDIAN width 8 right 1",
       kNoLog},
      {"S9(9)", USAGE_COMP_5, 0, false, 0, false, "INT32 order LITTLE_ENDIAN width 4 right 1",
       kNoLog},
      {nullptr, USAGE_COMP_1, 0, false, 0, false, "FLOAT order LITTLE_ENDIAN width 4 right 1",
       kNoLog},
      {nullptr, USAGE_COMP_2, 0, false, 0, false, "DOUBLE order LITTLE_ENDIAN width 8 right 1",
       kNoLog},
      {nullptr, USAGE_INDEX, 0, false, 0, false, "UINT32 order LITTLE_ENDIAN width 4 right 1",
       kNoLog},
      {nullptr, USAGE_POINTER, 0, false, 0, false, "UINT64 order LITTLE_ENDIAN width 8 right 1",
       kNoLog},
      {nullptr, USAGE_PROCEDURE_POINTER, 0, false, 0, false,
       "UINT64 order LITTLE_ENDIAN width 8 right 1", kNoLog},
      {"S9(5)V99", USAGE_COMP_3, 0, false, 0, false,
       "PACKED_DECIMAL digits 7 point 2 width 4 right 1", kNoLog},
      {"S9(5)V99", USAGE_COMP_3, 0, false, 300, false, "binary width 4",
       "\n\tWarning: The binary number is implicit decimal. \n\tThe V symbol is ignored.\n"
       "\n\tWarning: Packed decimal is not supported. \n\tBinary primitive was generated.\n"},
      {"S9(3)V99", USAGE_COMP, 0, false, 0, false, "INT32 order BIG_ENDIAN width 4 right 1",
       kImplicit},
      {"S9(3)V9", USAGE_NONE, 0, false, 0, false,
       "ZONED_DECIMAL digits 4 point 1 sign 2 width 4 right 1", kNoLog},
      {"S9(3)V9", USAGE_DISPLAY, SIGN_LEADING_SEPARATE, false, 0, false,
       "ZONED_DECIMAL digits 4 point 1 sign 3 width 5 right 1", kNoLog},
      {"S9(3)", USAGE_DISPLAY, SIGN_LEADING, false, 0, false,
       "ZONED_DECIMAL digits 3 sign 1 width 3 right 1", kNoLog},
      {"S9(3)", USAGE_DISPLAY, SIGN_TRAILING_SEPARATE, false, 0, false,
       "ZONED_DECIMAL digits 3 sign 4 width 4 right 1", kNoLog},
      {"9(3)", USAGE_DISPLAY, SIGN_SEPARATE, false, 0, false,
       "ZONED_DECIMAL digits 3 sign 0 width 3 right 1", kNoLog},
      {"S9(3)V9", USAGE_NONE, 0, false, 300, false, "binary width 4",
       "\n\tWarning: The number contains inner sign. \n\tBinary primitive was generated.\n"},
      {"S9(3)V9", USAGE_NONE, SIGN_TRAILING_SEPARATE, false, 300, false,
       "DECIMAL_IMPLICIT pattern '0+;0-' point 1 width 5 right 1", kNoLog},
      {"S9(3)", USAGE_NONE, SIGN_LEADING_SEPARATE, false, 300, false,
       "INTEGER pattern '+0;-0' width 4 right 1", kNoLog},
      {"9(4)", USAGE_NONE, 0, false, 300, false, "INTEGER pattern '0;0' width 4 right 1", kNoLog},
      {"9(4)", USAGE_NONE, 0, true, 0, false, "ZONED_DECIMAL digits 4 sign 0 bwz 1 width 4 right 1",
       kNoLog},
      {"9(4)", USAGE_NONE, 0, true, 300, false, "string width 4 pad ' ' right 1", kBlankOrNo9},
      {"ZZZ", USAGE_NONE, 0, false, 0, false, "string width 3 pad ' ' right 1", kBlankOrNo9},
      {"$$$.$$", USAGE_DISPLAY, 0, false, 0, false, "string width 6 pad ' ' right 1", kBlankOrNo9},
      {"S9(4)", USAGE_NONE, SIGN_LEADING_SEPARATE, false, 0, true, "string width 5 pad ' ' right 1",
       kNoLog},
      {"S9(4)", USAGE_COMP, 0, false, 0, true, "INT16 order BIG_ENDIAN width 2 right 1", kNoLog},
      {"9(4)", USAGE_DISPLAY_1, 0, false, 0, false, "binary width 8",
       "\n\tWarning: DISPLAY_1 usage is not supported. \n\tBinary primitive was generated.\n"},
      {"9E99", USAGE_NONE, 0, false, 0, false, "string width 4 pad ' ' right 1",
       "\n\tWarning: External floating-point items less tha 7 symbols are not supported. "
       "\n\tString primitive was generated.\n"},
      {"+9.99E+99", USAGE_NONE, 0, false, 0, false, "SCIENTIFIC width 9 pad ' ' right 1", kNoLog},
      {"999PPP", USAGE_NONE, 0, false, 0, false,
       "ZONED_DECIMAL digits 3 point -3 sign 0 width 3 right 1", kNoLog},
      {"PPP999", USAGE_NONE, 0, false, 0, false,
       "ZONED_DECIMAL digits 3 point 6 sign 0 width 3 right 1", kNoLog},
      {"VPP99", USAGE_NONE, 0, false, 0, false,
       "ZONED_DECIMAL digits 2 point 4 sign 0 width 2 right 1", kNoLog},
      {"99PPP", USAGE_COMP_3, 0, false, 0, false,
       "PACKED_DECIMAL digits 2 point -3 sign 0 width 2 right 1", kNoLog},
      {"PPP999", USAGE_NONE, 0, false, 300, false,
       "DECIMAL_IMPLICIT pattern '0;0' point 6 width 3 right 1",
       "\n\tWarning: The picture contains P symbols. \n\tP symbols were ignored.\n"},
      // 31 places at most, as stored definitions hold them.
      {"S9(31)", USAGE_COMP_3, 0, false, 0, false, "PACKED_DECIMAL digits 31 width 16 right 1",
       kNoLog},
      {"9(29)PP", USAGE_NONE, 0, false, 0, false,
       "ZONED_DECIMAL digits 29 point -2 sign 0 width 29 right 1", kNoLog},
      {"SV9(31)", USAGE_NONE, SIGN_LEADING_SEPARATE, false, 0, false,
       "ZONED_DECIMAL digits 31 point 31 sign 3 width 32 right 1", kNoLog},
      {"ZZ9.99", USAGE_NONE, 0, false, 0, false,
       "DECIMAL_EXPLICIT pattern '##0.00;##0.00' dp '.' width 6 pad ' ' right 1", kNoLog},
      // Errors end the conversion.
      {nullptr, USAGE_BINARY, 0, false, 0, false, "error", kNoPicture},
      {nullptr, USAGE_COMP_3, 0, false, 300, false, "error", kNoPicture},
      {nullptr, USAGE_NONE, 0, false, 0, false, "error", kNoPicture},
      {nullptr, USAGE_DISPLAY_1, 0, false, 0, false, "error", kNoPicture},
      {"9(3)", USAGE_COMP_X, 0, false, 0, false, "error", kUnknownUsage},
      {"9(3)V9", USAGE_COMP_X, 0, false, 0, false, "error",
       "\n\tWarning: The binary number is implicit decimal. \n\tThe V symbol is ignored.\n"
       "\n\tError: Unknown usage is specified.\n"},
      {"9(3)", USAGE_COMP_0, 0, false, 0, false, "error", kUnknownUsage},
      {"9(19)", USAGE_COMP, 0, false, 0, false, "error",
       "\n\tError: Binary number should have from 1 to 18 digits.\n"},
      {"S", USAGE_COMP, 0, false, 0, false, "error",
       "\n\tError: Binary number should have from 1 to 18 digits.\n"},
      {"S9(32)", USAGE_COMP_3, 0, false, 0, false, "error", kTooManyPlaces},
      {"9(38)", USAGE_PACKED_DECIMAL, 0, false, 0, false, "error", kTooManyPlaces},
      {"S9(20)V9(18)", USAGE_NONE, 0, false, 0, false, "error", kTooManyPlaces},
      {"9(30)PP", USAGE_NONE, 0, false, 0, false, "error", kTooManyPlaces},
      {"VPP9(30)", USAGE_COMP_3, 0, false, 0, false, "error", kTooManyPlaces},
      {"S9(32)", USAGE_NONE, SIGN_TRAILING_SEPARATE, false, 0, false, "error", kTooManyPlaces},
  };
  for (const auto& c : cases) {
    // Rows may share a picture, so usage and compat are part of the label. The null test is needed
    // because a std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.picture ? c.picture : "(none)") + " usage " +
                 std::to_string(c.usage) + " compat " + std::to_string(c.compat));
    // The options object is shared by the whole process; both options are written for every row so
    // that a 300 or a true does not carry over into the next.
    VobCblOptions::instance().compat = c.compat;
    VobCblOptions::instance().textNumbers = c.textNumbers;
    const NumberOutcome outcome = createNumber(c.picture, c.usage, c.sign, c.blankWhenZero);
    EXPECT_EQ(outcome.shape, c.shape);
    EXPECT_EQ(outcome.log, c.log);
  }
}

TEST_F(NumberTest, UsageAndSignInheritedFromTheGroup) {
  // The item has no usage of its own and takes COMP-3 from the group: 9 digits packed into 9 / 2 +
  // 1 = 5 bytes.
  const NumberOutcome packed = createNumber("S9(7)V99", USAGE_NONE, SIGN_NONE, false, USAGE_COMP_3);
  EXPECT_EQ(packed.shape, "PACKED_DECIMAL digits 9 point 2 width 5 right 1");
  // A usage on the item itself wins over that of the group.
  const NumberOutcome own = createNumber("S9(4)", USAGE_COMP, SIGN_NONE, false, USAGE_COMP_3);
  EXPECT_EQ(own.shape, "INT16 order BIG_ENDIAN width 2 right 1");
}

TEST_F(NumberTest, PointLocationOnlyWhenDigitsFollowV) {
  // Both pictures use this one definition. The whole number must come first, since a location set
  // by the fraction would still be there when its absence is checked.
  VobNumberDefImpl number;
  VobCblPicture whole("9(4)");
  // picProps() does not analyse the picture by itself, so this call has to come before it.
  whole.analyze();
  vobCblCheckPointLoc(whole.picProps(), number);
  EXPECT_FALSE(number.pointLocation().hasValue());
  VobCblPicture fraction("9V9(3)");
  fraction.analyze();
  vobCblCheckPointLoc(fraction.picProps(), number);
  // Three digits follow the V in 9V9(3).
  EXPECT_EQ(number.pointLocation().value(), 3);
}

}  // namespace
