// A script over stored formats and maps in an LDIF directory: a fixed
// record parsed by its format's name, walked, read and written field by
// field, converted through a stored map and written out; an XML document of
// a stored format; and a repository error read from Error.
#include "conv_fixture.h"
#include "script_bytes.h"
#include "script_env.h"
#include "typed_record.h"
#include "vobcore/stanza/stanza_dir.h"

namespace zemxhf_test {
namespace {

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

class StoredFormats : public RegisteredServer {
 protected:
  static void SetUpTestSuite() {
    // A group whose item names a definition that is not stored.
    VobStanzaDirImpl dir(nullptr, "", conv_test::directoryUrl());
    conv_test::storeFormat(dir, u"BROKEN",
                           u"<Group type=\"fixedWidth\"><items><item name=\"x\" "
                           u"definition=\":conv:NOSUCH\"/></items></Group>");
    // A time, and a text with a default value.
    conv_test::storeFormat(dir, u"CLOCK",
                           u"<DateTime format=\"text\" presentation=\"HH:mm:ss\" width=\"8\"/>");
    conv_test::storeFormat(dir, u"CODE", u"<String width=\"4\" defaultValue=\"NONE\"/>");
    conv_test::storeFormat(dir, u"TIMED",
                           u"<Group type=\"fixedWidth\"><items><item name=\"at\" "
                           u"definition=\":conv:CLOCK\"/><item name=\"code\" "
                           u"definition=\":conv:CODE\"/></items></Group>");
  }

