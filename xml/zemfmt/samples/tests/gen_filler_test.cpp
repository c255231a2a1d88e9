// Sample records: strings cut and filled to their width, array sizes,
// binaries by width and format, listed values first, numbers by type, and
// a filled record that writes and reads back.
#include "zemfmt/gen_filler.h"

#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"
#include "zemdata/date_time.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// The counter is taken by reference, so a test picks the number a sample starts from and can check
// afterwards how far filling moved it on.
ZemDcRef<ZemDcRawField> filled(const VobDataDef& def, uint32_t& counter) {
  const auto tree = newTree(def);
  ZemGenFiller filler(ZemDcRef<ZemDcField>(tree.get()), counter);
  def.accept(filler);
  return tree;
}

// Callers must pass 7, because the check inside expects the counter to end at exactly 8.
std::u16string sampleText(VobRange width, bool pad, uint32_t counter) {
  Defs defs;
  auto& def = defs.string(width);
  if (pad) def.setPad(literal(u" "));
  const auto tree = filled(Defs::handle(def), counter);
  EXPECT_EQ(counter, 8u) << "a string takes one number";
  return textOf(tree);
}

TEST(GenFillerTest, StringsAreCutOrFilledToTheirWidth) {
  // String_7 has 8 characters. An upper bound of 5 cuts it to Strin, and a lower bound of 12 adds
  // four underscores, but only without a pad: with one, the value keeps its own 8 characters.
  EXPECT_EQ(sampleText(VobRange(3, 5), false, 7), u"Strin");
  EXPECT_EQ(sampleText(VobRange(12, 20), false, 7), u"String_7____");
  EXPECT_EQ(sampleText(VobRange(12, 20), true, 7), u"String_7");
  EXPECT_EQ(sampleText(VobRange(0, VobRange::kUnbounded), false, 7), u"String_7");
}

TEST(GenFillerTest, ArraysGetThreeElementsWithinTheirCardinality) {
  // Three elements are the aim, and the range overrules it: at least 5 raises the count to 5, at
  // most 2 lowers it to 2.
  struct Case {
    VobRange range;
    uint32_t elements;
  } cases[] = {{VobRange(0, VobRange::kUnbounded), 3}, {VobRange(5, 10), 5}, {VobRange(1, 2), 2}};
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& group = defs.group(u":fmt:G");
    GroupDefs::add(group, defs.text(u":fmt:s"), u"s", c.range);
    // Starting at 1 and taking one number per element makes the last element's number equal to the
    // element count, which the last check relies on.
    uint32_t counter = 1;
    const auto tree = filled(Defs::handle(group), counter);
    const auto array = arrayOf(child(tree, 0));
    EXPECT_EQ(array->getLen(), c.elements);
    EXPECT_EQ(textOf(array->getRawAt(0)), u"String_1");
    EXPECT_EQ(textOf(array->getRawAt(c.elements - 1)),
              VobUniString(("String_" + std::to_string(c.elements)).c_str()).toUString());
  }
}

