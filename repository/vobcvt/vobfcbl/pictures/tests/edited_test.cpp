/*
 * Runs edited pictures such as ZZ9.99 through createNumber and compares the resulting one-line
 * shape and the captured log with exact expected text. A picture that a number pattern can express
 * must log nothing, while one that cannot must become a string of the same width and log the
 * reason. Two smaller tests cover the zero part of a pattern and the S symbol when the
 * edited-number function is called directly.
 */
#include <gtest/gtest.h>

#include "pictures/tests/number_fixture.h"

namespace {

// The expected texts are std::string rather than const char*, because some rows build them at run
// time: the longest pattern holds two runs of 1048576 '#'.
struct EditedCase {
  const char* picture;
  // Goes into commaIsDecimalPoint. With true, Z.ZZ9,99 gives dp ',' and gs '.', yet the pattern
  // text still reads '#,##0.00': the pattern has fixed marks and the two properties say which
  // characters they stand for.
  bool comma;
  std::string shape;
  std::string log;
};

// The comparison is exact, so the leading newline, the tab and the space before the second newline
// all belong to the expected log.
std::string fallback(const char* warning) {
  return std::string("\n\tWarning: ") + warning + " \n\tString primitive was generated.\n";
}

class EditedTest : public ConvertTest {};

TEST_F(EditedTest, PatternsByTable) {
  // Shared by the three rows in which $, + or - stands before a Z.
  const std::string beforeSuppression = fallback("Symbol before zero suppression sequence.");
  // A pattern has a positive and a negative half split by ';'. Z becomes '#' and 9 becomes '0', so
  // ZZ9.99 gives '##0.00' with width 6. In +++9 the first + holds the sign and the other two
  // become '#': '+##0;-##0', width 4. Where only the negative value shows a sign, spaces keep the
  // halves equally long, as in '0.00  ;0.00DB'.
  const EditedCase cases[] = {
      {"ZZ9.99", false, "DECIMAL_EXPLICIT pattern '##0.00;##0.00' dp '.' width 6 pad ' ' right 1",
       ""},
      {"Z,ZZ9.99", false,
       "DECIMAL_EXPLICIT pattern '#,##0.00;#,##0.00' dp '.' gs ',' width 8 pad ' ' right 1", ""},
      {"Z.ZZ9,99", true,
       "DECIMAL_EXPLICIT pattern '#,##0.00;#,##0.00' dp ',' gs '.' width 8 pad ' ' right 1", ""},
      {"ZZ9V99", false, "DECIMAL_IMPLICIT pattern '##0;##0' point 2 width 5 pad ' ' right 1", ""},
      {"$$$9.99", false,
       "DECIMAL_EXPLICIT pattern '$##0.00;$##0.00' dp '.' width 7 pad ' ' right 1", ""},
      {"+++9", false, "INTEGER pattern '+##0;-##0' width 4 pad ' ' right 1", ""},
      {"---,--9.99", false,
       "DECIMAL_EXPLICIT pattern ' ##,##0.00;-##,##0.00' dp '.' gs ',' width 10 pad ' ' right 1",
       ""},
      {"9999-", false, "INTEGER pattern '0000 ;0000-' width 5 right 1", ""},
      {"-9999", false, "INTEGER pattern ' 0000;-0000' width 5 right 1", ""},
      {"+9999", false, "INTEGER pattern '+0000;-0000' width 5 right 1", ""},
      {"$9.99CR", false, "DECIMAL_EXPLICIT pattern '$0.00  ;$0.00CR' dp '.' width 7 right 1", ""},
      {"9.99DB", false, "DECIMAL_EXPLICIT pattern '0.00  ;0.00DB' dp '.' width 6 right 1", ""},
      {"**,**9.99", false,
       "DECIMAL_EXPLICIT pattern '##,##0.00;##,##0.00' dp '.' gs ',' width 9 pad '*' right 1", ""},
      {"99/99/99", false, "INTEGER pattern '00,00,00;00,00,00' gs '/' width 8 right 1", ""},
      {"999B999", false, "INTEGER pattern '000,000;000,000' gs ' ' width 7 right 1", ""},
      {"B999", false, "INTEGER pattern ' 000; 000' width 4 right 1", ""},
      {"9999,", false, "INTEGER pattern '0000,;0000,' width 5 right 1", ""},
      {"$(3)9", false, "INTEGER pattern '$##0;$##0' width 4 pad ' ' right 1", ""},
      {"-(4)9", false, "INTEGER pattern ' ###0;-###0' width 5 pad ' ' right 1", ""},
      {"+(3)9.99", false,
       "DECIMAL_EXPLICIT pattern '+##0.00;-##0.00' dp '.' width 7 pad ' ' right 1", ""},
      {"-(9)9", false, "INTEGER pattern ' ########0;-########0' width 10 pad ' ' right 1", ""},
      {"+9(3)", false, "INTEGER pattern '+000;-000' width 4 right 1", ""},
      {".99", false, "DECIMAL_EXPLICIT pattern '#.00;#.00' dp '.' width 3 right 1", ""},
      {"-.99", false, "DECIMAL_EXPLICIT pattern ' #.00;-#.00' dp '.' width 4 right 1", ""},
      {"$.99CR", false, "DECIMAL_EXPLICIT pattern '$#.00  ;$#.00CR' dp '.' width 6 right 1", ""},
      {"Z(4)9", false, "INTEGER pattern '####0;####0' width 5 pad ' ' right 1", ""},
      {"$ZZ9.99", false, "string width 7 pad '0' right 1", beforeSuppression},
      {"+ZZ9", false, "string width 4 pad '0' right 1", beforeSuppression},
      {"-ZZ9", false, "string width 4 pad '0' right 1", beforeSuppression},
      {"ZZ90", false, "string width 4 pad '0' right 1",
       fallback("The picture contains 0 symbols.")},
      {"99//99", false, "string width 6 pad '0' right 1", fallback("Group separator is too long.")},
      {"99/99,99", false, "string width 8 pad '0' right 1",
       fallback("Different group separators.")},
      // A run longer than a pattern holds keeps the picture's width.
      {"Z(1048577)9", false, "string width 1048578 pad '0' right 1",
       fallback("Edited picture has a run of more than 1048576 symbols.")},
      {"Z(1048576)9", false,
       "INTEGER pattern '" + std::string(1048576, '#') + "0;" + std::string(1048576, '#') +
           "0' width 1048577 pad ' ' right 1",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // Must be set before createNumber, which builds the picture and converts it in one call.
    // Writing it for each row also keeps a true from an earlier row out of the next one.
    VobCblOptions::instance().commaIsDecimalPoint = c.comma;
    const NumberOutcome outcome = createNumber(c.picture, USAGE_NONE);
    EXPECT_EQ(outcome.shape, c.shape);
    EXPECT_EQ(outcome.log, c.log);
  }
}

TEST_F(EditedTest, BlankWhenZeroIsTheTextOfZero) {
  // BLANK WHEN ZERO adds a third part to the pattern, made of as many spaces as the item is wide:
  // four for ---9 and, below, five for 9.99-.
  EXPECT_EQ(createNumber("---9", USAGE_NONE, SIGN_NONE, true).shape,
            "INTEGER pattern ' ##0;-##0;    ' width 4 pad ' ' right 1");
  EXPECT_EQ(createNumber("9.99-", USAGE_NONE, SIGN_NONE, true).shape,
            "DECIMAL_EXPLICIT pattern '0.00 ;0.00-;     ' dp '.' width 5 right 1");
}

TEST_F(EditedTest, SignSymbolIsNotTranslated) {
  // Passes the creation function explicitly, in place of the default vobCblCreateNumber, so that a
  // picture with S reaches the edited conversion.
  const NumberOutcome outcome =
      createNumber("S9.99", USAGE_NONE, SIGN_NONE, false, USAGE_NONE, vobCblCreateTextNumEdited);
  // S adds neither a character nor a sign: the width is 4 for the four symbols 9.99, and both
  // halves are equal.
  EXPECT_EQ(outcome.shape, "DECIMAL_EXPLICIT pattern '0.00;0.00' dp '.' width 4 right 1");
}

}  // namespace