  com::ComScript order() {
    com::ComScript message = make(u"Zem.ZemMessage");
    EXPECT_EQ(
        message.call(u"Parse", {bytesOf(conv_test::kOrderRecord), com::Variant::ofText(u"ORDER")}),
        S_OK)
        << narrow(message.error().description);
    return message;
  }
  static com::ComScript field(com::ComScript& parent, const com::Variant& index) {
    com::Variant made;
    EXPECT_EQ(parent.call(u"GetField", {index}, &made), S_OK) << narrow(parent.error().description);
    return object(made);
  }
  static com::ComScript path(com::ComScript& parent, const char16_t* name) {
    return field(parent, com::Variant::ofText(name));
  }
  static com::Variant value(com::ComScript& script) {
    com::Variant v;
    EXPECT_EQ(script.get(u"Value", &v), S_OK) << narrow(script.error().description);
    return v;
  }
};

TEST_F(StoredFormats, ARecordIsWalkedReadAndWritten) {
  com::ComScript message = order();
  EXPECT_EQ(getText(message, u"FormatName"), u"ORDER");
  EXPECT_EQ(getI4(message, u"NumOfFields"), 5);
  // By path and by index.
  com::ComScript id = path(message, u"id");
  com::ComScript first = field(message, com::Variant::ofI4(0));
  EXPECT_EQ(getText(first, u"Name"), u"id");
  com::ComScript rounded = field(message, com::Variant::ofR8(2.6));  // index 3
  EXPECT_EQ(getText(rounded, u"Name"), u"day");
  EXPECT_EQ(getText(id, u"Value"), u"ORD00042");
  // Each field type as its VARIANT.
  com::ComScript amount = path(message, u"amount");
  EXPECT_EQ(getI4(amount, u"Type"), 2);  // a number
  const com::Variant amountValue = value(amount);
  ASSERT_EQ(amountValue.vt, VT_BSTR);  // a decimal is its text
  EXPECT_EQ(com::bstrView(amountValue.bstrVal), u"12345.67");
  com::ComScript qty = path(message, u"qty");
  com::Variant quantity;
  ASSERT_EQ(qty.call(u"GetLong", {}, &quantity), S_OK);
  EXPECT_EQ(quantity.lVal, 12);
  com::ComScript day = path(message, u"day");
  EXPECT_EQ(getI4(day, u"Type"), 6);  // a date
  const com::Variant dayValue = value(day);
  ASSERT_EQ(dayValue.vt, VT_DATE);
  com::Variant dayText;
  ASSERT_EQ(VariantChangeType(&dayText, &dayValue, 0, VT_BSTR), S_OK);
  EXPECT_EQ(com::bstrView(dayText.bstrVal), u"2026-12-17");
  com::ComScript lines = path(message, u"line");
  EXPECT_EQ(getI4(lines, u"IsArray"), -1);
  EXPECT_EQ(getI4(lines, u"ArrayLen"), 3);
  com::Variant third;
  ASSERT_EQ(lines.call(u"At", {com::Variant::ofI4(2)}, &third), S_OK);
  com::ComScript line = object(third);
  com::ComScript sku = path(line, u"sku");
  EXPECT_EQ(getText(sku, u"Value"), u"CCC003");
  EXPECT_EQ(getI4(line, u"IsGroup"), -1);
  // A name the record's format does not know: FindField gives an invalid field,
  // GetField fails.
  com::Variant found;
  ASSERT_EQ(message.call(u"FindField", {com::Variant::ofText(u"nosuch")}, &found), S_OK);
  com::ComScript unknown = object(found);
  EXPECT_EQ(getI4(unknown, u"IsInvalid"), -1);
  com::Variant none;
  EXPECT_EQ(message.call(u"GetField", {com::Variant::ofText(u"nosuch")}, &none),
            static_cast<HRESULT>(0x80044EED));

  // Writes of each kind, then the record out again.
  ASSERT_EQ(id.put(u"Value", com::Variant::ofText(u"ORD00099")), S_OK);
  ASSERT_EQ(amount.put(u"Value", com::Variant::ofR8(0.5)), S_OK);
  ASSERT_EQ(qty.put(u"Value", com::Variant::ofI4(13)), S_OK);
  com::Variant date;
  const com::Variant dateText = com::Variant::ofText(u"2027-01-02");
  ASSERT_EQ(VariantChangeType(&date, &dateText, 0, VT_DATE), S_OK);
  ASSERT_EQ(day.put(u"Value", date), S_OK);
  ASSERT_EQ(sku.put(u"Value", com::Variant::ofText(u"ZZZ009")), S_OK);
  com::Variant written;
  ASSERT_EQ(message.call(u"Write", {}, &written), S_OK) << narrow(message.error().description);
  const std::string record = bytesIn(written);
  EXPECT_EQ(record, std::string("ORD00099") + std::string("\x00\x00\x05\x0C", 4) + "00013" +
                        "2027-01-02" + "AAA001007" + "BBB002011" + "ZZZ009999");
}

TEST_F(StoredFormats, ARecordConvertsThroughAStoredMap) {
  com::ComScript message = order();
  com::Variant converted;
  ASSERT_EQ(message.call(u"Convert", {com::Variant::ofText(u"orderToXml"), com::Variant::ofI4(4)},
                         &converted),
            S_OK)
      << narrow(message.error().description);
  com::ComScript xml = object(converted);
  EXPECT_EQ(getText(xml, u"FormatName"), u"orderxml");
  EXPECT_EQ(getText(xml, u"XmlDocName"), u"ORDER");
  com::Variant text;
  ASSERT_EQ(xml.call(u"WriteToString", {}, &text), S_OK);
  std::u16string expected(conv_test::kOrderXml.begin(), conv_test::kOrderXml.end());
  EXPECT_NE(std::u16string(com::bstrView(text.bstrVal)).find(u"<id>ORD00042</id>"),
            std::u16string::npos);
  com::Variant bytes;
  ASSERT_EQ(xml.call(u"Write", {com::Variant::ofText(u"UTF-8")}, &bytes), S_OK);
  EXPECT_EQ(bytesIn(bytes), conv_test::kOrderXml);
  // The target format by name picks the one plain map back to the record.
  com::Variant back;
  ASSERT_EQ(xml.call(u"Convert", {com::Variant::ofText(u"ORDER"), com::Variant::ofI4(2)}, &back),
            S_OK)
      << narrow(xml.error().description);
  com::ComScript record = object(back);
  com::Variant recordBytes;
  ASSERT_EQ(record.call(u"Write", {}, &recordBytes), S_OK);
  EXPECT_EQ(bytesIn(recordBytes), conv_test::kOrderRecord);
}

TEST_F(StoredFormats, AnXmlDocumentOfAStoredFormat) {
  com::ComScript message = make(u"Zem.ZemMessage");
  const std::u16string text(conv_test::kOrderXml.begin(), conv_test::kOrderXml.end());
  ASSERT_EQ(message.call(u"Parse", {com::Variant::ofText(text), com::Variant::ofText(u"orderxml")}),
            S_OK)
      << narrow(message.error().description);
  EXPECT_EQ(getText(message, u"FormatName"), u"orderxml");
  com::ComScript lines = path(message, u"line");
  com::Variant second;
  ASSERT_EQ(lines.call(u"At", {com::Variant::ofI4(1)}, &second), S_OK);
  com::ComScript line = object(second);
  com::ComScript n = path(line, u"n");
  EXPECT_EQ(getText(n, u"Value"), u"11");
}

// What the format says of each field: number and date kinds, widths,
// cardinalities and the root, through the properties a script reads.
TEST_F(StoredFormats, FieldsDescribeTheirDefinitions) {
  com::ComScript message = order();
  const struct {
    const char16_t* path;
    int32_t numericType, dateType, minWidth, maxWidth, minCount, maxCount;
  } fields[] = {
      {u"id", 0, 0, 8, 8, 1, 1},
      {u"amount", 106, 0, 4, 4, 1, 1},
      {u"qty", 107, 0, 5, 5, 1, 1},  // digits without a fraction: an integer
      {u"day", 0, 1, 10, 10, 1, 1},
      {u"line", 0, 0, 0, -1, 3, 3},  // a group has no width of its own
  };
  for (const auto& f : fields) {
    const std::string name = narrow(f.path);
    com::ComScript field = path(message, f.path);
    EXPECT_EQ(getI4(field, u"NumericType"), f.numericType) << name;
    EXPECT_EQ(getI4(field, u"DateType"), f.dateType) << name;
    com::ComScript width = getObject(field, u"ValueLenRange");
    EXPECT_EQ(getI4(width, u"Min"), f.minWidth) << name;
    EXPECT_EQ(getI4(width, u"Max"), f.maxWidth) << name;
    com::ComScript count = getObject(field, u"ArrayLenRange");
    EXPECT_EQ(getI4(count, u"Min"), f.minCount) << name;
    EXPECT_EQ(getI4(count, u"Max"), f.maxCount) << name;
    EXPECT_EQ(getI4(field, u"IsRoot"), 0) << name;
    EXPECT_EQ(getI4(field, u"IsDefaultValue"), 0) << name;
  }
  EXPECT_EQ(getI4(message, u"IsRoot"), -1);
}

TEST_F(StoredFormats, ADefaultValueAndADateIntoATime) {
  com::ComScript message = make(u"Zem.ZemMessage");
  ASSERT_EQ(message.call(u"Parse", {bytesOf("12:34:56ABCD"), com::Variant::ofText(u"TIMED")}), S_OK)
      << narrow(message.error().description);
  com::ComScript code = path(message, u"code");
  com::ComScript dflt = getObject(code, u"Default");
  EXPECT_EQ(getI4(dflt, u"IsDefaultValue"), -1);
  EXPECT_NE(getI4(dflt, u"Flags") & 8, 0);  // ZEMFIELD_FLAG_DEFAULT_VALUE
  EXPECT_EQ(getText(dflt, u"Value"), u"NONE");
  EXPECT_EQ(getI4(code, u"IsDefaultValue"), 0);
  // A field without one has an invalid default.
  com::ComScript at = path(message, u"at");
  com::ComScript none = getObject(at, u"Default");
  EXPECT_EQ(getI4(none, u"IsInvalid"), -1);
  // A VT_DATE's time of day goes into the time field.
  EXPECT_EQ(getI4(at, u"DateType"), 2);  // ZEMFIELD_DTYPE_TIME
  com::Variant date;
  date.vt = VT_DATE;
  date.date = 46000.75;  // a day at 18:00
  ASSERT_EQ(at.put(u"Value", date), S_OK) << narrow(at.error().description);
  com::Variant written;
  ASSERT_EQ(message.call(u"Write", {}, &written), S_OK) << narrow(message.error().description);
  EXPECT_EQ(bytesIn(written), "18:00:00ABCD");
}

// A message made empty for a stored format, filled and written.
TEST_F(StoredFormats, CreateMakesAnEmptyMessageOfTheFormat) {
  com::ComScript message = make(u"Zem.ZemMessage");
  ASSERT_EQ(message.call(u"Create", {com::Variant::ofText(u"TIMED")}), S_OK)
      << narrow(message.error().description);
  EXPECT_EQ(getText(message, u"FormatName"), u"TIMED");
  EXPECT_EQ(getI4(message, u"NumOfFields"), 2);
  com::ComScript at = path(message, u"at");
  ASSERT_EQ(at.put(u"Value", com::Variant::ofText(u"01:02:03")), S_OK)
      << narrow(at.error().description);
  com::ComScript code = path(message, u"code");
  ASSERT_EQ(code.put(u"Value", com::Variant::ofText(u"WXYZ")), S_OK);
  com::Variant written;
  ASSERT_EQ(message.call(u"Write", {}, &written), S_OK) << narrow(message.error().description);
  EXPECT_EQ(bytesIn(written), "01:02:03WXYZ");
}

TEST_F(StoredFormats, ARepositoryErrorReadFromError) {
  com::ComScript message = order();
  const HRESULT hr = message.call(u"Parse", {bytesOf("ABCD"), com::Variant::ofText(u"BROKEN")});
  ASSERT_TRUE(FAILED(hr));
  const com::ScriptError reported = message.error();
  EXPECT_EQ(reported.source, u"Zem.ZemMessage.1");
  EXPECT_EQ(reported.helpContext, static_cast<DWORD>(hr) - 0x80040000u);
  com::Variant error;
  ASSERT_EQ(message.get(u"Error", &error), S_OK);
  com::ComScript details = object(error);
  EXPECT_EQ(getI4(details, u"ReturnCode"), hr);
  EXPECT_EQ(getText(details, u"ErrorMessage"), reported.description);
  EXPECT_NE(reported.description.find(u"Unknown object: ':conv:NOSUCH'"), std::u16string::npos);
  com::Variant secondary;
  ASSERT_EQ(details.get(u"Secondary", &secondary), S_OK);
  EXPECT_EQ(secondary.pdispVal, nullptr);  // a look-up failure of its own
  // The message it had is kept.
  EXPECT_EQ(getText(message, u"FormatName"), u"ORDER");
}

}  // namespace
}  // namespace zemxhf_test
