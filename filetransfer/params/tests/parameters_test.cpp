#include "wub_parameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

WUB_Status parse(WUB_Parameters& p, const std::string& text) {
  return p.parseRequest(text.data(), text.size());
}

TEST(WubParameters, KeywordRequests) {
  WUB_Parameters two;
  ASSERT_EQ(parse(two, "!!! Source.Filename=a.txt Destination.Path=out\r\n"), WUB_Success);
  EXPECT_EQ(two.keywordCount(), 2u);
  EXPECT_STREQ(two.locateParameter("Destination.Path"), "out");
  EXPECT_TRUE(two.wasLookedUp(1));
  EXPECT_FALSE(two.wasLookedUp(0));
  EXPECT_EQ(two.locateParameter("source.filename"), nullptr);  // case counts

  WUB_Parameters one;
  ASSERT_EQ(parse(one, "!!! Source.Filename=a.txt"), WUB_Success);
  EXPECT_EQ(one.keywordCount(), 0u);

  WUB_Parameters bad;
  EXPECT_EQ(parse(bad, "!!! A=1 nokeyword"), WUB_InvalidParameterFormat);

  std::string many = "!!!";
  for (int i = 0; i < 21; ++i) many += " K" + std::to_string(i) + "=v";
  WUB_Parameters tooMany;
  EXPECT_EQ(parse(tooMany, many), WUB_SyntaxError);
}

TEST(WubParameters, XmlRequests) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  WUB_Parameters p;
  ASSERT_EQ(parse(p,
                  "<VelaFileTransfer><Source><Filename>a.txt</Filename><Path>   </Path>"
                  "</Source><Options><Compress>Yes</Compress></Options></VelaFileTransfer>"),
            WUB_Success);
  EXPECT_STREQ(p.locateParameter("Source.Filename"), "a.txt");
  EXPECT_EQ(p.locateParameter("Source.Path"), nullptr);  // blanks count as absent
  EXPECT_EQ(p.locateYesOrNoParameter("Options.Compress", WUB_ValueNo), WUB_ValueYes);
  ASSERT_EQ(p.locateParameterList("Source.Filename"), WUB_Success);
  EXPECT_STREQ(p.locateParameterListValue(), "a.txt");
  EXPECT_EQ(p.locateParameterListValue(), nullptr);
  WUB_Parameters bad;
  EXPECT_EQ(parse(bad, "<VelaFileTransfer>"), WUB_XMLParseError);
  EXPECT_STREQ(bad.getLastErrorSourceFile(), "wubparm");
}

TEST(WubParameters, NamesKeepTheBlanksAroundThem) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  struct Case {
    const char* element;  // the Source's Filename element as written
    const char* filename;
  } cases[] = {
      {"<Filename> lead</Filename>", " lead"},           {"<Filename>trail </Filename>", "trail "},
      {"<Filename>  both  </Filename>", "  both  "},     {"<Filename>plain</Filename>", "plain"},
      {"<Filename>\n    lines\n  </Filename>", "lines"}, {"<Filename>\t tab</Filename>", "tab"},
  };
  for (const Case& c : cases) {
    WUB_Parameters p;
    ASSERT_EQ(parse(p, std::string("<VelaFileTransfer>\n  <Source>\n    ") + c.element +
                           "\n    <Path> in </Path>\n  </Source>\n  <Destination>"
                           "<Filename> out </Filename><Path>to </Path></Destination>\n"
                           "  <Options><Append> Yes </Append></Options>\n</VelaFileTransfer>"),
              WUB_Success)
        << c.element;
    EXPECT_STREQ(p.locateParameter("Source.Filename"), c.filename) << c.element;
    EXPECT_STREQ(p.locateParameter("Source.Path"), " in ") << c.element;
    EXPECT_STREQ(p.locateParameter("Destination.Filename"), " out ") << c.element;
    EXPECT_STREQ(p.locateParameter("Destination.Path"), "to ") << c.element;
    // Other values are read as before.
    EXPECT_EQ(p.locateYesOrNoParameter("Options.Append", WUB_ValueNo), WUB_ValueYes) << c.element;
  }
}

