// zemConvert over a typed record (text, packed and zoned numbers, a date
// and a repeating group) to an XML document through stored maps and back;
// the compiler checks selections, comparisons, map calls, parses and
// conversions against the stored formats' definitions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "conv_fixture.h"
#include "typed_record.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemdata/interfaces.h"
#include "zemfmt/dc_mdr.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using conv_test::kOrderRecord;
using conv_test::kOrderXml;

std::string convert(const char16_t* map, const std::string& text) {
  return conv_test::convertText(map, text);
}

// The record written in its own format, or the writer's message.
std::string written(const ZemDcObjectRef& record) {
  VobRc rc;
  ZemDataBuffer out;
  static_cast<ZemDcField*>(record->cast(ZEMDC_FIELD))->write(rc, out, ZemEncoding(), 0);
  if (rc.isError()) return rc.getMsg() ? rc.getMsg() : "";
  return std::string(out.getBuffer(), out.getDataLen());
}

std::string xmlOf(const std::string& body) {
  return "<?xml version=\"1.0\" ?>\n<ORDER>\n" + body + "</ORDER>\n";
}

// Each map, run over the order record, writes just its <id>.
struct IdCase {
  const char16_t* map;
  const char* id;
};
void expectIds(std::initializer_list<IdCase> cases) {
  for (const IdCase& c : cases)
    EXPECT_EQ(convert(c.map, kOrderRecord), xmlOf(std::string("  <id>") + c.id + "</id>\n"))
        << c.id;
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

TEST_F(TypedConvert, ConvertOverAnArrayMakesOneMessagePerElement) {
  // Record lines to XML documents, written as the target's lines.
  EXPECT_EQ(convert(u"linesToXml", kOrderRecord),
            xmlOf("  <line>\n    <sku>AAA001</sku>\n    <n>7</n>\n  </line>\n"
                  "  <line>\n    <sku>BBB002</sku>\n    <n>11</n>\n  </line>\n"
                  "  <line>\n    <sku>CCC003</sku>\n    <n>999</n>\n  </line>\n"));
  // The elements keep their order, whether the value's definition is known
  // when the map compiles or not, and from records to records too.
  expectIds(
      {{u"linesPick", "CCC0037"}, {u"linesPickLate", "BBB002"}, {u"linesToLines", "BBB002CCC003"}});
  // XML elements of another name to the record's repeating group.
  std::string items = kOrderXml;
  for (size_t at = items.find("line>"); at != std::string::npos; at = items.find("line>", at))
    items.replace(at, 4, "item");
  EXPECT_EQ(convert(u"itemsToRecord", items), kOrderRecord);
}

TEST_F(TypedConvert, ASourceOfAnotherFormatIsCopiedIntoTheMapsSourceFormat) {
  // The called map reads an XML document; the record is copied into one.
  EXPECT_EQ(convert(u"orderViaXml", kOrderRecord), kOrderRecord);

  const ZemCachedMapPtr toXml =
      zemGetMapCache().getMap(conv_test::mapId(u"xmlToOrder"), nullptr, nullptr);
  const ZemMap& map = toXml->getMap();
  const VobFastHeapRef heap = VobFastHeap::create(0);
  VobRc rc;
  std::string data = kOrderRecord;
  ZemDataBuffer bytes(data.data(), static_cast<uint32_t>(data.size()));
  const ZemCachedMapPtr toRecord =
      zemGetMapCache().getMap(conv_test::mapId(u"orderToXml"), nullptr, nullptr);
  const ZemDcObjectRef record = ZemDcMdr::get().parse(rc, heap, toRecord->getMap().getSrcFmt(),
                                                      bytes, ZemEncoding(), nullptr, 0, nullptr);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(written(map.convert(record, heap, nullptr, nullptr)), kOrderRecord);
  const ZemCachedMapPtr picks =
      zemGetMapCache().getMap(conv_test::mapId(u"xmlPicks"), nullptr, nullptr);
  EXPECT_EQ(written(picks->getMap().convert(record, heap, nullptr, nullptr)),
            xmlOf("  <id>CCC003!</id>\n"));
  // No source: the map runs on an empty document and leaves the record empty.
  EXPECT_EQ(written(map.convert(ZemDcObjectRef(), heap, nullptr, nullptr))
                .rfind("Required item 'id' is not set.", 0),
            0u);
}

TEST_F(TypedConvert, FieldsSelectedByTheirDefinitions) {
  EXPECT_EQ(convert(u"orderPicks", kOrderRecord),
            xmlOf("  <id>ORD00042</id>\n  <amount>12345.67</amount>\n  <day>2026-12-17</day>\n"
                  "  <sku>BBB002</sku>\n  <n>999</n>\n"));
}

TEST_F(TypedConvert, ResultsOfCallsParsesAndConversionsAreKnownFields) {
  expectIds(
      {{u"orderCallsOrder", "ORD00042"}, {u"orderParses", "ORD00042p"}, {u"orderConverts", "12"}});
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
