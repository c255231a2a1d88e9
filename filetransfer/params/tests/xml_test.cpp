#include "wub_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vela_test/trace_capture.h"

namespace {

class WubXmlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success); }
  std::string written(WUB_XML& xml) {
    const char* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(xml.getFileTransferMessage(&data, &length, false), WUB_Success);
    return data != nullptr ? std::string(data, length) : std::string();
  }
};

TEST_F(WubXmlTest, SkeletonAndInitialisingTwice) {
  EXPECT_EQ(WUB_XML::initializeXML(), WUB_Success);
  auto xml = std::make_unique<WUB_XML>();
  ASSERT_EQ(xml->createFileTransferMessage(true), WUB_Success);
  std::string text = written(*xml);
  for (const char* section : {"Source", "Destination", "Options", "Results"}) {
    std::string tag = section;
    EXPECT_TRUE(text.find("<" + tag + "/>") != std::string::npos ||
                text.find("<" + tag + "></" + tag + ">") != std::string::npos)
        << section << " in " << text;
  }
  EXPECT_NE(text.find("<VelaFileTransfer"), std::string::npos);
}

TEST_F(WubXmlTest, InsertersNeedAMessage) {
  auto xml = std::make_unique<WUB_XML>();
  EXPECT_EQ(xml->insertFileTransferFileParms("Source", "BE", "a", "p", "u", "pw"), WUB_NoHandle);
  EXPECT_EQ(xml->insertFileTransferOverallResults(WUB_Success, nullptr), WUB_NoHandle);
  EXPECT_EQ(
      xml->insertFileTransferOptions("Yes", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      WUB_NoHandle);
  EXPECT_EQ(xml->setMessageString("Source.Path", "x"), WUB_NoHandle);
}

TEST_F(WubXmlTest, TheAllocationValuesGoBelowTheDestinationInTheirOrder) {
  auto xml = std::make_unique<WUB_XML>();
  EXPECT_EQ(xml->insertFileTransferOS390Options("FB", nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr),
            WUB_NoHandle);
  ASSERT_EQ(xml->createFileTransferMessage(false), WUB_Success);
  ASSERT_EQ(xml->insertFileTransferOS390Options("FB", "SYSDA", "PS", "VOL001", "TRK", "10", "5",
                                                "27920", "80", nullptr, "MC1", "SC1", "NEW"),
            WUB_Success);
  const std::string text = written(*xml);
  const char* const names[] = {"RECFM",     "UNIT",    "DSORG", "VOLSER",    "ALLOCUNIT", "PRIMARY",
                               "SECONDARY", "BLKSIZE", "LRECL", "MGMTCLASS", "STORCLASS", "DISP"};
  size_t previous = text.find("<DatasetAllocation>");
  ASSERT_NE(previous, std::string::npos) << text;
  for (const char* name : names) {
    const size_t at = text.find(std::string("<") + name + ">");
    ASSERT_NE(at, std::string::npos) << name << " in " << text;
    EXPECT_GT(at, previous) << name;
    previous = at;
  }
  EXPECT_EQ(text.find("DIRBLOCKS"), std::string::npos);  // a null value is left out
  auto reader = std::make_unique<WUB_XML>();
  ASSERT_EQ(reader->parseMessage(text.data(), text.size()), WUB_Success);
  const char* value = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(reader->getStringValue("Destination.DatasetAllocation.BLKSIZE", &value, &length),
            WUB_Success);
  EXPECT_EQ(std::string(value, length), "27920");
}

TEST_F(WubXmlTest, ResultsAndARoundTrip) {
  auto xml = std::make_unique<WUB_XML>();
  ASSERT_EQ(xml->createFileTransferMessage(true), WUB_Success);
  ASSERT_EQ(xml->insertFileTransferFileParms("Source", "SENDER", "a.txt", "out", "alice", nullptr),
            WUB_Success)
      << (xml->getLastErrorValue() ? xml->getLastErrorValue() : "");
  ASSERT_EQ(xml->insertFileTransferOverallResults(WUB_Success, "done"), WUB_Success);
  ASSERT_EQ(xml->insertFileTransferFileResults("a.txt", "WUB_Success", "ok", nullptr, nullptr, 1234,
                                               2, 0),
            WUB_Success);
  std::string text = written(*xml);
  EXPECT_NE(text.find("<Status>Success</Status>"), std::string::npos) << text;
  EXPECT_NE(text.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos);
  EXPECT_NE(text.find("<Explanation>File Transfer Operation Was Successful.</Explanation>"),
            std::string::npos);
  EXPECT_EQ(text.find("Password"), std::string::npos);  // a null value is left out

  auto reader = std::make_unique<WUB_XML>();
  ASSERT_EQ(reader->parseMessage(text.data(), text.size()), WUB_Success);
  const char* value = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(reader->getStringValue("Source.Filename", &value, &length), WUB_Success);
  EXPECT_STREQ(value, "a.txt");
  EXPECT_EQ(reader->getStringValue("Source.Password", &value, &length), WUB_XMLStringNotFound);
  EXPECT_EQ(reader->getArrayLength("Results.Filelist.File"), 1u);
  ASSERT_EQ(reader->getArrayPosition("Results.Filelist.File", 0), WUB_Success);
  ASSERT_EQ(reader->getArrayElementValue("Filesize", &value, &length), WUB_Success);
  EXPECT_STREQ(value, "1234");
}

// A value given blank is told apart from one not given at all.
TEST_F(WubXmlTest, BlankElementsAreToldFromAbsentOnes) {
  const std::string request =
      "<VelaFileTransfer><Source><Filename>   </Filename><Path/><Userid> \t\n</Userid>"
      "<Password></Password><BusinessService> x </BusinessService></Source>"
      "</VelaFileTransfer>";
  auto xml = std::make_unique<WUB_XML>();
  ASSERT_EQ(xml->parseMessage(request.data(), request.size()), WUB_Success);
  const struct {
    const char* path;
    bool blank;
  } cases[] = {{"Source.Filename", true},         {"Source.Path", true},
               {"Source.Userid", true},           {"Source.Password", true},
               {"Source.BusinessService", false}, {"Source.Nothing", false},
               {"Destination.Filename", false}};
  for (const auto& c : cases) EXPECT_EQ(xml->holdsOnlyBlanks(c.path), c.blank) << c.path;
  EXPECT_FALSE(WUB_XML().holdsOnlyBlanks("Source.Filename"));
}

TEST_F(WubXmlTest, BlankValuesAndArrays) {
  const std::string request =
      "<VelaFileTransfer><Source><Filename>   </Filename><Path>in</Path></Source>"
      "<List><Item>x</Item><Item>y</Item></List></VelaFileTransfer>";
  auto xml = std::make_unique<WUB_XML>();
  ASSERT_EQ(xml->parseMessage(request.data(), request.size()), WUB_Success);
  const char* value = "unchanged";
  EXPECT_EQ(xml->getStringValue("Source.Filename", &value, nullptr), WUB_XMLStringNotFound);
  EXPECT_EQ(value, nullptr);
  ASSERT_EQ(xml->getArray("List.Item"), WUB_Success);
  ASSERT_EQ(xml->getArrayValue(&value), WUB_Success) << xml->getArrayLength("List.Item");
  EXPECT_STREQ(value, "x");
  ASSERT_EQ(xml->getArrayValue(&value), WUB_Success);
  EXPECT_STREQ(value, "y");
  EXPECT_EQ(xml->getArrayValue(&value), WUB_EndOfList);
  ASSERT_EQ(xml->getArray("Nothing.Here"), WUB_Success);
  EXPECT_EQ(xml->getArrayValue(&value), WUB_EndOfList);
  EXPECT_EQ(xml->parseMessage("<unclosed>", 10), WUB_XMLParseError);
}

TEST_F(WubXmlTest, ARequestPasswordNeverReachesTheTrace) {
  const vela_test::TraceCapture capture("ALL");
  auto writer = std::make_unique<WUB_XML>();
  ASSERT_EQ(writer->createFileTransferMessage(false), WUB_Success);
  ASSERT_EQ(writer->insertFileTransferFileParms("Source", "BE", "a.txt", "in", "user", "pw-S3cr3t"),
            WUB_Success);
  ASSERT_EQ(writer->setMessageString("Destination.TargetPassword", "pw-S3cr3t"), WUB_Success);
  ASSERT_EQ(writer->setMessageString("Destination.PROXYPASSWORD", "pw-S3cr3t"), WUB_Success);
  const std::string text = written(*writer);
  // The whole message as the sender traces it.
  WUB_XML::traceXML(text.data(), static_cast<uint32_t>(text.size()));
  auto reader = std::make_unique<WUB_XML>();
  ASSERT_EQ(reader->parseMessage(text.data(), static_cast<uint32_t>(text.size())), WUB_Success);
  for (const char* path :
       {"Source.Password", "Destination.TargetPassword", "Destination.PROXYPASSWORD"}) {
    const char* value = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(reader->getStringValue(path, &value, &length), WUB_Success) << path;
    EXPECT_EQ(std::string(value, length), "pw-S3cr3t") << path;
  }
  size_t masked = 0;
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find("S3cr3t"), std::string::npos) << line;
    masked += line.find("********") != std::string::npos;
  }
  EXPECT_GT(masked, 4u);  // the values were traced, masked, on the way
}