TEST(WubParameters, RepeatedKeywordsStack) {
  WUB_Parameters p;
  ASSERT_EQ(parse(p, "!!! F=a F=b G=c F=d"), WUB_Success);
  EXPECT_EQ(p.countKeyword("F"), 3u);
  int32_t count = 0;
  EXPECT_EQ(p.stackParameters("F", &count), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(count, 3);
  count = 2;
  EXPECT_EQ(p.stackParameters("F", &count).size(), 2u);
  EXPECT_EQ(p.locateYesOrNoParameter("G", WUB_ValueNo), WUB_ParameterNotYesOrNo);
  EXPECT_EQ(p.locateYesOrNoParameter("H", WUB_ValueNo), WUB_ValueNo);
}

TEST(WubParameters, Validators) {
  uint32_t n = 7;
  EXPECT_EQ(WUB_Parameters::validateNumeric("12a", &n), WUB_ParameterNotNumeric);
  EXPECT_EQ(WUB_Parameters::validateNumeric("", &n), WUB_Success);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(WUB_Parameters::validateNumeric("4096", &n), WUB_Success);
  EXPECT_EQ(n, 4096u);
  EXPECT_EQ(WUB_Parameters::validateNumeric("99999999999", &n), WUB_ParameterNotNumeric);
  EXPECT_EQ(WUB_Parameters::validateNumeric(nullptr, &n), WUB_ParameterValueMissing);
  EXPECT_EQ(WUB_Parameters::validateHex("0d0a"), WUB_Success);
  EXPECT_EQ(WUB_Parameters::validateHex("0d0"), WUB_InvalidParameterValue);
  EXPECT_EQ(WUB_Parameters::validateHex("0g"), WUB_ParameterNotHex);
  EXPECT_EQ(WUB_Parameters::validateYesOrNo("yes", WUB_ValueNo), WUB_ValueYes);
  EXPECT_EQ(WUB_Parameters::validateYesOrNo("No", WUB_ValueYes), WUB_ValueNo);
  EXPECT_EQ(WUB_Parameters::validateYesOrNo("Y", WUB_ValueYes), WUB_ParameterNotYesOrNo);
  uint32_t flags = 0;
  EXPECT_EQ(WUB_Parameters::validateTransferMode("text", &flags), WUB_Success);
  EXPECT_EQ(flags, 0x40000000u);
  EXPECT_EQ(WUB_Parameters::validateTransferMode("Ascii", &flags), WUB_InvalidParameterValue);
  EXPECT_EQ(WUB_Parameters::validatePlatform("as/400"), 4);
  EXPECT_EQ(WUB_Parameters::validatePlatform("Linux"), 0);
}

TEST(WubParameters, Delimiters) {
  struct Case {
    const char* text;
    const char* format;
    WUB_Status status;
    std::string bytes;
  } cases[] = {
      {"\\r\\n", "Text", WUB_Success, "\r\n"},
      {"\\r\\n", nullptr, WUB_Success, "\r\n"},
      {"0x0d0a", "Binary", WUB_Success, "\r\n"},
      {"X0D0A", "binary", WUB_Success, "\r\n"},
      {"\\t;\\0", "TEXT", WUB_Success, std::string("\t;\0", 3)},
      {"0x0d0", "Binary", WUB_InvalidDelimiterSpec, ""},
      {"0d0a", "Binary", WUB_InvalidDelimiterSpec, ""},
      {"0xzz", "Binary", WUB_InvalidDelimiterSpec, ""},
      {";", "Octal", WUB_InvalidDelimiterFormat, ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(WUB_Parameters::validateDelimiter(c.text, c.format, &bytes), c.status) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

}  // namespace
