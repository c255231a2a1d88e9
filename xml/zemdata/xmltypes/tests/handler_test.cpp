/*
 * Exercises type handlers directly, on text fields that count their reads and writes. A test names
 * an element of the types schema, gets a handler from the information of its type, and then sets
 * or gets values through it. The checks look at the text that arrives in the field, at the return
 * code and, for some types, at the cached value. Failing input is tested for what it leaves behind
 * as well as for its error.
 */
#include <gtest/gtest.h>

#include "namespaces/tests/ns_test_support.h"
#include "type_fixture.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_type_handlers.h"

namespace {

using FT = ZemDcXmlTypeHandler;

// Holds the schema whose type informations make the handlers, built anew for each test.
class HandlerTest : public ::testing::Test {
 protected:
  // Each call makes a new handler, so its cache is empty. A test about caching has to keep one
  // handler and use it throughout.
  ZemDcXmlTypeHandlerRef handler(const char16_t* element) {
    return types.info(element).createTypeHandler(VobFastHeapRef());
  }
  // The text that a field of the element's type gets for the value.
  std::u16string written(const char16_t* element, const ZemDcObjectRef& set, uint32_t options = 0) {
    // The field starts without text, so what is returned was written by this one set. A failed set
    // is reported but does not end the test.
    TextField field;
    VobRc rc;
    handler(element)->setValue(rc, &field, set, options);
    EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
    return field.text();
  }

  TypesSchema types;
};

TEST_F(HandlerTest, StringFieldRefusesCharactersNotAllowedInXml) {
  ZemDcXmlTypeHandlerRef strings = handler(u"string");
  TextField field(u"old");
  VobRc rc;
  // U+0001 is a character that XML 1.0 does not allow.
  strings->setValue(rc, &field, parsedValue(ZEMDC_STRING, u"a\u0001b"), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  EXPECT_EQ(std::string(rc.getMsg())
                .rfind("Cannot store text to XML, text contains not-allowed characters: ", 0),
            0u)
      << rc.getMsg();
  // The old text and the empty cache together show that a refused value reaches neither the field
  // nor the handler.
  EXPECT_EQ(field.text(), u"old");
  EXPECT_FALSE(static_cast<ZemDcXmlAtomicTypeHandler&>(*strings).getCachedValue());
}

TEST_F(HandlerTest, StringFieldCachesTheStringItWrote) {
  ZemDcXmlTypeHandlerRef strings = handler(u"string");
  auto& atomic = static_cast<ZemDcXmlAtomicTypeHandler&>(*strings);
  TextField field;
  VobRc rc;
  // The integer is converted before it is stored, so the cache holds the String and not the Int32
  // that was given.
  strings->setValue(rc, &field, parsedValue(ZEMDC_INT32, u"5"), 0);
  ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
  EXPECT_EQ(field.text(), u"5");
  ZemDcObjectRef cached = atomic.getCachedValue();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->getClassId(), ZEMDC_STRING);

  // The same object is expected, not an equal one. ZEMDC_NONE asks for no particular type, so the
  // cached string serves that too, and the field is not read.
  EXPECT_EQ(strings->getValue(rc, &field, ZEMDC_STRING, 0), cached);
  EXPECT_EQ(strings->getValue(rc, &field, ZEMDC_NONE, 0), cached);
  EXPECT_EQ(field.reads(), 0);

  // The cached string is no Int32, so the text is read and parsed once, and the number then takes
  // the string's place in the cache.
  ZemDcObjectRef number = strings->getValue(rc, &field, ZEMDC_INT32, 0);
  ASSERT_TRUE(number) << rc.getMsg();
  EXPECT_EQ(number->getClassId(), ZEMDC_INT32);
  EXPECT_EQ(field.reads(), 1);
  EXPECT_EQ(atomic.getCachedValue(), number);

  strings->reset();
  EXPECT_FALSE(atomic.getCachedValue());
}

TEST_F(HandlerTest, StringFieldsOfOldTextFormatDocumentsWriteOldForms) {
  ZemDcObjectRef bytes = parsedValue(ZEMDC_BINARY, u"0A0B");
  // The bytes 0A 0B are the bits 000010 100000 1011; padded with two zero bits they give the
  // base64 digits C, g and s, and "=" fills the group.
  EXPECT_EQ(written(u"string", bytes, ZemDcOptions::OPT_BINARY_BASE64), u"Cgs=");
  VobRc rc;
  // The expected text is taken from the value itself with COMPAT_FORMATS, so the test does not
  // depend on how the old form looks.
  ZemDcObjectRef oldForm =
      bytes->getObjectOfType(rc, ZEMDC_STRING, ZemDcOptions::COMPAT_FORMATS, VobFastHeapRef());
  ASSERT_TRUE(oldForm) << rc.getMsg();
  NsFieldDoc doc = nsParsedDoc("<r/>", ZemDcXmlDoc::OLD_TEXT_FORMAT);
  TextField field;
  // The handler gets the same options as before; what differs is that the field now belongs to a
  // document with OLD_TEXT_FORMAT.
  field.placeAt(&doc.root(), doc.doc.get());
  handler(u"string")->setValue(rc, &field, bytes, ZemDcOptions::OPT_BINARY_BASE64);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), stringOf(oldForm));
  EXPECT_NE(field.text(), u"Cgs=");
}

