// 64-bit integers through an element of type xs:double: set as a map sets
// them, written to the document, read back as the integer type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "double_doc.h"
#include "type_fixture.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_typed_field.h"
#include "zemutil/return_codes.h"

namespace {

ZemDcRef<DoubleDoc> doubleDoc(const std::string& text) {
  VobRc rc;
  ZemDcRef<DoubleDoc> doc(new DoubleDoc(rc, "<n>" + text + "</n>"));
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  return doc;
}

// The element's text in the document.
std::string elementText(ZemDcXmlDoc& doc) {
  return ZemDcXmlTypedField::getText(doc.getRoot()->getElement()).toString();
}

template <typename Value>
ZemDcObjectRef made(typename Value::ValueType n) {
  return ZemDcObjectRef(zemDcCreate<Value>(VobFastHeapRef(), n));
}

TEST(DoubleField, SixtyFourBitIntegersAreWrittenAndReadExactly) {
  const struct {
    ZemDcObjectRef value;
    const char* text;
  } cases[] = {
      // Beyond 2^53 a double would round: the integer's own text.
      {made<ZemDcInt64>(-123456789012345678), "-123456789012345678"},
      {made<ZemDcInt64>((int64_t{1} << 53) + 1), "9007199254740993"},
      {made<ZemDcInt64>(int64_t{1} << 53), "9007199254740992"},
      {made<ZemDcInt64>(INT64_MAX), "9223372036854775807"},
      {made<ZemDcInt64>(INT64_MIN), "-9223372036854775808"},
      {made<ZemDcUInt64>(UINT64_MAX), "18446744073709551615"},
      {made<ZemDcUInt64>((uint64_t{1} << 53) + 1), "9007199254740993"},
      // What a double holds keeps the double's form.
      {made<ZemDcInt64>((int64_t{1} << 53) - 1), "9.007199254740991E15"},
      {made<ZemDcInt64>(-1), "-1.0E0"},
      {made<ZemDcInt64>(0), "0"},
      {made<ZemDcUInt64>(1), "1.0E0"},
      {made<ZemDcInt32>(5), "5.0E0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZemDcRef<DoubleDoc> doc = doubleDoc("0");
    VobRc rc;
    doc->getRoot()->set(rc, c.value, 0);
    ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
    EXPECT_EQ(elementText(*doc), c.text);

    // The document as written, parsed again, gives the same integer.
    ZemDcRef<DoubleDoc> again = doubleDoc(c.text);
    const ZemDcTypeId type =
        c.value->getClassId() == ZEMDC_INT32 ? ZEMDC_INT64 : c.value->getClassId();
    ZemDcObjectRef read = again->getRoot()->getObjectOfType(rc, type, 0, VobFastHeapRef());
    ASSERT_TRUE(read) << rc.getMsg();
    ASSERT_EQ(read->getClassId(), type);
    EXPECT_EQ(zemDcTraceForm(*read),
              zemDcTraceForm(*c.value->getObjectOfType(rc, type, 0, VobFastHeapRef())));
    // The element's own value stays a double.
    ZemDcObjectRef own = again->getRoot()->getObjectOfType(rc, ZEMDC_DOUBLE, 0, VobFastHeapRef());
    ASSERT_TRUE(own) << rc.getMsg();
    EXPECT_EQ(own->getClassId(), ZEMDC_DOUBLE);
  }
}

TEST(DoubleField, TextsAskedForAsSixtyFourBitIntegers) {
  const struct {
    const char* text;
    ZemDcTypeId type;
    const char* value;  // trace form, or the error's message
    bool ok;
  } cases[] = {
      {" +9007199254740993\n", ZEMDC_INT64, "Int64(9007199254740993)", true},
      {"-9223372036854775808", ZEMDC_INT64, "Int64(-9223372036854775808)", true},
      {"18446744073709551615", ZEMDC_UINT64, "UInt64(18446744073709551615)", true},
      {"-0", ZEMDC_UINT64, "UInt64(0)", true},
      // A text in exponent form is the integer it writes, not the double
      // nearest to it.
      {"1.0E3", ZEMDC_INT64, "Int64(1000)", true},
      {"9.007199254740993E15", ZEMDC_INT64, "Int64(9007199254740993)", true},
      {" 1.23456789012345678e+17 ", ZEMDC_UINT64, "UInt64(123456789012345678)", true},
      {"-9.223372036854775808E18", ZEMDC_INT64, "Int64(-9223372036854775808)", true},
      {"1.8446744073709551615E19", ZEMDC_UINT64, "UInt64(18446744073709551615)", true},
      {"18446744073709551615000E-3", ZEMDC_UINT64, "UInt64(18446744073709551615)", true},
      {".5E1", ZEMDC_INT64, "Int64(5)", true},
      {"-0.0E7", ZEMDC_UINT64, "UInt64(0)", true},
      {"0E99999999999999999999", ZEMDC_INT64, "Int64(0)", true},
      {"9.2233720368547758E18", ZEMDC_INT64, "Int64(9223372036854775800)", true},
      {"1.8446744073709552E19", ZEMDC_UINT64,
       "Number Double(1.8446744073709552E19) does not fit UInt64.", false},
      {"1E99999999999999999999", ZEMDC_INT64, "String contains an invalid number", false},
      // So is its fraction, also where the double has none.
      {"9.0071992547409925E15", ZEMDC_INT64, "Number 9.0071992547409925E15 does not fit Int64.",
       false},
      {"12345E-2", ZEMDC_INT64, "Number Double(1.2345E2) does not fit Int64.", false},
      // No other number instead of one that does not fit.
      {"9223372036854775808", ZEMDC_INT64, "Number 9223372036854775808 does not fit Int64.", false},
      {"18446744073709551616", ZEMDC_UINT64, "Number 18446744073709551616 does not fit UInt64.",
       false},
      {"-1", ZEMDC_UINT64, "Number -1 does not fit UInt64.", false},
      // A fraction is refused, as an integer field of the schema refuses
      // it, never rounded into another integer.
      {"1.5", ZEMDC_INT64, "Number 1.5 does not fit Int64.", false},
      {"-2.5E0", ZEMDC_INT64, "Number Double(-2.5E0) does not fit Int64.", false},
      {"0.5", ZEMDC_UINT64, "Number 0.5 does not fit UInt64.", false},
      {" 9007199254740993.5 ", ZEMDC_INT64, "Number 9007199254740993.5 does not fit Int64.", false},
      {"2.0E0", ZEMDC_UINT64, "UInt64(2)", true},
      {"7.000", ZEMDC_UINT64, "UInt64(7)", true},
      {"-0.0", ZEMDC_INT64, "Int64(0)", true},
      // A zero fraction beyond 2^53 is the integer before it, not the
      // double nearest to it.
      {"123456789012345678.0", ZEMDC_INT64, "Int64(123456789012345678)", true},
      {" -9007199254740993.00 ", ZEMDC_INT64, "Int64(-9007199254740993)", true},
      {"18446744073709551615.0", ZEMDC_UINT64, "UInt64(18446744073709551615)", true},
      {"-9223372036854775808.0", ZEMDC_INT64, "Int64(-9223372036854775808)", true},
      {"9223372036854775808.0", ZEMDC_INT64,
       "Number Double(9.223372036854776E18) does not fit Int64.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZemDcRef<DoubleDoc> doc = doubleDoc(c.text);
    VobRc rc;
    ZemDcObjectRef read = doc->getRoot()->getObjectOfType(rc, c.type, 0, VobFastHeapRef());
    if (c.ok) {
      ASSERT_TRUE(read) << rc.getMsg();
      EXPECT_EQ(zemDcTraceForm(*read), c.value);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
      EXPECT_NE(std::string(rc.getMsg() ? rc.getMsg() : "").find(c.value), std::string::npos)
          << rc.getMsg();
    }
  }
}

// Asked for as text, an integer beyond what a double holds is the integer
// (as a 64-bit integer read gives it); a double's value keeps its form.
TEST(DoubleField, TextsAskedForAsStrings) {
  const struct {
    const char* text;
    const char16_t* string;
  } cases[] = {
      {"999999999999999999", u"999999999999999999"},
      {" +9007199254740993\n", u"9007199254740993"},
      {"-9223372036854775808", u"-9223372036854775808"},
      {"18446744073709551615", u"18446744073709551615"},
      {"-123456789012345678", u"-123456789012345678"},
      {"9007199254740992", u"9007199254740992"},
      {"9007199254740991", u"9.007199254740991E15"},
      {"12", u"1.2E1"},
      {"-0", u"-0"},
      {"1.5E0", u"1.5E0"},
      // With a point or in exponent form the integer it writes.
      {"123456789012345678.0", u"123456789012345678"},
      {" -123456789012345678.000 ", u"-123456789012345678"},
      {"1.23456789012345678E17", u"123456789012345678"},
      {"12345678901234567800e-2", u"123456789012345678"},
      {"9007199254740993E0", u"9007199254740993"},
      {"18446744073709551615.0", u"18446744073709551615"},
      {"12.0", u"1.2E1"},
      {"9007199254740993.5", u"9.007199254740994E15"},
      // Beyond 64 bits the double it names.
      {"1.8446744073709551616E19", u"1.8446744073709552E19"},
      {"18446744073709551616", u"1.8446744073709552E19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZemDcRef<DoubleDoc> doc = doubleDoc(c.text);
    VobRc rc;
    ZemDcObjectRef read = doc->getRoot()->getObjectOfType(rc, ZEMDC_STRING, 0, VobFastHeapRef());
    ASSERT_TRUE(read) << rc.getMsg();
    ASSERT_EQ(read->getClassId(), ZEMDC_STRING);
    EXPECT_EQ(static_cast<ZemDcString*>(read->cast(ZEMDC_STRING))->getString().toUString(),
              c.string);
    // The element's own value is still the double.
    ZemDcObjectRef own = doc->getRoot()->getObjectOfType(rc, ZEMDC_DOUBLE, 0, VobFastHeapRef());
    ASSERT_TRUE(own) << rc.getMsg();
    EXPECT_EQ(own->getClassId(), ZEMDC_DOUBLE);
  }
}

TEST(DoubleField, OnlyASetTurnsAnIntegerADoubleHoldsIntoTheDouble) {
  TypesSchema types;
  const struct {
    uint32_t options;
    ZemDcObjectRef value;
    const char16_t* text;
    ZemDcTypeId cached;
  } cases[] = {
      {ZemDcOptions::IN_SET, made<ZemDcInt64>(5), u"5.0E0", ZEMDC_DOUBLE},
      {ZemDcOptions::IN_SET, made<ZemDcInt64>(INT64_MIN), u"-9223372036854775808", ZEMDC_INT64},
      // A caller of the handler itself (a list's items) gets what it gave.
      {0, made<ZemDcInt64>(5), u"5", ZEMDC_INT64},
      {0, made<ZemDcUInt64>(UINT64_MAX), u"18446744073709551615", ZEMDC_UINT64},
  };
  for (const auto& c : cases) {
    ZemDcXmlTypeHandlerRef handler = types.info(u"double").createTypeHandler(VobFastHeapRef());
    TextField field;
    VobRc rc;
    handler->setValue(rc, &field, c.value, c.options);
    ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
    EXPECT_EQ(field.text(), c.text);
    ZemDcObjectRef cached = static_cast<ZemDcXmlAtomicTypeHandler&>(*handler).getCachedValue();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->getClassId(), c.cached);
  }
}

TEST(DoubleField, TextThatIsNoNumberIsRefusedAndTheTextStays) {
  ZemDcRef<DoubleDoc> doc = doubleDoc("1");
  VobRc rc;
  doc->getRoot()->set(
      rc, ZemDcObjectRef(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"abc"))), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Cannot set String to XmlElement(Double).", 0), 0u)
      << rc.getMsg();
  EXPECT_EQ(elementText(*doc), "1");
}

}  // namespace
