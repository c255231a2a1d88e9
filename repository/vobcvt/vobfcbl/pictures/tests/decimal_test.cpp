/*
 * Checks the decimal descriptor through tables of patterns, numbers and expected codes. The first
 * test covers pattern parsing alone; the second runs setPattern, validate and convertToCobol in
 * that order and compares the encoded bytes as hex text; the last looks up texts of codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "pictures/decimal_descriptor.h"

namespace {

using vobcbl::ZemCblDecimal;

TEST(DecimalTest, PatternCodes) {
  const struct {
    const char* pattern;
    int code;
    int digits, point, scale, isUnsigned;
  } cases[] = {
      {"S9(5)V99", 0, 7, 2, 0, 0}, {"999", 0, 3, 0, 0, 1},    {"", 0, 0, 0, 0, 1},
      {"PPP999", 0, 3, 6, -3, 1},  {"999PPP", 0, 3, 0, 3, 1}, {"s9v9", 0, 2, 1, 0, 0},
      {"(3)9", 17, 0, 0, 0, 1},    {"9(0)", 17, 0, 0, 0, 1},  {"9(3", 17, 0, 0, 0, 1},
      {"PP9V9", 17, 0, 0, 0, 1},   {"99PP9", 18, 0, 0, 0, 1}, {"9V9V9", 19, 0, 0, 0, 1},
      {"PP9P", 20, 0, 0, 0, 1},    {"9X", 21, 0, 0, 0, 1},    {"9S", 22, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ZemCblDecimal decimal(1, 6, 0, 0, 0);
    EXPECT_EQ(decimal.setPattern(c.pattern).code(), c.code);
    // The fields are compared for accepted patterns alone, so the numbers in the failing rows
    // carry no meaning.
    if (c.code == 0) {
      EXPECT_EQ(decimal.digits, c.digits);
      // "PPP999" expects 6, its three P positions plus three digits, with scale -3.
      EXPECT_EQ(decimal.pointLocation, c.point);
      EXPECT_EQ(decimal.scale, c.scale);
      EXPECT_EQ(decimal.isUnsigned, c.isUnsigned);
    }
  }
}

std::string hex(const std::string& bytes) {
  std::string out;
  for (const char b : bytes) {
    char text[4];
    // Without the cast a negative char would be widened to an int, and 0xf0 would print as
    // fffffff0.
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned char>(b));
    out += text;
  }
  return out;
}

// 1.235 with two decimals rounds to 1.24 and packs as 00124c. 999.995 would round to 1000.00, one
// digit too many, hence code 13.
TEST(DecimalTest, ConversionsByTable) {
  const struct {
    int type, sign, encoding;
    const char* pattern;
    const char* number;
    int code;
    const char* bytes;
  } cases[] = {
      {1, 6, 0, "S9(3)", "123", 0, "123c"},     {1, 6, 0, "S9(3)", "-123", 0, "123d"},
      {1, 6, 0, "S9(4)", "7", 0, "00007c"},     {1, 6, 0, "S9(3)V99", "1.235", 0, "00124c"},
      {1, 6, 0, "S9(3)V99", "999.995", 13, ""}, {1, 6, 0, "S9(3)", "1234", 13, ""},
      {1, 6, 0, "9(3)", "-1", 12, ""},          {1, 6, 0, "999PP", "12345", 0, "123c"},
      {1, 6, 0, "PP99", ".0012", 0, "012c"},    {1, 6, 0, "PP99", ".0112", 13, ""},
      {2, 2, 0, "S9(2)", "-7", 0, "f0d7"},      {2, 2, 1, "S9(2)", "-7", 0, "3077"},
      {2, 1, 0, "S9(2)", "7", 0, "c0f7"},       {2, 3, 1, "S9(2)", "-7", 0, "2d3037"},
      {2, 4, 0, "S9(2)", "7", 0, "f0f74e"},     {2, 6, 1, "9(3)", "42", 0, "303432"},
      {2, 6, 0, "9(3)", "4x", 14, ""},          {0, 6, 0, "9(3)", "1", 1, ""},
      {2, 5, 0, "S9(3)", "1", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.number);
    ZemCblDecimal decimal(c.type, c.sign, 0, 0, 0);
    decimal.encoding = c.encoding;
    vobcbl::ZemErrorCode rc = decimal.setPattern(c.pattern);
    // Each step runs if the one before succeeded, so rc holds the first failure.
    if (!rc.failed()) rc = decimal.validate();
    std::string bytes;
    if (!rc.failed()) rc = decimal.convertToCobol(c.number, bytes);
    EXPECT_EQ(rc.code(), c.code);
    // Failing rows expect no bytes, so a conversion that refuses its number must leave the output
    // empty.
    EXPECT_EQ(hex(bytes), c.bytes);
  }
}

TEST(DecimalTest, CodeTexts) {
  EXPECT_EQ(vobcbl::ZemErrorCode(13).getString(),
            "Number is too big to be converted to packed/zoned.");
  EXPECT_EQ(vobcbl::ZemErrorCode(22).getString(),
            "'S' should be the first symbol of packed/zoned pattern");
  // 0 and 23 lie just outside the codes 1 to 22 and have no text.
  EXPECT_EQ(vobcbl::ZemErrorCode(0).getString(), "");
  EXPECT_EQ(vobcbl::ZemErrorCode(23).getString(), "");
}

}  // namespace