TEST_F(HandlerTest, ReadsParseTheFieldTextOnce) {
  ZemDcXmlTypeHandlerRef ints = handler(u"int");
  // The blanks around the number must not keep it from being parsed.
  TextField field(u" 42 ");
  VobRc rc;
  ZemDcObjectRef read = ints->getValue(rc, &field, ZEMDC_NONE, 0);
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(read->getClassId(), ZEMDC_INT32);
  EXPECT_EQ(static_cast<ZemDcInt32*>(read->cast(ZEMDC_INT32))->getInt32(), 42);
  // A number is also a comparable value and an object: the cache answers.
  EXPECT_EQ(ints->getValue(rc, &field, ZEMDC_NUMBER, 0), read);
  EXPECT_EQ(field.reads(), 1);

  TextField bad(u"x");
  EXPECT_FALSE(handler(u"int")->getValue(rc, &bad, ZEMDC_NONE, 0));
  EXPECT_NE(rc.getRc(), 0);
  // A field without text has an error code of its own, apart from that of a text that does not
  // parse.
  TextField missing;
  EXPECT_FALSE(handler(u"int")->getValue(rc, &missing, ZEMDC_NONE, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
}

TEST_F(HandlerTest, NoValueEmptiesTheField) {
  TextField field(u"7");
  VobRc rc;
  // A null reference as the value removes the text and is no error.
  handler(u"int")->setValue(rc, &field, ZemDcObjectRef(), 0);
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_FALSE(field.hasText());
}

TEST_F(HandlerTest, AValueThatDoesNotConvertLeavesTheFieldAlone) {
  TextField field(u"7");
  VobRc rc;
  handler(u"date")->setValue(rc, &field, parsedValue(ZEMDC_INT32, u"5"), 0);
  EXPECT_NE(rc.getRc(), 0);
  EXPECT_EQ(field.text(), u"7");
  // No write at all is expected: conversion has to succeed before the field is touched, so there
  // is no old text to restore.
  EXPECT_EQ(field.writes(), 0);
}

TEST_F(HandlerTest, DecimalDigitFacetsCutTheText) {
  VobRc rc;
  // The expected text comes from the helper, with three digits in all and one after the point. The
  // plain decimal below has no such facets and keeps its text.
  const VobUniString expected = ZemDcNumHelper::truncate(rc, VobUniString(u"12.345"), 3, 1);
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(u"money", parsedValue(ZEMDC_DECIMAL, u"12.345")), expected.toUString());
  EXPECT_EQ(written(u"decimal", parsedValue(ZEMDC_DECIMAL, u"12.345")), u"12.345");
}

TEST_F(HandlerTest, DateTimePatternDecidesFractionAndZone) {
  // The three types cover the three zone forms: "Z" only, no zone, and, without a pattern, an
  // offset. The -1 further down stands for fraction digits that no pattern has set.
  auto& millis = static_cast<ZemDcXmlDateTimeTypeInfo&>(types.info(u"millisUtc"));
  EXPECT_EQ(millis.getFractionDigits(), 3);
  EXPECT_EQ(millis.getZoneForm(), 1u);
  auto& plain = static_cast<ZemDcXmlDateTimeTypeInfo&>(types.info(u"plainTime"));
  EXPECT_EQ(plain.getFractionDigits(), 0);
  EXPECT_EQ(plain.getZoneForm(), 2u);
  auto& free = static_cast<ZemDcXmlDateTimeTypeInfo&>(types.info(u"dateTime"));
  EXPECT_EQ(free.getFractionDigits(), -1);
  EXPECT_EQ(free.getZoneForm(), 0u);

  // The fraction .5 is filled up to the three digits that the pattern demands.
  EXPECT_EQ(written(u"millisUtc", parsedValue(ZEMDC_DATETIME, u"2011-02-03T04:05:06.5Z")),
            u"2011-02-03T04:05:06.500Z");
  // The fraction is cut and the zone dropped without moving the time: 04:05:06 stays, although the
  // value had an offset of two hours.
  EXPECT_EQ(written(u"plainTime", parsedValue(ZEMDC_TIME, u"04:05:06.789+02:00")), u"04:05:06");
  EXPECT_EQ(written(u"dateTime", parsedValue(ZEMDC_DATETIME, u"2011-02-03T04:05:06.5+02:00")),
            u"2011-02-03T04:05:06.500+02:00");
}

TEST_F(HandlerTest, BooleanPatternChoosesWordsOrDigits) {
  EXPECT_EQ(written(u"boolean", ZemDcBool::get(true)), u"true");
  EXPECT_EQ(written(u"boolean", ZemDcBool::get(false)), u"false");
  EXPECT_EQ(written(u"bit", ZemDcBool::get(true)), u"1");
  // The string is first converted to a boolean and then written in the form of the type, so
  // "false" becomes "0".
  EXPECT_EQ(written(u"bit", parsedValue(ZEMDC_STRING, u"false")), u"0");
}

TEST_F(HandlerTest, ABooleanFieldRaisesForAValueThatIsNoBoolean) {
  TextField field;
  VobRc rc;
  ZemDcXmlTypeHandlerRef booleans = handler(u"boolean");
  // Unlike the date above, a value that does not convert is raised here as an exception, so
  // callers cannot rely on the return code alone.
  EXPECT_THROW(booleans->setValue(rc, &field, parsedValue(ZEMDC_STRING, u"maybe"), 0), VobError);
  EXPECT_FALSE(field.hasText());
}

TEST_F(HandlerTest, ZeroDurationsTakeTheFormThePatternAccepts) {
  // Only zero is rewritten: PT0H becomes the zero form chosen for the type, while PT5S in the last
  // check keeps its text.
  EXPECT_EQ(written(u"seconds", parsedValue(ZEMDC_DURATION, u"PT0H")), u"PT0S");
  EXPECT_EQ(written(u"duration", parsedValue(ZEMDC_DURATION, u"PT0S")), u"P0D");
  EXPECT_EQ(written(u"seconds", parsedValue(ZEMDC_DURATION, u"PT5S")), u"PT5S");
}

TEST_F(HandlerTest, BinaryFieldsKeepTheirEncoding) {
  ZemDcObjectRef bytes = parsedValue(ZEMDC_BINARY, u"0A0B");
  // The options ask for the other encoding each time. The encoding of the type wins, in writing
  // and in the read below.
  EXPECT_EQ(written(u"hex", bytes, ZemDcOptions::OPT_BINARY_BASE64), u"0A0B");
  EXPECT_EQ(written(u"base64", bytes, ZemDcOptions::OPT_BINARY_HEX), u"Cgs=");
  TextField field(u"Cgs=");
  VobRc rc;
  ZemDcObjectRef read =
      handler(u"base64")->getValue(rc, &field, ZEMDC_NONE, ZemDcOptions::OPT_BINARY_HEX);
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(static_cast<ZemDcBinary*>(read->cast(ZEMDC_BINARY))->getDataLen(), 2u);
}

TEST_F(HandlerTest, ElementOnlyContentTakesWhiteSpaceOnly) {
  ZemDcXmlTypeHandlerRef group = handler(u"group");
  TextField field(u"old");
  VobRc rc;
  group->setValue(rc, &field, parsedValue(ZEMDC_STRING, u" \n\t\r "), 0);
  EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
  EXPECT_EQ(field.text(), u" \n\t\r ");
  // One character other than white space is enough for refusal, and the white space stored before
  // stays in the field.
  group->setValue(rc, &field, parsedValue(ZEMDC_STRING, u" x "), 0);
  EXPECT_EQ(rc.getRc(), 20021);
  EXPECT_STREQ(rc.getMsg(), "XML element does not allow character data.");
  EXPECT_EQ(field.text(), u" \n\t\r ");
  EXPECT_THROW(group->getValue(rc, &field, ZEMDC_STRING, 0), VobError);
  // A given complex type information does not change an element-only type.
  EXPECT_EQ(&group->getComplexType(&field, FT::FT_SINGLE_ELEM, nullptr),
            &types.info(u"group").getComplexType(FT::FT_SINGLE_ELEM));
}

TEST_F(HandlerTest, SimpleContentUsesTheContentTypeWithItsOwnComplexTypes) {
  ZemDcXmlTypeHandlerRef dated = handler(u"dated");
  TextField field;
  VobRc rc;
  // The string is accepted because it converts to the date of the content type; the read below
  // gives a Date, not a String.
  dated->setValue(rc, &field, parsedValue(ZEMDC_STRING, u"2012-03-04"), 0);
  ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
  EXPECT_EQ(field.text(), u"2012-03-04");
  ZemDcObjectRef read = dated->getValue(rc, &field, ZEMDC_NONE, 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getClassId(), ZEMDC_DATE);
  // Addresses are compared, as each type information has complex types of its own: those of
  // "dated" must not be the ones of "date", although both hold dates.
  const ZemDcComplexType& single = dated->getComplexType(&field, FT::FT_SINGLE_ELEM, nullptr);
  EXPECT_EQ(&single, &types.info(u"dated").getComplexType(FT::FT_SINGLE_ELEM));
  EXPECT_NE(&single, &types.info(u"date").getComplexType(FT::FT_SINGLE_ELEM));
  EXPECT_TRUE(single.getCanSetTypes().isMember(ZEMDC_RAWGROUP));
}

TEST_F(HandlerTest, ParsingWithoutAFieldGivesTheEntryType) {
  VobRc rc;
  ZemDcObjectRef read = types.info(u"byte").parseValue(rc, VobUniString(u"-5"), 0);
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(read->getClassId(), ZEMDC_INT8);
  // 300 is above 127, the largest Int8, so there is no value instead of a wrapped one.
  EXPECT_FALSE(types.info(u"byte").parseValue(rc, VobUniString(u"300"), 0));
  EXPECT_NE(rc.getRc(), 0);
  // The return code still holds the error of the parse before, so only the value is checked here.
  read = types.info(u"anyURI").parseValue(rc, VobUniString(u"urn:x"), 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(stringOf(read), u"urn:x");
}

}  // namespace
