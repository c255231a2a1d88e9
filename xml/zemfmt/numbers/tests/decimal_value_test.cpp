// The direct road of packed and zoned values against the road through
// number text: where it takes a field, the same class and canonical text;
// where it leaves one (bad bytes, a fraction a big integer rounds), it
// gives nothing and the text road decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zemdata/number_values.h"
#include "zemfmt/decimal_value.h"

namespace {

using D = ZemCblDecimal;

struct Case {
  D decimal;
  ZemDcTypeId type;
  std::string bytes;
  bool direct;  // the direct road takes it
};

D packed(int32_t digits, int32_t point, D::Encoding encoding = D::ENCODING_EBCDIC,
         bool blank = false) {
  D decimal(digits, point, encoding, blank);
  EXPECT_FALSE(decimal.validate().isError());
  return decimal;
}

D zoned(int32_t digits, int32_t point, D::Sign sign, D::Encoding encoding, bool blank = false) {
  D decimal(digits, point, sign, encoding, blank);
  EXPECT_FALSE(decimal.validate().isError());
  return decimal;
}

std::string bytesOf(const char* text, size_t length) { return std::string(text, length); }

// "class:text" of a number value, or "error:" and the text road's error.
std::string describe(const ZemDcRef<ZemDcValue>& value, const std::string& error) {
  if (!value) return "error:" + error;
  const VobUniString* text = nullptr;
  if (auto* integer = static_cast<ZemDcBigInteger*>(value->cast(ZEMDC_BIGINTEGER)))
    text = &integer->getText();
  else if (auto* decimal = static_cast<ZemDcDecimal*>(value->cast(ZEMDC_DECIMAL)))
    text = &decimal->getText();
  if (!text) return "other class";
  return std::to_string(value->getClassId()) + ":" + text->toString();
}

TEST(DecimalValue, DirectRoadGivesWhatTheTextRoadGives) {
  constexpr auto E = D::ENCODING_EBCDIC;
  constexpr auto A = D::ENCODING_ASCII;
  constexpr auto DEC = ZEMDC_DECIMAL;
  constexpr auto INT = ZEMDC_BIGINTEGER;
  const std::vector<Case> cases{
      // Packed: any sign half-byte from A up, B and D negative.
      {packed(4, 2), DEC, bytesOf("\x00\x12\x3C", 3), true},
      {packed(4, 2), DEC, bytesOf("\x00\x12\x3F", 3), true},
      {packed(4, 2), DEC, bytesOf("\x00\x12\x3A", 3), true},
      {packed(4, 2), DEC, bytesOf("\x00\x12\x3B", 3), true},
      {packed(4, 2), DEC, bytesOf("\x00\x12\x3D", 3), true},
      {packed(4, 2), DEC, bytesOf("\x00\x12\x39", 3), false},
      {packed(4, 2), DEC, bytesOf("\x00\x1A\x3C", 3), false},
      // The unused first half-byte of an even digit count is not read.
      {packed(4, 0), INT, bytesOf("\xF1\x23\x4C", 3), true},
      {packed(5, 0), INT, bytesOf("\x12\x34\x5D", 3), true},
      // Zeros, signed or not, and whole decimals.
      {packed(5, 2), DEC, bytesOf("\x00\x00\x0C", 3), true},
      {packed(5, 2), DEC, bytesOf("\x00\x00\x0D", 3), true},
      {packed(5, 0), INT, bytesOf("\x00\x00\x0D", 3), true},
      {packed(5, 2), DEC, bytesOf("\x12\x30\x0D", 3), true},
      {packed(5, 2), DEC, bytesOf("\x00\x01\x0C", 3), true},
      {packed(5, 2), DEC, bytesOf("\x10\x00\x1C", 3), true},
      // Most digits, all fraction, and scaling either way.
      {packed(31, 0), INT, std::string(15, '\x99') + "\x9D", true},
      {packed(31, 31), DEC, std::string(15, '\x99') + "\x9C", true},
      {packed(31, 31), DEC, std::string(15, '\x00') + "\x1C", true},
      {packed(3, 5), DEC, bytesOf("\x12\x3C", 2), true},
      {packed(3, 5), DEC, bytesOf("\x10\x0D", 2), true},
      {packed(3, -2), INT, bytesOf("\x12\x3C", 2), true},
      {packed(3, -2), INT, bytesOf("\x00\x0C", 2), true},
      // Wrong width; blanks only where blank means zero.
      {packed(4, 2), DEC, bytesOf("\x12\x3C", 2), false},
      {packed(4, 2, E, true), DEC, bytesOf("\x40\x40\x40", 3), true},
      {packed(4, 2, A, true), DEC, bytesOf("\x20\x20\x20", 3), true},
      {packed(4, 2, A, true), DEC, bytesOf("\x20\x40\x20", 3), false},
      {packed(4, 2), DEC, bytesOf("\x40\x40\x40", 3), false},
      // A big integer of a fraction is rounded by the text road.
      {packed(4, 2), INT, bytesOf("\x00\x12\x3C", 3), false},
      {packed(4, 2), INT, bytesOf("\x01\x20\x0C", 3), true},
      // Zoned EBCDIC: sign overpunched on the last or first digit.
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\xF2\xC3", true},
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\xF2\xD3", true},
      // The F zone in the sign's place is the host's plus.
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\xF2\xF3", true},
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\xC2\xD3", true},
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\xFA\xC3", false},
      {zoned(3, 0, D::SIGN_TRAILING, E), INT, "\xF1\x42\xC3", false},
      {zoned(3, 1, D::SIGN_LEADING, E), DEC, "\xD1\xF2\xF3", true},
      {zoned(3, 1, D::SIGN_LEADING, E), DEC, "\xF1\xF2\xF3", true},
      {zoned(3, 1, D::SIGN_LEADING, E), DEC, "\xE1\xF2\xF3", false},
      {zoned(3, 0, D::SIGN_NONE, E), INT, "\xF1\xF2\xF3", true},
      {zoned(3, 0, D::SIGN_NONE, E), INT, "\xC1\xF2\xC3", true},
      {zoned(3, 0, D::SIGN_NONE, E), INT, "\xF1\xF2\xD3", false},
      {zoned(3, 0, D::SIGN_TRAILING_SEPARATE, E), INT, "\xF1\xF2\xF3\x60", true},
      {zoned(3, 0, D::SIGN_LEADING_SEPARATE, E), INT, "\x4E\xF1\xF2\xF3", true},
      {zoned(3, 0, D::SIGN_LEADING_SEPARATE, E), INT, "\xF1\xF1\xF2\xF3", false},
      {zoned(3, 0, D::SIGN_LEADING_SEPARATE, E), INT, "\x4E\xC1\xF2\xF3", false},
      // Zoned ASCII: 3 is the positive zone, 7 the negative one.
      {zoned(18, 0, D::SIGN_TRAILING, A), INT, "000000000123456789", true},
      {zoned(18, 0, D::SIGN_TRAILING, A), INT, "00000000012345678\x79", true},
      {zoned(18, 0, D::SIGN_TRAILING, A), INT, "000000000000000000", true},
      {zoned(18, 0, D::SIGN_TRAILING, A), INT, "00000000000000000\x70", true},
      {zoned(5, 2, D::SIGN_TRAILING, A), DEC, "0012\x75", true},
      {zoned(5, 2, D::SIGN_TRAILING, A), DEC, "00120", true},
      {zoned(5, 2, D::SIGN_TRAILING, A), DEC, "0 120", false},
      {zoned(5, 2, D::SIGN_TRAILING, A), DEC, "0012:", false},
      {zoned(3, 0, D::SIGN_TRAILING_SEPARATE, A), INT, "123-", true},
      {zoned(3, 0, D::SIGN_LEADING_SEPARATE, A), INT, "+123", true},
      {zoned(3, 0, D::SIGN_LEADING_SEPARATE, A), INT, "*123", false},
      {zoned(3, 0, D::SIGN_NONE, A), INT, "123", true},
      {zoned(3, 2, D::SIGN_NONE, A, true), DEC, "   ", true},
      {zoned(3, 2, D::SIGN_NONE, A, true), DEC, " 1 ", false},
      {zoned(2, -3, D::SIGN_TRAILING, A), INT, "1\x72", true},
      {zoned(2, 4, D::SIGN_TRAILING, A), DEC, "1\x72", true},
  };
  const VobFastHeapRef heap = VobFastHeap::create(256);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::string error;
    const ZemDcRef<ZemDcValue> byText = zemDecimalValueByText(
        c.decimal, c.type, heap, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), error);
    const ZemDcRef<ZemDcValue> direct = zemDecimalValueDirect(
        c.decimal, c.type, heap, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(direct.get() != nullptr, c.direct) << "case " << i << ": " << describe(byText, error);
    if (direct) {
      EXPECT_EQ(describe(direct, ""), describe(byText, error)) << "case " << i;
    }
  }
}

TEST(DecimalValue, DirectRoadLeavesOtherClassesToTheTextRoad) {
  const VobFastHeapRef heap = VobFastHeap::create(256);
  const D decimal = packed(4, 2);
  for (ZemDcTypeId type : {ZEMDC_DOUBLE, ZEMDC_INT32, ZEMDC_STRING})
    EXPECT_FALSE(zemDecimalValueDirect(decimal, type, heap, "\x00\x12\x3C", 3)) << type;
}

}  // namespace
