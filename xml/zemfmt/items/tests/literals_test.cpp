// Text and binary literals read and written where a syntax object applies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "vobcore/version.h"
#include "vobutil/return_codes.h"
#include "zemfmt/def_text.h"
#include "zemfmt/formatter.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_literals.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;

namespace {

struct LiteralRun : ::testing::Test {
  // The order of these members matters, since each initialiser uses the one before it. A change
  // made through owner is also seen through ownerDef, which the version test depends on.
  Defs defs;
  VobStringDefImpl& owner = defs.string(VobRange(1), u":fmt:X");
  const VobDataDef& ownerDef = Defs::handle(owner);

  // Parses the literal from the record as the named syntax object.
  template <typename Literal>
  std::string parseAs(const std::u16string& value, const std::string& record, const char* name,
                      int32_t* length = nullptr, uint32_t* position = nullptr,
                      std::string* definition = nullptr) {
    ZemDataBuffer input = bytes(record);
    ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
    // Made outside errorOf, so a refused literal leaves this helper as an exception instead of
    // being returned as text.
    Literal literal(parser, ownerDef, value);
    // The scope must last through parse, because the mismatch message and the definition text both
    // take the name from the actor.
    ZemActionNameScope scope(parser, name);
    const std::string error = errorOf([&] { literal.parse(parser); }, nullptr, definition);
    // Fetched after a failure too, which lets the tests see the -1 that an unmatched literal
    // leaves behind.
    if (length) *length = literal.getLength();
    if (position) *position = parser.getReader().getPosition();
    return error;
  }
  template <typename Literal>
  std::string formatted(const std::u16string& value) {
    ZemDataBuffer out;
    ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
    Literal literal(formatter, ownerDef, value);
    EXPECT_TRUE(literal.format(formatter));
    return text(out);
  }
};

TEST_F(LiteralRun, TextLiteralMatchesOrNamesWhatWasRead) {
  int32_t length = 0;
  EXPECT_EQ(parseAs<ZemRawTextLiteral>(u",", ",", "Delimiter", &length), "");
  EXPECT_EQ(length, 1);
  std::string definition;
  EXPECT_THAT(parseAs<ZemRawTextLiteral>(u",", ";", "Delimiter", &length, nullptr, &definition),
              StartsWith("Parsed Delimiter ';' does not match required ','."));
  EXPECT_EQ(length, -1);
  EXPECT_FALSE(zemDefText(ownerDef).empty());
  EXPECT_EQ(definition, zemDefText(ownerDef) + ".Delimiter");

  // Too few bytes left: nothing is read and the position stays.
  uint32_t position = 9;
  // The position starts at 9 so that the expected 0 can only come from the reader. The two bytes
  // present are neither consumed nor named in the message.
  EXPECT_THAT(parseAs<ZemRawTextLiteral>(u"TAG", "TA", "Tag", nullptr, &position),
              StartsWith("Parsed Tag '' does not match required 'TAG'."));
  EXPECT_EQ(position, 0u);

  // An empty literal matches at the end of the record and has length 0, which differs from the -1
  // of a failure.
  EXPECT_EQ(parseAs<ZemRawTextLiteral>(u"", "", "Suffix", &length), "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(formatted<ZemRawTextLiteral>(u""), "");
  // The stored text has four characters, and its backslash escape becomes one tab when the literal
  // is made, so three are written.
  EXPECT_EQ(formatted<ZemRawTextLiteral>(u"a\\tb"), "a\tb");
}

TEST_F(LiteralRun, BinaryLiteralComparesBytesAndShortensLongHex) {
  int32_t length = 0;
  EXPECT_EQ(parseAs<ZemRawBinLiteral>(u"0D0A", "\r\n", "Suffix", &length), "");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(formatted<ZemRawBinLiteral>(u"0d0a"), "\r\n");
  // Sixteen bytes make 32 digits, just over the limit of 30, so both sides of the message are
  // shortened. The letter x is 78 in hex.
  const std::u16string sixteen = u"000102030405060708090A0B0C0D0E0F";
  const std::string expected =
      "Parsed Tag '7878787878...87878787878' does not match required "
      "'0001020304...A0B0C0D0E0F'.";
  EXPECT_THAT(parseAs<ZemRawBinLiteral>(sixteen, std::string(16, 'x'), "Tag"),
              StartsWith(expected));
  // Fifteen bytes give exactly 30 digits, the longest text that stays whole.
  EXPECT_EQ(zemShortHex(std::string(15, '\x11')), std::string(30, '1'));
  EXPECT_EQ(zemShortHex(std::string(16, '\x11')), "1111111111...11111111111");
}

TEST_F(LiteralRun, InvalidLiteralTextsAreRefusedWhenMade) {
  ZemDataBuffer out;
  ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
  uint32_t code = 0;
  // G is not a hex digit, so the constructor itself throws and no parse or format is needed.
  errorOf([&] { ZemRawBinLiteral(formatter, ownerDef, u"0G"); }, &code);
  EXPECT_EQ(code, VOBRC_INVALID_OBJECT);
  // Older definitions write byte lists, so hex digits do not read there.
  owner.setVersion(VobVersion(310));
  errorOf([&] { ZemRawBinLiteral(formatter, ownerDef, u"0D0A"); }, &code);
  EXPECT_EQ(code, VOBRC_INVALID_OBJECT);
  code = 0;
  // Decimal 13 and 10 are carriage return and line feed, the same bytes that 0D0A stands for in
  // newer definitions.
  ZemRawBinLiteral list(formatter, ownerDef, u"13 10");
  EXPECT_EQ(list.getBytes(), "\r\n");
  // The backslash at the end has nothing to escape, which the text constructor refuses.
  errorOf([&] { ZemRawTextLiteral(formatter, ownerDef, u"ends\\"); }, &code);
  EXPECT_EQ(code, VOBRC_INVALID_OBJECT);
}

}  // namespace
