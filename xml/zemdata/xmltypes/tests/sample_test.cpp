/*
 * Checks the sample values that type information generates for message templates and the shared
 * table of built-in types. Samples start from a name or a fixed value and are then fitted to the
 * facets of the element's type. The counter passed by reference is what ties several samples
 * together: ID types use it up, other strings leave it alone.
 */
#include <gtest/gtest.h>

#include "type_fixture.h"
#include "zemdata/xml_builtin_types.h"
#include "zemdata/xml_type_infos.h"

namespace {

class SampleTest : public ::testing::Test {
 protected:
  std::u16string sample(const char16_t* element, const char16_t* name, int32_t& counter) {
    return types.info(element).getSampleValue(VobUniString(name), counter).toUString();
  }
  // Starts a new counter on each call, for samples that do not depend on earlier ones.
  std::u16string sample(const char16_t* element, const char16_t* name = u"n") {
    int32_t counter = 0;
    return sample(element, name, counter);
  }

  TypesSchema types;
};

TEST_F(SampleTest, StringsCarryTheNameFittedToTheLengthFacet) {
  EXPECT_EQ(sample(u"string", u"title"), u"__title__");
  // "__id__" has six characters: the longer type pads it with underscores to eight, the shorter
  // one cuts it to three.
  EXPECT_EQ(sample(u"longToken", u"id"), u"__id____");
  EXPECT_EQ(sample(u"shortToken", u"id"), u"__i");
  EXPECT_EQ(sample(u"language"), u"en");
  EXPECT_EQ(sample(u"mixed", u"text"), u"__text__");
  // A huge minimum length pads no further than the sample limit.
  EXPECT_EQ(sample(u"hugeToken").size(), 65536u);
}

TEST_F(SampleTest, IdSamplesCountAcrossTheMessage) {
  // The counter is put into the text first and raised afterwards, so 4 gives "__key4__" and leaves
  // 5. This keeps ID samples distinct even when the name repeats.
  int32_t counter = 4;
  EXPECT_EQ(sample(u"key", u"key", counter), u"__key4__");
  EXPECT_EQ(counter, 5);
  EXPECT_EQ(sample(u"key", u"key", counter), u"__key5__");
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(sample(u"string", u"key", counter), u"__key__");
  EXPECT_EQ(counter, 6);
}

TEST_F(SampleTest, EnumerationsGiveTheirFirstValue) { EXPECT_EQ(sample(u"choice"), u"7"); }

TEST_F(SampleTest, IntegersMoveIntoTheirRange) {
  EXPECT_EQ(sample(u"int"), u"1");
  EXPECT_EQ(sample(u"positive"), u"1");
  // The starting value 1 moves only as far as the range demands: to 6 when it must exceed five, to
  // -1 when it must be below zero.
  EXPECT_EQ(sample(u"aboveFive"), u"6");
  EXPECT_EQ(sample(u"minusOne"), u"-1");
  EXPECT_EQ(sample(u"belowZero"), u"-1");
  EXPECT_EQ(sample(u"negative"), u"-1");
}

struct ValueSample {
  const char16_t* element;
  const char16_t* sample;
};

TEST_F(SampleTest, ValueTypesWriteTheEntrySampleTheirWay) {
  // The date types show parts of one sample date: 2010-05-06 gives "--05--" as a month and "---06"
  // as a day.
  const ValueSample cases[] = {
      {u"boolean", u"true"},
      {u"bit", u"1"},
      {u"hex", u"102030"},
      {u"base64", u"ECAw"},
      {u"decimal", u"1.1"},
      {u"money", u"1.1"},
      // The duration value writes all nine fraction digits of its seconds.
      {u"duration", u"P2Y3M4DT5H6M7.567000000S"},
      {u"dateTime", u"2010-05-06T10:20:30.123"},
      {u"plainTime", u"10:20:30"},
      {u"date", u"2010-05-06"},
      {u"gMonth", u"--05--"},
      {u"gDay", u"---06"},
      {u"anyURI", u"http://www.example.com/my"},
      {u"group", u""},
      {u"dated", u"2010-05-06"},
  };
  for (const ValueSample& c : cases)
    EXPECT_EQ(sample(c.element), c.sample) << VobUniString(c.element).toString();
}

TEST(BuiltinTypes, TableEntriesAreTheirOwnComplexTypes) {
  const ZemDcXmlBuiltinTypes& table = ZemDcXmlBuiltinTypes::get();
  EXPECT_EQ(&table, &ZemDcXmlBuiltinTypes::get());
  const ZemDcXmlBuiltinType& int32 = table.getEntry(ZemDcXmlBuiltinTypes::INT32);
  EXPECT_EQ(int32.getTypeId(), ZEMDC_INT32);
  // Comparing addresses shows that both getters return one shared list, not two equal ones.
  EXPECT_EQ(&int32.getComplexType().getCanSetTypes(), &int32.getComplexType().getSupportedTypes());
  EXPECT_TRUE(int32.getComplexType().getConvertToTypes().isEmpty());
  const ZemDcXmlBuiltinDateType& time = table.getDateEntry(ZemDcXmlBuiltinTypes::TIME);
  EXPECT_TRUE(time.hasTime());
  EXPECT_EQ(time.getProbeText().toUString(), u"00:00:00");
  EXPECT_FALSE(table.getDateEntry(ZemDcXmlBuiltinTypes::GYEAR).hasTime());
  const ZemDcComplexType& plain = table.getPlainString();
  EXPECT_EQ(&plain.getConvertToTypes(), &plain.getCanSetTypes());
  EXPECT_EQ(plain.getCanSetTypes().at(0), ZEMDC_STRING);
  VobRc rc;
  // The table entry cannot parse a prefixed name by itself and throws, where an ordinary bad text
  // would be reported through rc.
  EXPECT_THROW(table.getEntry(ZemDcXmlBuiltinTypes::QNAME)
                   .parse(rc, VobFastHeapRef(), VobUniString(u"a:b"), 0),
               VobError);
}

}  // namespace
