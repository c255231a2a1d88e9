// The sample's stored order formats and maps, imported by the repository
// tools exactly as scripts/demo imports them, convert an order record to
// its XML document and back through zemConvert.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "zemconv/convert.h"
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
