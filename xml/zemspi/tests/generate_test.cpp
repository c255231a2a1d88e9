// Sample messages of stored formats: record bytes and XML text, each
// followed by a NUL the length does not count.
#include <gtest/gtest.h>

#include <string>

#include "spi_fixture.h"
#include "zemspi/zemspi.h"

namespace {

struct Generated {
  int32_t result;
  std::string message;  // the counted bytes
  std::string error;
};

Generated generate(const char* format) {
  spi_test::directory();
  char* message = nullptr;
  uint32_t size = 12345;
  char* errmsg = nullptr;
  const int32_t result = zemSPIGenerateMessage(format, &message, &size, &errmsg);
  Generated out{result, {}, spi_test::takeError(errmsg)};
  if (result == 1) {
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(message[size], '\0') << "a NUL follows the counted bytes";
    out.message.assign(message, size);
    zemSPIFree(message);
  } else {
    EXPECT_EQ(message, nullptr) << "nothing is handed out on failure";
    EXPECT_EQ(size, 12345u);
  }
  return out;
}

TEST(GenerateMessage, ARecordFormatGivesAFilledRecord) {
  const Generated record = generate("REC");
  ASSERT_EQ(record.result, 1) << record.error;
  // id, n, day, then two lines of sku and n: every field at its width.
  EXPECT_EQ(record.message.size(), 4u + 3 + 10 + 2 * (4 + 3)) << record.message;
  EXPECT_EQ(record.message.substr(0, 4), "Stri") << record.message;
}

TEST(GenerateMessage, AnXmlDocumentFormatGivesItsDocumentWithoutMargins) {
  const Generated xml = generate("orderxml");
  ASSERT_EQ(xml.result, 1) << xml.error;
  EXPECT_EQ(xml.message.rfind("<?xml", 0), 0u) << xml.message;
  EXPECT_NE(xml.message.find("order"), std::string::npos) << xml.message;
  EXPECT_EQ(xml.message.find("\n "), std::string::npos) << "no margins: " << xml.message;
}

TEST(GenerateMessage, ANullSizeStillGivesTheMessage) {
  spi_test::directory();
  char* message = nullptr;
  ASSERT_EQ(zemSPIGenerateMessage("F4", &message, nullptr, nullptr), 1);
  EXPECT_STREQ(message, "Stri");
  zemSPIFree(message);
}

TEST(GenerateMessage, UnknownFormatsFailAndLeaveTheOutputsAlone) {
  const Generated unknown = generate("NOPE");
  EXPECT_EQ(unknown.result, 0);
  EXPECT_NE(unknown.error.find("VOBRC_UNKNOWN_OBJECT"), std::string::npos) << unknown.error;
  char* errmsg = nullptr;
  EXPECT_EQ(zemSPIGenerateMessage("F4", nullptr, nullptr, &errmsg), 0);
  EXPECT_NE(spi_test::takeError(errmsg).find("No generatedMsg"), std::string::npos);
}

}  // namespace