TEST(GenFillerTest, BinariesTakeTheirWidthInCounterBytes) {
  // Widths count bytes in binary format but characters in text format: 8 characters hold 4 bytes
  // as hex and 6 as base64. In the last row 5 bytes would already use all 10 characters as digits,
  // leaving no room for line breaks, so 4 are expected.
  struct Case {
    VobRange width;
    VobPrimitiveDefScope::Format format;
    VobBinaryDefScope::TextPresentation presentation;
    int32_t lineLength;
    size_t bytes;
  } cases[] = {
      {VobRange(0, VobRange::kUnbounded), VobPrimitiveDefScope::BINARY, VobBinaryDefScope::HEX, 0,
       10},
      {VobRange(4, 6), VobPrimitiveDefScope::BINARY, VobBinaryDefScope::HEX, 0, 6},
      {VobRange(20, 30), VobPrimitiveDefScope::BINARY, VobBinaryDefScope::HEX, 0, 20},
      {VobRange(0, VobRange::kUnbounded), VobPrimitiveDefScope::TEXT, VobBinaryDefScope::HEX, 0,
       10},
      {VobRange(8), VobPrimitiveDefScope::TEXT, VobBinaryDefScope::HEX, 0, 4},
      {VobRange(0, 8), VobPrimitiveDefScope::TEXT, VobBinaryDefScope::BASE64, 0, 6},
      {VobRange(10), VobPrimitiveDefScope::TEXT, VobBinaryDefScope::HEX, 4, 4},
  };
  for (const Case& c : cases) {
    Defs defs;
    auto& def = defs.binary(c.width, c.format);
    if (c.format == VobPrimitiveDefScope::TEXT) {
      def.setTextPresentation(c.presentation);
      if (c.lineLength) def.setMaxLineLength(c.lineLength);
    }
    // Only the low byte of the counter, 0x41, goes into the sample and is repeated over its
    // length. The whole binary takes one number, hence 0x142 afterwards.
    uint32_t counter = 0x141;
    const auto tree = filled(Defs::handle(def), counter);
    EXPECT_EQ(binaryOf(tree), std::string(c.bytes, '\x41')) << c.width.lbound();
    EXPECT_EQ(counter, 0x142u);
    // Without line breaks the sample fits its width when written.
    if (c.format == VobPrimitiveDefScope::TEXT && c.lineLength == 0) {
      EXPECT_EQ(errorOf([&] { format(tree); }), "") << c.width.lbound();
    }
  }
}

TEST(GenFillerTest, NumbersByTypeAndListedValuesFirst) {
  using N = VobNumberDefScope;
  // Unsigned types give positive samples, signed ones and doubles negative. With a counter of 7,
  // wider types add the largest value of a narrower one: 262 is 255 + 7, 134 is 127 + 7 and 32774
  // is 32767 + 7.
  struct Case {
    N::BinaryPresentation type;
    int32_t value;
  } cases[] = {
      {N::UINT8, 7},      {N::INT8, -7},      {N::UINT16, 262},    {N::INT16, -134},
      {N::UINT32, 32774}, {N::INT64, -32774}, {N::DOUBLE, -32774},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    uint32_t counter = 7;
    const auto tree = filled(Defs::handle(defs.binaryNumber(u":fmt:n", c.type)), counter);
    VobRc rc;
    EXPECT_EQ(zemAsPrimitive(tree)->getInt(rc), c.value);
    EXPECT_EQ(counter, 8u);
  }
  GroupDefs defs;
  // Three fills share this counter and it ends at 8, so just the unlisted number took one,
  // although its text is 1 and not 7.
  uint32_t counter = 7;
  auto& text = defs.textNumber(u":fmt:t", VobRange(1, 5));
  EXPECT_EQ(textOf(filled(Defs::handle(text), counter)), u"1");
  auto& listed = defs.textNumber(u":fmt:l", VobRange(1, 5));
  listed.setRestriction(Defs::values({u"42", u"43"}));
  EXPECT_EQ(textOf(filled(Defs::handle(listed), counter)), u"42");
  auto& word = defs.text(u":fmt:w");
  word.setRestriction(Defs::values({u"YES", u"NO"}));
  EXPECT_EQ(textOf(filled(Defs::handle(word), counter)), u"YES");
  EXPECT_EQ(counter, 8u) << "listed values take no number";
}

