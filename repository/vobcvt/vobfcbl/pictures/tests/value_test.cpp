/*
 * Checks VobCblValue from its setters to the image text. A table gives the image for each form of
 * value and item length, and the remaining tests look at the fields a setter changes or leaves
 * alone when one object is used again, given an unknown code, or never filled.
 */
#include <gtest/gtest.h>

#include <string>

#include "pictures/value_image.h"
#include "settings/tests/options_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Selects the setter a row uses; code is read for FIG only and text for the others.
enum Form { FIG, STR, NUM };

struct ValueCase {
  Form form;
  const char* text;  // the literal, or nullptr for a figurative constant
  int code;
  bool all;
  int reqLength;
  const char* image;
};

class ValueTest : public ConvertTest {};

TEST_F(ValueTest, ImagesByTable) {
  // ALL 'ABC' for 7 characters gives ABC, ABC and then A. A literal longer than the item is not
  // cut: 'ABCDEF' for 3 stays whole. Repetition counts bytes in hexadecimal literals, so X'00' for
  // 3 gives three \h00.
  const ValueCase cases[] = {
      {FIG, nullptr, 260, false, 5, "     "},
      {FIG, nullptr, 131, false, 3, "000"},
      {FIG, nullptr, 257, false, 2, "00"},
      {FIG, nullptr, 262, false, 3, "\\hFF\\hFF\\hFF"},
      {FIG, nullptr, 263, false, -1, "\\h00"},
      {FIG, nullptr, 265, false, 2, "\"\""},
      {FIG, nullptr, 269, false, 4, "0"},
      {STR, "'AB'", 0, true, 5, "ABABA"},
      {STR, "'ABC'", 0, true, 7, "ABCABCA"},
      {STR, "'ABC'", 0, true, 2, "ABC"},
      {STR, "'HELLO'", 0, false, 10, "HELLO"},
      {STR, "'ABCDEF'", 0, false, 3, "ABCDEF"},
      {STR, "'AB''C'", 0, false, 4, "AB'C"},
      {STR, "\"A\\B\"", 0, false, 3, "A\\\\B"},
      {STR, "'A\\'", 0, true, 3, "A\\\\A"},
      {STR, "Z'AB'", 0, false, 9, "AB\\0"},
      {STR, "z'AB'", 0, true, 9, "AB\\0"},
      {STR, "X'00FF'", 0, false, 2, "\\h00\\hFF"},
      {STR, "X'00'", 0, true, 3, "\\h00\\h00\\h00"},
      {STR, "x'0a1'", 0, false, 2, "\\h0a\\h1'"},
      {STR, "G'..'", 0, false, 4, "'..'"},
      {STR, "N\"AB\"", 0, true, 9, "\"AB\"\"AB\"\""},
      {NUM, "-12.5", 0, false, 9, "-12.5"},
      {NUM, "7", 0, true, 3, "7"},
      {STR, "''", 0, true, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : std::to_string(c.code));
    VobCblValue value;
    // Set before the setter because some setters overrule it: figurative constants decide it
    // themselves, and numbers and Z literals clear it. That is why the numeric 7 with ALL stays a
    // single 7.
    value.m_all = c.all;
    if (c.form == FIG)
      value.setFigConst(c.code);
    else if (c.form == STR)
      value.setStrValue(c.text);
    else
      value.setNumValue(c.text);
    EXPECT_EQ(value.getValueImage(c.reqLength), c.image);
  }
}

TEST_F(ValueTest, KindsAndUnits) {
  // One object goes through all the steps, so each setter has to replace what the previous one
  // left, such as the m_all that constant 261 turned on.
  VobCblValue value;
  value.setStrValue("X'F0F1'");
  EXPECT_EQ(value.m_type, VobCblValue::HEX);
  EXPECT_EQ(value.m_charsPerUnit, 4);
  EXPECT_EQ(value.m_value, "\\hF0\\hF1");
  value.setFigConst(261);
  EXPECT_EQ(value.m_type, VobCblValue::FIGURATIVE);
  EXPECT_EQ(value.m_charsPerUnit, 4);
  EXPECT_TRUE(value.m_all);
  value.setStrValue("Z'Q'");
  EXPECT_EQ(value.m_type, VobCblValue::NULL_TERMINATED);
  EXPECT_FALSE(value.m_all);
  // A null literal changes nothing: kind and text of Z'Q' remain.
  value.setStrValue(nullptr);
  EXPECT_EQ(value.m_type, VobCblValue::NULL_TERMINATED);
  EXPECT_EQ(value.m_value, "Q");
}

TEST_F(ValueTest, UnknownFigurativeConstantWarnsOnceAndIsDropped) {
  VobCblValue value;
  value.setStrValue("'KEEP'");
  CaptureStderr();
  value.setFigConst(268);
  EXPECT_EQ(GetCapturedStderr(),
            "\n\tWarning: VALUE contains unknown figurative constant.\n\tThe keyword was "
            "ignored.\n");
  EXPECT_EQ(value.m_type, VobCblValue::NONE);
  // The old text stays in the object; the image is empty only because the kind is NONE.
  EXPECT_EQ(value.m_value, "KEEP");
  EXPECT_EQ(value.getValueImage(4), "");
}

TEST_F(ValueTest, EmptyObjectGivesEmptyImage) {
  VobCblValue value;
  EXPECT_EQ(value.getValueImage(8), "");
  EXPECT_EQ(value.getValueImage(-1), "");
}

}  // namespace