TEST(WubXmlText, FallbackAndMaskedTrace) {
  EXPECT_STREQ(WUB_XML::fallbackResults(),
               "<?xml version=\"1.0\"?>\n<VelaFileTransfer>\n  <Results>\n"
               "    <Status>Failed</Status>\n    <ReturnCode>WUB_XMLResultsError</ReturnCode>\n"
               "    <Explanation>An error occurred while attempting to construct the XML "
               "Results.</Explanation>\n  </Results>\n</VelaFileTransfer>\n");
}

// Masked as the helper library masks its fields: "Password" in any case,
// names ending in it, after a prefix; not names that only begin with it.
TEST(WubXmlText, MaskedTraceHidesEverySecretElement) {
  const struct {
    const char* xml;
    const char* masked;
  } cases[] = {
      {"<S><Password>hunter2</Password><P/><Password/></S>",
       "<S><Password>********</Password><P/><Password/></S>"},
      {"<password>a</password><PASSWORD>b</PASSWORD>",
       "<password>********</password><PASSWORD>********</PASSWORD>"},
      {"<D><TargetPassword x=\"1\">c</TargetPassword></D>",
       "<D><TargetPassword x=\"1\">********</TargetPassword></D>"},
      {"<ns:Password>d</ns:Password>", "<ns:Password>********</ns:Password>"},
      {"<PasswordHint>pet</PasswordHint>", "<PasswordHint>pet</PasswordHint>"},
      {"<Password>e<b>f</b></Password><user>u</user>",
       "<Password>********</Password><user>u</user>"},
      {"<?xml version=\"1.0\"?><!-- Password --><a>g</a>",
       "<?xml version=\"1.0\"?><!-- Password --><a>g</a>"},
      {"<S><Password>cut", "<S><Password>********"},
      {"<Password", "<Password"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string xml = c.xml;
    EXPECT_EQ(WUB_XML::maskedXML(xml.data(), static_cast<uint32_t>(xml.size())), c.masked) << c.xml;
  }
  EXPECT_EQ(WUB_XML::maskedXML(nullptr, 5), "");
}

}  // namespace
