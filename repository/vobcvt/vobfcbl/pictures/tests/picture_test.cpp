/*
 * Checks how VobCblPicture reads a picture: the text it stores, its size and type, and its counts
 * per symbol. The analysis runs when size or type is asked for and is dropped when the text
 * changes, so several tests depend on the order of their calls. countSymbolBefore is tested apart,
 * on plain text.
 */
#include <gtest/gtest.h>

#include <string>

#include "pictures/picture_string.h"
#include "settings/tests/options_fixture.h"

namespace {

using P = VobCblPicProps;

struct PictureCase {
  const char* picture;
  bool comma;
  int compat;
  // Letters are stored in upper case, and with comma set the two marks change places: 9.999,99 is
  // kept as 9,999.99. Counts stay as written, so s9(04) becomes S9(04).
  const char* stored;
  // The size leaves out S, V and P: S9(04) is 4 and PPP99 is 2. For PPP99, afterV depends on
  // compat: 2 with 0, but 3 + 2 = 5 with 300.
  int size, type, dbcs, s, p, e, afterV, digits;
};

class PictureTest : public ConvertTest {};

TEST_F(PictureTest, PropertiesByTable) {
  const PictureCase cases[] = {
      {"9(5)V99", false, 0, "9(5)V99", 7, 4, 0, 0, 0, 0, 2, 7},
      {"s9(04)", false, 0, "S9(04)", 4, 4, 0, 1, 0, 0, 0, 4},
      {"x(10)", false, 0, "X(10)", 10, 8, 0, 0, 0, 0, 0, 0},
      {"A(3)B", false, 0, "A(3)B", 4, 258, 0, 0, 0, 0, 0, 0},
      {"ZZ,ZZ9.99-", false, 0, "ZZ,ZZ9.99-", 10, 260, 0, 0, 0, 0, 0, 3},
      {"99CR", false, 0, "99CR", 4, 260, 0, 0, 0, 0, 0, 2},
      {"9C", false, 0, "9C", 1, 4, 0, 0, 0, 0, 0, 1},
      {"PPP99", false, 0, "PPP99", 2, 4, 0, 0, 3, 0, 2, 2},
      {"PPP99", false, 300, "PPP99", 2, 4, 0, 0, 3, 0, 5, 2},
      {"99PPP", false, 0, "99PPP", 2, 4, 0, 0, 3, 0, 0, 2},
      {"G(4)", false, 0, "G(4)", 4, 24, 1, 0, 0, 0, 0, 0},
      {"+9.99E-99", false, 0, "+9.99E-99", 9, 260, 0, 0, 0, 1, 0, 5},
      {"9,99", true, 0, "9.99", 4, 260, 0, 0, 0, 0, 0, 3},
      {"9.999,99", true, 0, "9,999.99", 8, 260, 0, 0, 0, 0, 0, 6},
      {"X9", false, 0, "X9", 2, 8, 0, 0, 0, 0, 0, 1},
      // A count that no ')' closes ends the picture.
      {"X(12", false, 0, "X(12", 12, 8, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    VobCblOptions::instance().commaIsDecimalPoint = c.comma;
    VobCblOptions::instance().compat = c.compat;
    // The options must be set by now: the stored text is compared before anything asks for an
    // analysis, so the marks are already exchanged at construction.
    VobCblPicture picture(c.picture);
    EXPECT_EQ(picture.m_picture, c.stored);
    EXPECT_EQ(picture.getSize(), c.size);
    EXPECT_EQ(picture.getType(), c.type);
    // Relies on getSize() above having run the analysis; until then picProps() can be null.
    const auto& props = picture.picProps()->props();
    EXPECT_EQ(props.at(P::DBCS), c.dbcs);
    EXPECT_EQ(props.at(P::S), c.s);
    EXPECT_EQ(props.at(P::P), c.p);
    EXPECT_EQ(props.at(P::E), c.e);
    EXPECT_EQ(props.at(P::DigitsAfterV), c.afterV);
    EXPECT_EQ(props.at(P::Digits), c.digits);
  }
}

TEST_F(PictureTest, HugeCountsSaturateTheSize) {
  std::string text;
  // A single count here already exceeds 32 bits, and 200 repeats add up further, so both parsing
  // and summing have to stop at 2147483647 instead of wrapping.
  for (int i = 0; i < 200; ++i) text += "X(99999999999)9(99999999999)";
  VobCblPicture picture(text.c_str());
  EXPECT_EQ(picture.getSize(), 2147483647);
  EXPECT_EQ(picture.picProps()->get(P::Digits), 2147483647);
}

TEST_F(PictureTest, EmptyPictureIsNeverAnalysed) {
  VobCblPicture picture("");
  EXPECT_FALSE(picture.analyze());
  EXPECT_EQ(picture.getSize(), 0);
  EXPECT_EQ(picture.getType(), 0);
  EXPECT_EQ(picture.picProps(), nullptr);
}

TEST_F(PictureTest, NewTextDropsTheOldAnalysis) {
  VobCblPicture picture("X(3)");
  EXPECT_EQ(picture.getSize(), 3);
  ASSERT_NE(picture.picProps(), nullptr);
  // Without the drop, the size 3 of X(3) would be returned for 9(6).
  picture.setPictureVal("9(6)");
  EXPECT_EQ(picture.picProps(), nullptr);
  EXPECT_EQ(picture.getSize(), 6);
  EXPECT_EQ(picture.getType(), 4);
}

TEST_F(PictureTest, CountSymbolBefore) {
  EXPECT_EQ(countSymbolBefore("$$$9.99", '$', '9'), 3);
  EXPECT_EQ(countSymbolBefore("", '$', '9'), 0);
  EXPECT_EQ(countSymbolBefore("999", '9', '9'), 0);
  // Counts symbols as written without expanding the repetition, so Z(4) is one Z; with no 9 to
  // stop at, the text is read to its end.
  EXPECT_EQ(countSymbolBefore("Z(4)", 'Z', '9'), 1);
}

}  // namespace