// Decimals whose digits all lie after the point get one unit of their last
// digit, which their record holds; others keep 1.
TEST(GenFillerTest, DecimalsWithoutIntegerDigitsGetAValueTheyHold) {
  using N = VobNumberDefScope;
  // The point counts places after the decimal point and may exceed the digits: 2 digits with point
  // 4 hold 0.0001 as 01. With 3 digits and point 1, two integer digits remain, so the value 1 is
  // written as 010.
  struct Case {
    bool packed;
    int32_t digits;
    int32_t point;
    std::string record;
  } cases[] = {
      {false, 2, 2, "01"},
      {false, 2, 4, "01"},
      {false, 2, 5, "01"},
      {false, 3, 1, "010"},
      {true, 2, 4, std::string("\x00\x1c", 2)},
      {true, 3, 3, std::string("\x00\x1c", 2)},
      {true, 3, 0, std::string("\x00\x1c", 2)},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& def = defs.make<VobNumberDefImpl>(u":fmt:d");
    if (c.packed)
      def.setBinaryPresentation(VobTypeHolder<N::BinaryPresentation>(N::PACKED_DECIMAL));
    else
      def.setTextPresentation(N::ZONED_DECIMAL);
    def.setNumberOfDigits(c.digits);
    def.setPointLocation(c.point);
    // Packed decimals use half a byte per digit and another half for the sign, so 2 and 3 digits
    // both fill two bytes, 00 1C for a last digit of 1.
    def.updatePackedZonedWidth();
    uint32_t counter = 1;
    std::string written;
    EXPECT_EQ(errorOf([&] { written = format(filled(Defs::handle(def), counter)); }), "")
        << c.digits << " digits, point " << c.point;
    EXPECT_EQ(written, c.record) << c.digits << " digits, point " << c.point;
  }
}

TEST(GenFillerTest, DateTimesBySampleKind) {
  // Month, day, hour, minute and second all differ in the sample, so exchanged parts would show.
  // The counter stays at 1 because these samples take no number.
  struct Case {
    const char16_t* pattern;
    const char* text;
  } cases[] = {{u"YYYY-MM-DD", "2001-02-03"},
               {u"HH:mm:ss.SSS", "01:02:03.999"},
               {u"YYYYMMDDHHmmss.SSS", "20010203040506.999"}};
  for (const Case& c : cases) {
    Defs defs;
    auto& def = defs.make<VobDateTimeDefImpl>(u":fmt:D");
    def.setTextPresentation(c.pattern);
    uint32_t counter = 1;
    EXPECT_EQ(format(filled(Defs::handle(def), counter)), c.text);
    EXPECT_EQ(counter, 1u);
  }
}

TEST(GenFillerTest, AVariantIsAnInternalError) {
  GroupDefs defs;
  // The string tree merely gives the filler a field to hold; the variant definition it is sent
  // through below is what raises the error.
  const auto tree = newTree(Defs::handle(defs.text(u":fmt:s")));
  uint32_t counter = 1;
  ZemGenFiller filler(ZemDcRef<ZemDcField>(tree.get()), counter);
  try {
    Defs::handle(defs.make<VobVariantDefImpl>(u":fmt:V")).accept(filler);
    ADD_FAILURE() << "filled";
  } catch (const ZemGenError& error) {
    EXPECT_STREQ(error.what(), "Internal error");
  }
}

TEST(GenFillerTest, AFilledRecordWritesAndReadsBack) {
  GroupDefs defs;
  auto& line = defs.delimited(u":fmt:L", Scope::BETWEEN, Scope::ORDERED, u";");
  line.setSuffix(literal(u"|"));
  GroupDefs::add(line, defs.text(u":fmt:s", VobRange(1, 12)), u"s");
  GroupDefs::add(line, defs.binaryNumber(u":fmt:n", VobNumberDefScope::INT16), u"n");
  auto& group = defs.group(u":fmt:R");
  GroupDefs::add(group, defs.text(u":fmt:h", VobRange(4)), u"h");
  GroupDefs::add(group, line, u"line", VobRange(1, 5));
  uint32_t counter = 1;
  const auto tree = filled(Defs::handle(group), counter);
  const std::string written = format(tree);
  // The header cuts String_1 to its 4 characters and the first line's string takes number 2,
  // making 4 + 8 + 1 = 13 characters with the separator. The comparison stops there because the
  // bytes of a binary number follow.
  EXPECT_EQ(written.substr(0, 13), "StriString_2;");
  EXPECT_EQ(format(parse(Defs::handle(group), written)), written);
}

}  // namespace
