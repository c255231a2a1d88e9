// The sample's stored order formats and maps, imported by the repository
// tools exactly as scripts/demo imports them, convert an order record to
// its XML document and back through zemConvert.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
#include "zemutil/data_buffer.h"

namespace {

const std::string kSamples = VELA_TEST_DATA_DIR;
constexpr const char* kContext = "cn=context,o=demo";

// id, customer (padded with blanks), article, quantity (zoned), price
// 12345.67 (packed), day.
const std::string kRecord = std::string("ORD00042") + "Harbour Tools   " + "HX-204" + "00012" +
                            std::string("\x12\x34\x56\x7C", 4) + "2026-12-17";
const std::string kXml =
    "<?xml version=\"1.0\" ?>\n<order xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"order.xsd\">\n  <id>ORD00042</id>\n"
    "  <customer>Harbour Tools</customer>\n  <sku>HX-204</sku>\n  <quantity>12</quantity>\n  "
    "<price>12345.67</price>\n"
    "  <day>2026-12-17</day>\n</order>\n";

class SampleOrderConversion : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::filesystem::temp_directory_path() / ("sample-orders-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string ldif = folder + "/sample.ldif";
    std::filesystem::copy_file(kSamples + "/sample.ldif", ldif);
    const std::string import = "'" + kSamples +
                               "/sample_repository.sh' '" VELA_BINARY_DIR "/bin' file '" + ldif +
                               "' " + kContext + " 2>'" + folder + "/import.out'";
    importStatus = std::system(import.c_str());
    setenv("PYLDIR", ("file://" + ldif + "/" + kContext).c_str(), 1);
    setenv("PYLNODENAME", "none", 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

  void SetUp() override { ASSERT_EQ(importStatus, 0) << "the import failed; see " << folder; }

  // The output of the stored map, or the error's code and message.
  static std::string convert(const char16_t* map, std::string text, const char* format,
                             VobId* target) {
    ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
    ZemDataBuffer output;
    try {
      *target = zemConvert(zemGetMapCache(), VobMapDefDomain::getInstance().parseId(map), input,
                           output, true, format);
      return std::string(output.getBuffer(), output.getDataLen());
    } catch (const VobError& error) {
      return "error " + std::to_string(error.getReturnCode()) + ": " + error.getErrorMessage();
    }
  }

  // The output with the flat roads on or off.
  static std::string road(const char16_t* map, const std::string& text, const char* format,
                          bool flat) {
    zemSetFlatRoad(flat);
    VobId target;
    std::string out = convert(map, text, format, &target);
    zemSetFlatRoad(true);
    return out;
  }

  // The compiled map of the process's cache, held to the end of the test
  // program.
  static const ZemMap& compiled(const char16_t* map) {
    static std::map<std::u16string, ZemCachedMapPtr> held;
    ZemCachedMapPtr& entry = held[map];
    if (!entry)
      entry =
          zemGetMapCache().getMap(VobMapDefDomain::getInstance().parseId(map), nullptr, nullptr);
    return entry->getMap();
  }

  // Whether the document goes to the record on the flat road by itself.
  static bool takesFlat(const std::string& xml) {
    std::string text = xml;
    ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
    ZemDataBuffer output;
    return compiled(u":demo:xmlToOrder").convertXmlFlat(input, VobFastHeap::create(0), output);
  }

  // Whether the record goes to its document on the flat road straight
  // from its bytes.
  static bool recordTakesFlat(const std::string& record) {
    std::string text = record;
    ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
    ZemDataBuffer output;
    return compiled(u":demo:orderToXml").convertRecordFlat(input, VobFastHeap::create(0), output);
  }

  static std::string folder;
  static int importStatus;
};
std::string SampleOrderConversion::folder;
int SampleOrderConversion::importStatus = -1;

TEST_F(SampleOrderConversion, TheRecordBecomesTheXmlDocumentAndComesBack) {
  VobId target;
  EXPECT_EQ(convert(u":demo:orderToXml", kRecord, "DEMOORDER", &target), kXml);
  EXPECT_EQ(target.print(), ":demo:ORDERXML");
  EXPECT_EQ(convert(u":demo:xmlToOrder", kXml, "ORDERXML", &target), kRecord);
  EXPECT_EQ(target.print(), ":demo:DEMOORDER");
}

TEST_F(SampleOrderConversion, AnOrderThatBreaksItsFormatIsRefused) {
  const struct {
    const char16_t* map;
    std::string input;
    const char* format;
  } cases[] = {
      // Too short for the fixed record.
      {u":demo:orderToXml", kRecord.substr(0, 40), "DEMOORDER"},
      // A quantity that is not a number.
      {u":demo:xmlToOrder", std::string(kXml).replace(kXml.find(">12<") + 1, 2, "XY"), "ORDERXML"},
      // The map reads orders, not XML.
      {u":demo:orderToXml", kRecord, "ORDERXML"},
  };
  for (const auto& c : cases) {
    VobId target;
    EXPECT_EQ(convert(c.map, c.input, c.format, &target).rfind("error ", 0), 0u)
        << c.input.substr(0, 60);
  }
}

using Random = std::mt19937;

size_t pick(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

std::string oneOf(Random& random, const std::vector<std::string>& choices) {
  return choices[pick(random, choices.size())];
}

std::string randomText(Random& random, size_t width) {
  static const std::string alphabet = "abXY09 <>&\"'-.\t\xE9";
  std::string out(width, ' ');
  const size_t used = pick(random, width + 1);
  for (size_t i = 0; i < used; ++i) out[i] = alphabet[pick(random, alphabet.size())];
  if (pick(random, 40) == 0) out[pick(random, width)] = '\x01';
  return out;
}

// A text that fills its width and reads back without spaces at its ends
// (the id and the article have no pad).
std::string filledText(Random& random, size_t width) {
  std::string out = randomText(random, width);
  for (char& c : out)
    if (c == ' ' || c == '\t') c = 'w';
  return out;
}

// An order record: mostly good fields, now and then a bad digit or day,
// and numbers at their edges (zeros of either sign, trailing zeros, the
// largest), those picked by `edge`.
std::string randomOrder(Random& random, Random& edge) {
  std::string zoned;
  for (int i = 0; i < 5; ++i) zoned += static_cast<char>('0' + pick(random, 10));
  if (pick(random, 30) == 0) zoned[2] = 'q';
  if (pick(edge, 6) == 0) zoned = oneOf(edge, {"00000", "99999", "00001", "10000"});
  std::string packed;
  for (int i = 0; i < 3; ++i) packed += static_cast<char>(pick(random, 10) * 16 + pick(random, 10));
  packed += static_cast<char>(pick(random, 10) * 16 + (pick(random, 2) ? 0xC : 0xD));
  if (pick(edge, 4) == 0) {
    // 0, 100.00, 0.10, 99999.99 and 1000.00 of either sign, or 0.09 more.
    const std::vector<std::string> edges{
        std::string("\x00\x00\x00", 3), std::string("\x00\x10\x00", 3),
        std::string("\x00\x00\x01", 3), std::string("\x99\x99\x99", 3),
        std::string("\x01\x00\x00", 3)};
    packed = edges[pick(edge, edges.size())];
    packed += static_cast<char>((pick(edge, 2) ? 0x0C : 0x0D) | (pick(edge, 2) ? 0x90 : 0x00));
  }
  return filledText(random, 8) + randomText(random, 16) + filledText(random, 6) + zoned + packed +
         oneOf(random, {"2026-12-17", "2024-02-29", "1000-01-01", "9999-12-31", "2023-02-29"});
}

void setValue(std::string& xml, const std::string& name, const std::string& value) {
  const size_t from = xml.find("<" + name + ">");
  const size_t to = xml.find("</" + name + ">");
  if (from == std::string::npos || to == std::string::npos) return;
  xml.replace(from + name.size() + 2, to - from - name.size() - 2, value);
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The ways a sender may bend an order document: values each type reads
// its own way, and what the root, its attributes and its children hold.
std::string bendOrder(Random& random, std::string xml) {
  const std::string field = oneOf(random, {"id", "customer", "sku", "quantity", "price", "day"});
  const std::vector<std::function<void()>> bends{
      [&] { setValue(xml, field, " 12 "); },
      [&] { setValue(xml, field, ""); },
      [&] { setValue(xml, field, "a<!-- c -->b"); },
      [&] { setValue(xml, field, "<![CDATA[7]]>"); },
      [&] { setValue(xml, field, "&#49;2"); },
      [&] {
        setValue(xml, "quantity",
                 oneOf(random, {"+5", "-5", "007", "99999", "100000", "1.0", "2147483648",
                                "-2147483648", "0012", "1e2", "-0", "12345678901"}));
      },
      [&] {
        setValue(xml, "price",
                 oneOf(random, {"+5", "1e3", "12.345", "-0", "-0.00", "00012.50", "99999.99", ".5",
                                "5.", "-12.3", "1,5", "INF"}));
      },
      [&] {
        setValue(xml, "day",
                 oneOf(random, {"2024-02-29", "2023-02-29", "2026-12-17Z", "2026-12-17+01:00",
                                "0999-01-01", "-2026-01-01", "2026-1-01", "12026-01-01"}));
      },
      [&] {
        setValue(xml, field, oneOf(random, {"\xE2\x82\xAC", "Harbour Tools and More", "x y"}));
      },
      [&] { replaceFirst(xml, "<sku>", "<sku a=\"1\">"); },
      [&] { replaceFirst(xml, "xsi:noNamespaceSchemaLocation=\"order.xsd\"", ""); },
      [&] { replaceFirst(xml, "order.xsd", "other.xsd"); },
      [&] { replaceFirst(xml, "XMLSchema-instance", "XMLSchema-other"); },
      [&] { replaceFirst(xml, "<order ", "<order xmlns=\"urn:orders\" "); },
      [&] { replaceFirst(xml, "<order ", "<order id=\"5\" "); },
      [&] { replaceFirst(xml, "<order ", "<order xsi:type=\"x\" "); },
      [&] { replaceFirst(xml, "<id>", "<x:id xmlns:x=\"urn:x\">"); },
      [&] { replaceFirst(xml, "</order>", "<extra/></order>"); },
      [&] { replaceFirst(xml, "</order>", "<day>2026-01-01</day></order>"); },
      [&] {
        const size_t from = xml.find("<sku>");
        const size_t to = xml.find("</sku>");
        if (from != std::string::npos && to != std::string::npos) xml.erase(from, to + 6 - from);
      },
      [&] {
        // The id moved to the end.
        const size_t from = xml.find("<id>");
        const size_t to = xml.find("</id>");
        if (from == std::string::npos || to == std::string::npos) return;
        const std::string element = xml.substr(from, to + 5 - from);
        xml.erase(from, element.size());
        replaceFirst(xml, "</order>", element + "</order>");
      },
      [&] { replaceFirst(xml, "<order ", "<!DOCTYPE order [<!ENTITY v \"5\">]><order "); },
      [&] { replaceFirst(xml, "?>", " encoding=\"ISO-8859-1\"?>"); },
      [&] { xml.resize(xml.size() / 2); },
  };
  const size_t count = 1 + pick(random, 2);
  for (size_t i = 0; i < count; ++i) bends[pick(random, bends.size())]();
  return xml;
}

// The order record written and its document read by the schema's types on
// the flat roads: the same bytes, code and text as the DOM road for every
// record and document, plain or bent, and the plain documents really take
// the flat road.
TEST_F(SampleOrderConversion, OrdersGiveTheDomRoadsBytesOrErrorBothWays) {
  EXPECT_EQ(compiled(u":demo:orderToXml").getFlatReason(), "");
  EXPECT_EQ(compiled(u":demo:xmlToOrder").getXmlFlatReason(), "");
  EXPECT_TRUE(takesFlat(kXml));
  Random random(20261229);
  Random edge(73);
  size_t flat = 0;
  size_t documents = 0;
  size_t bentFlat = 0;
  size_t recordsFlat = 0;
  for (int round = 0; round < 400; ++round) {
    const std::string record = randomOrder(random, edge);
    const std::string xml = road(u":demo:orderToXml", record, "DEMOORDER", false);
    ASSERT_EQ(road(u":demo:orderToXml", record, "DEMOORDER", true), xml) << round;
    if (xml.rfind("error ", 0) == 0) continue;
    ++documents;
    ASSERT_EQ(road(u":demo:xmlToOrder", xml, "ORDERXML", true),
              road(u":demo:xmlToOrder", xml, "ORDERXML", false))
        << round << "\n"
        << xml;
    if (takesFlat(xml)) ++flat;
    if (recordTakesFlat(record)) ++recordsFlat;
    const std::string bent = bendOrder(random, xml);
    ASSERT_EQ(road(u":demo:xmlToOrder", bent, "ORDERXML", true),
              road(u":demo:xmlToOrder", bent, "ORDERXML", false))
        << round << "\n"
        << bent;
    if (takesFlat(bent)) ++bentFlat;
  }
  EXPECT_GT(documents, 200u);
  EXPECT_GT(flat, documents / 2);
  EXPECT_GT(bentFlat, 20u);
  EXPECT_GT(recordsFlat, documents / 2);
}

// The demo server's road on eight threads at once, each converting both
// ways through the one cached format of each side (its grammar included):
// what a thread takes from the caches it may keep, free and change alone.
TEST_F(SampleOrderConversion, EightThreadsConvertThroughTheSameCachedFormats) {
  VobId target;
  ASSERT_EQ(convert(u":demo:orderToXml", kRecord, "DEMOORDER", &target), kXml);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&wrong] {
      VobId made;
      for (int i = 0; i < 40; ++i) {
        if (convert(u":demo:orderToXml", kRecord, "DEMOORDER", &made) != kXml) ++wrong;
        if (convert(u":demo:xmlToOrder", kXml, "ORDERXML", &made) != kRecord) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
