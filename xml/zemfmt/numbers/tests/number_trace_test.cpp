// The trace lines of number fields: entry and exit of the text operations,
// the known length a prefix gave, and the value a binary field read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "number_fixture.h"

using namespace zemtest;
using ::testing::HasSubstr;
using ::testing::Not;
using N = VobNumberDefScope;
using P = VobPrimitiveDefScope;

namespace {

// The definition shows up in the trace by its id, here the :fmt:T that textNumber gives by
// default.
TEST(NumberTrace, TextOperationsTraceEntryWithTheDefinitionAndExit) {
  Defs defs;
  const VobDataDef& def = Defs::handle(textNumber(defs, N::INTEGER, VobRange(1, 5)));
  // The result is checked inside the traced call, so the trace is known to belong to a parse that
  // succeeded.
  const std::string parsed = tracedBy([&] { EXPECT_EQ(numberOf(parse(def, "42")), "42"); });
  EXPECT_THAT(parsed, HasSubstr("parseTextValue: Entry"));
  EXPECT_THAT(parsed, HasSubstr("parseTextValue: Args - def(:fmt:T) "));
  EXPECT_THAT(parsed, HasSubstr("parseTextValue: Exit"));
  // The field has an open width and no length prefix, so no length is known beforehand and the
  // line must be missing.
  EXPECT_THAT(parsed, Not(HasSubstr("Has known length")));
  const std::string formatted = tracedBy([&] { EXPECT_EQ(format(treeWith(def, u"7")), "7"); });
  for (const char* line : {"formatTextValue: Args - def(:fmt:T) ", "formatTextValue: Exit",
                           "formatTextNumberToStr: Args - def(:fmt:T) "})
    EXPECT_THAT(formatted, HasSubstr(line));
}

// The record 03123 splits into the two-digit length 03 and the value 123. No length options are
// set, so the 3 counts the value alone.
TEST(NumberTrace, AKnownLengthIsTraced) {
  Defs defs;
  // The length field has its own id, apart from the :fmt:T of the value it belongs to.
  auto& length = textNumber(defs, N::INTEGER, VobRange(2), u":fmt:L");
  auto& value = textNumber(defs, N::INTEGER, VobRange(1, 9));
  value.setPrefixType(P::LENGTH);
  value.setLength(VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&length))));
  const VobDataDef& def = Defs::handle(value);
  const std::string all = tracedBy([&] { EXPECT_EQ(numberOf(parse(def, "03123")), "123"); });
  EXPECT_THAT(all, HasSubstr("parseTextValue: Has known length: 3"));
}

TEST(NumberTrace, BinaryFieldsTraceTheParsedValue) {
  Defs defs;
  const VobDataDef& int16 = Defs::handle(binaryNumber(defs, N::INT16));
  // The bytes FF FE are -2 only with the high byte first; read the other way round they would be
  // -257.
  EXPECT_THAT(tracedBy([&] { parse(int16, "\xFF\xFE", kBigEndian); }),
              HasSubstr("parseBinValue: Parsed number: Int16(-2)"));
  // Four digits with the point at 2: the bytes 00 12 3C hold the digits 0123 after a filler
  // half-byte, then the sign C, which makes 1.23.
  const VobDataDef& money = Defs::handle(packed(defs, 4, 2));
  EXPECT_THAT(tracedBy([&] { parse(money, std::string("\x00\x12\x3C", 3)); }),
              HasSubstr("parseBinValue: Parsed number: Decimal(1.23)"));
}

}  // namespace
