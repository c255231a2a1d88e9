// zemConvert over a typed record (text, packed and zoned numbers, a date
// and a repeating group) to an XML document through stored maps and back;
// the compiler checks selections, comparisons, map calls, parses and
// conversions against the stored formats' definitions.
#include <gtest/gtest.h>

#include <string>

#include "conv_fixture.h"
#include "typed_record.h"
#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemutil/data_buffer.h"

namespace {

using conv_test::kOrderRecord;
using conv_test::kOrderXml;

std::string convert(const char16_t* map, const std::string& text) {
  std::string data = text;
  ZemDataBuffer input(data.data(), static_cast<uint32_t>(data.size()));
  ZemDataBuffer output;
  try {
    zemConvert(zemGetMapCache(), conv_test::mapId(map), input, output, false, nullptr);
    return std::string(output.getBuffer(), output.getDataLen());
  } catch (const VobError& error) {
    return "error " + std::to_string(error.getReturnCode()) + ": " + conv_test::messageOf(error);
  }
}

std::string xmlOf(const std::string& body) {
  return "<?xml version=\"1.0\" ?>\n<ORDER>\n" + body + "</ORDER>\n";
}

class TypedConvert : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }
};

TEST_F(TypedConvert, RecordToXmlAndBack) {
  EXPECT_EQ(convert(u"orderToXml", kOrderRecord), kOrderXml);
  EXPECT_EQ(convert(u"xmlToOrder", kOrderXml), kOrderRecord);
  // convert() inside a map: to the XML document and into the record again.
  EXPECT_EQ(convert(u"orderThroughXml", kOrderRecord), kOrderRecord);
}

TEST_F(TypedConvert, FieldsSelectedByTheirDefinitions) {
  EXPECT_EQ(convert(u"orderPicks", kOrderRecord),
            xmlOf("  <id>ORD00042</id>\n  <amount>12345.67</amount>\n  <day>2026-12-17</day>\n"
                  "  <sku>BBB002</sku>\n  <n>999</n>\n"));
}

TEST_F(TypedConvert, ResultsOfCallsParsesAndConversionsAreKnownFields) {
  const struct {
    const char16_t* map;
    const char* id;
  } cases[] = {{u"orderCallsOrder", "ORD00042"},
               {u"orderParses", "ORD00042p"},
               {u"orderConverts", "12"}};
  for (const auto& c : cases)
    EXPECT_EQ(convert(c.map, kOrderRecord), xmlOf(std::string("  <id>") + c.id + "</id>\n"));
}

TEST_F(TypedConvert, CompileChecksOnStoredFormats) {
  const struct {
    const char16_t* map;
    const char* message;
  } cases[] = {
      {u"orderUnknown",
       "Map ':conv:orderUnknown' action 1 L:1 C:6 - L:1 C:11.\n"
       "Group does not contain the specified item: 'nosuch'."},
      {u"orderCompare", "Objects RawField(Date) and RawField(Decimal) are not comparable."},
      {u"orderFilter", "Filter for raw field is not allowed."},
      // The value of a map call must be assignable to the called map's source.
      {u"orderCallsWithText",
       "action 1 L:1 C:11 - L:1 C:31.\nCannot set RawField(String) to RawField(group)."},
      {u"textCallsOrder", "Cannot set RawField(String) to RawField(group)."},
      {u"orderConvertsText", "Cannot set RawField(String) to RawField(group)."},
      {u"orderParsesUnknown", "Group does not contain the specified item: 'nosuch'."},
  };
  for (const auto& c : cases) {
    const std::string failed = convert(c.map, kOrderRecord);
    EXPECT_EQ(failed.rfind("error 20001: Map validation failed.", 0), 0u) << failed;
    EXPECT_NE(failed.find(c.message), std::string::npos) << failed;
  }
}

}  // namespace
