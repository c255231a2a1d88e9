// zemtest run as a process over an LDIF repository: a record message parsed
// and printed, converted by a named map and by its "_ConvertRaw" map, XML
// validated against its stored schema, samples generated, definitions and
// maps validated, an external file rewritten, the exit code of each kind
// of failure, and the trace of the message print.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_repository.h"
#include "trace_file.h"

namespace {

using ztest::Outcome;
using ztest::RepositoryTest;

constexpr const char* kRecord = "AB12Joe     ";

class ZemtestProgramTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    write("rec.dat", kRecord);
  }
};

TEST_F(ZemtestProgramTest, PrintsARecordMessageParsedByItsStoredFormat) {
  const Outcome printed = zemtest({"-i", path("rec.dat"), "-f", "REC", "-p"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  EXPECT_EQ(printed.out,
            "<ParsedMessage>\n"
            "  <Group definition=\":zt:REC\">\n"
            "    <Item name=\"id\">\n"
            "      <String definition=\":zt:ID\">AB12</String>\n"
            "    </Item>\n"
            "    <Item name=\"name\">\n"
            "      <String definition=\":zt:NAME\">Joe     </String>\n"
            "    </Item>\n"
            "  </Group>\n"
            "</ParsedMessage>\n");
  EXPECT_EQ(printed.err,
            "Getting message 1...\nInput message:\nGetting message 2...\n"
            "All messages processed.\n");
}

// The print is XML: a text field holding a byte XML has no character for is
// refused by its field, never written raw nor cut at a NUL; markup and line
// ends are escaped and the print parses.
TEST_F(ZemtestProgramTest, APrintOfTextsXmlCannotHoldIsRefusedByTheField) {
  struct Case {
    const char* name;
    std::string record;
    std::string said;  // empty: printed
  };
  const std::vector<Case> cases = {
      {"a NUL in the middle", std::string("AB12Jo\0e    ", 12),
       "Cannot print the field name, its text contains not-allowed characters: Invalid "
       "character 0x0 at pos 2."},
      {"low-values", std::string(12, '\0'),
       "Cannot print the field id, its text contains not-allowed characters: Invalid "
       "character 0x0 at pos 0."},
      {"a control byte",
       "AB\x01"
       "2Joe     ",
       "Cannot print the field id, its text contains not-allowed characters: Invalid "
       "character 0x1 at pos 2."},
      {"markup and line ends", "<&>\rJ\no]]>  ", ""},
  };
  for (const Case& c : cases) {
    write("rec.dat", c.record);
    const Outcome printed = zemtest({"-q", "-i", path("rec.dat"), "-f", "REC", "-p"});
    if (c.said.empty()) {
      ASSERT_EQ(printed.code, 0) << c.name << printed.err;
      write("print.xml", printed.out);
      const Outcome parsed = zemtest({"-ex", "-i", path("print.xml"), "-o"});
      EXPECT_EQ(parsed.code, 0) << c.name << printed.out << parsed.err;
      EXPECT_NE(printed.out.find("&lt;&amp;&gt;&#13;</String>"), std::string::npos) << printed.out;
      continue;
    }
    EXPECT_EQ(printed.code, 2) << c.name << printed.out;
    EXPECT_NE(printed.err.find(c.said), std::string::npos) << c.name << printed.err;
    EXPECT_EQ(printed.out, "") << c.name;
  }
}

TEST_F(ZemtestProgramTest, PrintsEachOccurrenceOfARepeatedItem) {
  write("list.dat", "AAAABBBBCCCC");
  const Outcome printed = zemtest({"-q", "-i", path("list.dat"), "-f", "LIST", "-p"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  std::string elements;
  const char* values[] = {"AAAA", "BBBB", "CCCC"};
  for (int i = 0; i < 3; ++i)
    elements += "        <Element index=\"" + std::to_string(i + 1) +
                "\">\n          <String definition=\":zt:ID\">" + values[i] +
                "</String>\n        </Element>\n";
  EXPECT_EQ(printed.out,
            "<ParsedMessage>\n"
            "  <Group definition=\":zt:LIST\">\n"
            "    <Item name=\"ids\">\n"
            "      <Array>\n" +
                elements +
                "      </Array>\n"
                "    </Item>\n"
                "  </Group>\n"
                "</ParsedMessage>\n");
}

TEST_F(ZemtestProgramTest, ReadsStandardInputAndDebugPrintsTheFirstMessageOnly) {
  write("list.xml",
        "<zemtest><Message formatName=\"REC\">AB12Joe12345</Message>"
        "<Message formatName=\"REC\">CD34Ann12345</Message></zemtest>");
  const Outcome listed = zemtest({"-q", "-i", "-p"}, path("list.xml"));
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_NE(listed.out.find(">Joe12345<"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(">Ann12345<"), std::string::npos) << listed.out;

  const Outcome debug = zemtest({"-i", "-d", path("debug.txt")}, path("list.xml"));
  ASSERT_EQ(debug.code, 0) << debug.err;
  EXPECT_EQ(debug.err, "Getting message 1...\n") << "the loop ends after the first message";
  const std::string text = ztest::fileText(path("debug.txt"));
  for (const char* part : {"Input message:\n--------------\n", "\n\nDebug output:\n",
                           "Item \"name\", String \"NAME\"", "\n\nParsed message:\n", ">Joe12345<"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("Ann12345"), std::string::npos);

  // Message data alone from standard input, its names relative to -ns.
  const Outcome data =
      zemtest({"-q", "-ns", "zt", "-i", "-f", "REC", "-m", "toXml", "-od"}, path("rec.dat"));
  ASSERT_EQ(data.code, 0) << data.err;
  EXPECT_NE(data.out.find("<name>Joe     </name>"), std::string::npos) << data.out;
  // -id reads message data, from standard input or the file it names.
  for (const Outcome& id :
       {zemtest({"-q", "-ns", "zt", "-id", "-f", "REC", "-m", "toXml", "-od"}, path("rec.dat")),
        zemtest({"-q", "-ns", "zt", "-id", path("rec.dat"), "-f", "REC", "-m", "toXml", "-od"})}) {
    ASSERT_EQ(id.code, 0) << id.err;
    EXPECT_EQ(id.out, data.out);
  }
}

TEST_F(ZemtestProgramTest, ConvertsByANamedMapAndByTheRecordsConvertRawMap) {
  const Outcome named = zemtest({"-q", "-i", path("rec.dat"), "-f", "REC", "-m", "toXml", "-o"});
  ASSERT_EQ(named.code, 0) << named.err;
  // The target's message descriptor name, relative to the default namespace.
  EXPECT_NE(named.out.find("<Message formatName=\"RECXML\">"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("&lt;id&gt;AB12&lt;/id&gt;"), std::string::npos) << named.out;

  const Outcome raw =
      zemtest({"-q", "-i", path("rec.dat"), "-f", "REC", "-r", "-o", path("out.xml")});
  ASSERT_EQ(raw.code, 0) << raw.err;
  EXPECT_EQ(ztest::fileText(path("out.xml")), "<zemtest>\n<Message fileName=\"" +
                                                  path("out_0.dat") +
                                                  "\" formatName=\"RECXML\"/>\n</zemtest>\n");
  const std::string xml = ztest::fileText(path("out_0.dat"));
  EXPECT_NE(xml.find("<id>AB12</id>"), std::string::npos) << xml;

  // An XML message has no "_ConvertRaw" map to go through: written as it is.
  write("doc.xml", "<REC><id>1</id><name>x</name></REC>");
  const Outcome unchanged =
      zemtest({"-q", "-i", path("doc.xml"), "-f", "RECXML", "-r", "-od", path("same.dat")});
  ASSERT_EQ(unchanged.code, 0) << unchanged.err;
  EXPECT_EQ(unchanged.err, "Conversion is not necessary\n");
  EXPECT_EQ(ztest::fileText(path("same.dat")), "<REC><id>1</id><name>x</name></REC>");
}

TEST_F(ZemtestProgramTest, TheCountEndsTheLoopSilentlyAndMessagesWithoutAMapPassUnchanged) {
  std::string list = "<zemtest>";
  for (int i = 0; i < 5; ++i) list += "<Message formatName=\"REC\">AB12Joe     </Message>";
  write("five.xml", list + "</zemtest>");
  const Outcome two = zemtest({"-i", path("five.xml"), "-l", "2"});
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(two.err, "Getting message 1...\nGetting message 2...\n");

  // -x looks for the "_ConvertXml" map of XML messages only, and there is
  // none for RECXML: both go on as they are, also with -q.
  write("doc.xml", "<REC><id>1</id><name>x</name></REC>");
  for (const char* format : {"REC", "RECXML"}) {
    const std::string input = std::string(format) == "REC" ? "rec.dat" : "doc.xml";
    const Outcome same =
        zemtest({"-q", "-i", path(input), "-f", format, "-x", "-p", "-od", path("same.dat")});
    ASSERT_EQ(same.code, 0) << format << same.err;
    EXPECT_EQ(same.err, "Conversion is not necessary\n") << format;
    EXPECT_EQ(ztest::fileText(path("same.dat")), ztest::fileText(path(input))) << format;
  }
}

TEST_F(ZemtestProgramTest, ValidatesXmlMessagesAgainstTheirStoredSchema) {
  write("good.xml", "<REC><id>1</id><name>x</name></REC>");
  write("bad.xml", "<REC><id>1</id><bad>x</bad></REC>");
  EXPECT_EQ(zemtest({"-q", "-i", path("good.xml"), "-f", "RECXML", "-vx"}).code, 0);
  const Outcome bad = zemtest({"-q", "-i", path("bad.xml"), "-f", "RECXML", "-vx"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("no declaration found for element 'bad'"), std::string::npos) << bad.err;
  // Without a definition only well-formedness counts.
  write("list.xml",
        "<zemtest><Message><![CDATA[<a><b/></a>]]></Message>"
        "<Message><![CDATA[<a><b></a>]]></Message></zemtest>");
  const Outcome list = zemtest({"-q", "-i", path("list.xml"), "-vx"});
  EXPECT_EQ(list.code, 2);
  EXPECT_NE(list.err.find("Error: "), std::string::npos) << list.err;
}

TEST_F(ZemtestProgramTest, GeneratesSampleMessagesOfAStoredFormat) {
  const Outcome one = zemtest({"-q", "-g", "REC", "-od"});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, "StriString_2\n");
  const Outcome three = zemtest({"-g", "REC", "-l", "3", "-od", path("gen.dat")});
  ASSERT_EQ(three.code, 0) << three.err;
  EXPECT_EQ(ztest::fileText(path("gen.dat")), "StriString_2\nStriString_2\nStriString_2");
  EXPECT_EQ(three.err,
            "Getting message 1...\nWriting message...\nGetting message 2...\nWriting message...\n"
            "Getting message 3...\nWriting message...\n");
  // A generated message parses back by its format.
  write("gen1.dat", "StriString_2");
  EXPECT_EQ(zemtest({"-q", "-i", path("gen1.dat"), "-f", "REC", "-p"}).code, 0);
}

// Samples of XML definitions are valid documents or refused by name: an
// abstract element is written as the member of its substitution group, and
// a type whose pattern the sample value does not match fails the run.
TEST_F(ZemtestProgramTest, XmlSamplesAreValidOrRefusedByName) {
  import("store.ldif", ztest::kContext,
         "<VelaDirectory><Namespace name=\"zt\"><MessageFormats>"
         "<XmlDocument name=\"ORDER\" docName=\"order\" xmlSchema=\"order.xsd\"/>"
         "<XmlDocument name=\"CODED\" docName=\"coded\" xmlSchema=\"order.xsd\"/>"
         "</MessageFormats><XmlSchemas><XmlSchema name=\"order.xsd\"><document><![CDATA["
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
         "<xs:element name=\"item\" abstract=\"true\" type=\"xs:string\"/>"
         "<xs:element name=\"book\" substitutionGroup=\"item\"/>"
         "<xs:element name=\"order\"><xs:complexType><xs:sequence><xs:element ref=\"item\"/>"
         "</xs:sequence></xs:complexType></xs:element>"
         "<xs:element name=\"coded\"><xs:simpleType><xs:restriction base=\"xs:string\">"
         "<xs:pattern value=\"[A-Z]{3}\"/></xs:restriction></xs:simpleType></xs:element>"
         "</xs:schema>]]></document></XmlSchema></XmlSchemas></Namespace></VelaDirectory>");
  const Outcome order = zemtest({"-q", "-g", "ORDER", "-od"});
  ASSERT_EQ(order.code, 0) << order.err;
  EXPECT_NE(order.out.find("<book>__book__</book>"), std::string::npos) << order.out;
  EXPECT_EQ(order.out.find("<item>"), std::string::npos) << order.out;
  const Outcome coded = zemtest({"-q", "-g", "CODED", "-od", path("coded.xml")});
  EXPECT_EQ(coded.code, 2) << coded.err;
  EXPECT_NE(coded.err.find("No sample value for 'coded': '__coded__' does not match the pattern "
                           "'[A-Z]{3}' of its type"),
            std::string::npos)
      << coded.err;
  EXPECT_FALSE(std::filesystem::exists(path("coded.xml")));
}

TEST_F(ZemtestProgramTest, ValidatesStoredDefinitionsAndMaps) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"-t", "REC"},
       0,
       "Data definition \"REC\" has no errors\nConversion map \"REC\" not found.\n"},
      {{"-t", "nothing"},
       2,
       "Data definition \"nothing\" not found.\nConversion map \"nothing\" not found.\n"},
      {{"-tm", "toXml"}, 0, "Conversion map \"toXml\" has no errors\n"},
      {{"-q", "-tm", "toXml"}, 0, ""},
  };
  for (const Case& c : cases) {
    const Outcome result = zemtest(c.args);
    EXPECT_EQ(result.code, c.code) << c.args[1] << result.err;
    EXPECT_EQ(result.out, c.out) << c.args[1];
  }
  const Outcome broken = zemtest({"-tm", "broken"});
  EXPECT_EQ(broken.code, 2);
  EXPECT_EQ(broken.out.rfind("Conversion map \"broken\" is invalid:\n", 0), 0u) << broken.out;
  EXPECT_NE(broken.out.find("Group does not contain the specified item: 'nosuch'."),
            std::string::npos);
}

TEST_F(ZemtestProgramTest, RewritesAnExternalXmlFile) {
  write("ext.xml", "<?xml version=\"1.0\"?><a><b>t</b></a>");
  const Outcome shown = zemtest({"-ex", "-i", path("ext.xml"), "-o"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(shown.out.rfind("The XML file has been parsed.\n<?xml version=\"1.0\" ?>", 0), 0u)
      << shown.out;
  const Outcome piped = zemtest({"-ex", "-i", "-o", "-en", "UTF-16"}, path("ext.xml"));
  ASSERT_EQ(piped.code, 0) << piped.err;
  EXPECT_NE(piped.out.find(std::string("<\0b\0>\0t\0", 8)), std::string::npos);
  const Outcome written = zemtest({"-ex", "-i", path("ext.xml"), "-o", path("ext.out")});
  EXPECT_EQ(written.out, "The XML file has been parsed.\nThe XML file has been written.\n");
  EXPECT_NE(ztest::fileText(path("ext.out")).find("<b>t</b>"), std::string::npos);
}

TEST_F(ZemtestProgramTest, EndsWithAnExitCodeAndAMessageForEachKindOfFailure) {
  write("short.dat", "AB");
  write("broken.xml", "<zemtest><Message");
  write("missing.xml",
        "<zemtest><Message formatName=\"REC\" fileName=\"" + path("none.dat") + "\"/></zemtest>");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> texts;  // each in standard error
  } cases[] = {
      {"success", {"-q", "-i", path("rec.dat"), "-f", "REC", "-p"}, 0, {}},
      {"unknown format",
       {"-q", "-i", path("rec.dat"), "-f", "NOPE", "-p"},
       2,
       {"Error: \n", "Unknown object: ':zt:NOPE'", "Location: \n"}},
      {"invalid message",
       {"-q", "-i", path("short.dat"), "-f", "REC", "-p"},
       2,
       {"Failed to parse group item"}},
      {"a format the parser refuses",
       {"-q", "-i", path("rec.dat"), "-f", "CHOICE", "-p"},
       2,
       {"Unsupported type of definition ':zt:CHOICE'."}},
      {"missing map",
       {"-q", "-i", path("rec.dat"), "-f", "REC", "-m", "nomap"},
       2,
       {"Unknown object: ':zt:nomap'"}},
      {"unreadable list",
       {"-q", "-i", path("broken.xml")},
       2,
       {"Error:\nCannot parse the message list\nFile: " + path("broken.xml"), "line 1"}},
      {"missing data file",
       {"-q", "-i", path("missing.xml")},
       2,
       {"Error:\nError in opening input file\nFile: " + path("none.dat") + "\nMessage 1 of " +
        path("missing.xml")}},
      {"missing input file",
       {"-q", "-i", path("none.xml")},
       2,
       {"Error in opening input file\nFile: " + path("none.xml")}},
      {"usage", {}, 1, {"usage: zemtest options...\n"}},
      {"option error",
       {"-x", "-r", "-i"},
       1,
       {"The -r and -x options cannot be specified together.\n"}},
      {"input error", {"-i", "a", "-g", "REC"}, 1, {"Only one of the following input options"}},
  };
  for (const Case& c : cases) {
    const Outcome result = zemtest(c.args);
    EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.err;
    for (const std::string& text : c.texts)
      EXPECT_NE(result.err.find(text), std::string::npos) << c.what << ": " << result.err;
  }
}

// Every file zemtest writes is replaced whole and only by a run that
// succeeded; a file it cannot write is named, with exit code 2.
TEST_F(ZemtestProgramTest, OutputFilesAreReplacedOnlyWhenTheRunSucceeds) {
  write("good.xml", "good list");
  write("good.dat", "good data");
  write("two.xml",
        "<zemtest><Message formatName=\"REC\">AB12Joe12345</Message>"
        "<Message formatName=\"REC\">AB</Message></zemtest>");
  const std::vector<std::vector<std::string>> failing = {
      {"-q", "-i", path("none.dat"), "-f", "REC", "-o", path("good.xml")},
      {"-q", "-i", path("rec.dat"), "-f", "REC", "-m", "nomap", "-o", path("good.xml")},
      {"-q", "-i", path("two.xml"), "-m", "toXml", "-o", path("good.xml")},
      {"-q", "-i", path("two.xml"), "-m", "toXml", "-od", path("good.dat")},
  };
  for (const auto& args : failing) {
    const Outcome failed = zemtest(args);
    EXPECT_EQ(failed.code, 2) << failed.err;
    EXPECT_EQ(ztest::fileText(path("good.xml")), "good list") << failed.err;
    EXPECT_EQ(ztest::fileText(path("good.dat")), "good data") << failed.err;
  }
  EXPECT_FALSE(std::filesystem::exists(path("good_0.dat")));

  write("ext.xml", "<a/>");
  const std::string nowhere = path("no/such/folder/x");
  const struct {
    std::vector<std::string> args;
    const char* notPrinted;
  } unwritable[] = {
      {{"-q", "-i", path("rec.dat"), "-f", "REC", "-o", nowhere}, nullptr},
      {{"-q", "-i", path("rec.dat"), "-f", "REC", "-od", nowhere}, nullptr},
      {{"-q", "-i", "-d", nowhere}, nullptr},
      {{"-ex", "-i", path("ext.xml"), "-o", nowhere}, "has been written"},
  };
  for (const auto& c : unwritable) {
    const Outcome failed =
        zemtest(c.args, c.args[2] == "-d" ? path("two.xml") : std::string("/dev/null"));
    EXPECT_EQ(failed.code, 2) << failed.err;
    EXPECT_NE(failed.err.find("Error:\nWrite error\nFile: " + nowhere), std::string::npos)
        << failed.err;
    if (c.notPrinted) {
      EXPECT_EQ(failed.out.find(c.notPrinted), std::string::npos) << failed.out;
    }
  }
}

// A format name a message list cannot carry is refused when written, not
// left for the reader to stumble on.
TEST_F(ZemtestProgramTest, AFormatNameWithAControlByteIsRefusedAtWrite) {
  const Outcome refused = zemtest({"-q", "-i", path("rec.dat"), "-f",
                                   "RE\x01"
                                   "C",
                                   "-o", path("list.xml")});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("Write error\nFile: " + path("list.xml") +
                             "\nMessage 1: the format name holds the character 0x01"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(path("list.xml")));
  // A tab is written as a character reference and reads back.
  ASSERT_EQ(zemtest({"-q", "-i", path("rec.dat"), "-f", "RE\tC", "-o", path("tab.xml")}).code, 0);
  const Outcome back = zemtest({"-q", "-i", path("tab.xml"), "-o"});
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_NE(back.out.find("formatName=\"RE&#9;C\""), std::string::npos) << back.out;
}

// Data written inline to standard output is XML text: bytes XML cannot carry
// are refused by offset, never cut at a NUL nor written raw; line ends,
// markup characters and blanks at the ends read back as they were.
TEST_F(ZemtestProgramTest, InlineDataIsRefusedWhereAListCannotHoldIt) {
  struct Case {
    const char* name;
    std::string data;
    std::string said;  // empty: written, and read back as the same bytes
  };
  const std::vector<Case> cases = {
      {"a NUL in the middle", std::string("AB\0CD", 5), "the data holds the byte 0x00 at offset 2"},
      {"trailing NULs", std::string("AB12\0\0", 6), "the data holds the byte 0x00 at offset 4"},
      {"a binary's bytes", "AB\x01\x11\x1f", "the data holds the byte 0x01 at offset 2"},
      {"a Latin-1 byte", "AB\xff", "the data holds the byte 0xFF at offset 2"},
      {"a cut sequence", "A\xc3\xa9\xc3", "the data holds the byte 0xC3 at offset 3"},
      {"an overlong form", "ABC\xc0\xa0", "the data holds the byte 0xC0 at offset 3"},
      {"a surrogate", "\xed\xa0\x80", "the data holds the byte 0xED at offset 0"},
      {"a character XML lacks", "AB\xef\xbf\xbe",
       "the data holds text a message list cannot hold (Invalid character 0xFFFE at pos 2.)"},
      {"line ends and markup", "A\rB\nC\t<&>]]>", ""},
      {"blanks at both ends", "  AB  ", ""},
      {"white space only", " \t\r\n ", ""},
      {"a line end at the end", "AB12\n", ""},
  };
  for (const Case& c : cases) {
    write("data.dat", c.data);
    const Outcome out = zemtest({"-q", "-i", path("data.dat"), "-f", "REC", "-o"});
    if (!c.said.empty()) {
      EXPECT_EQ(out.code, 2) << c.name << out.out;
      EXPECT_NE(out.err.find("Write error\nFile: standard output\nMessage 1: " + c.said),
                std::string::npos)
          << c.name << out.err;
      EXPECT_EQ(out.out, "<zemtest>\n</zemtest>\n") << c.name;
      continue;
    }
    ASSERT_EQ(out.code, 0) << c.name << out.err;
    write("list.xml", out.out);
    ASSERT_EQ(zemtest({"-q", "-i", path("list.xml"), "-od", path("back.dat")}).code, 0) << c.name;
    EXPECT_EQ(ztest::fileText(path("back.dat")), c.data) << c.name << out.out;
  }
}

// A failing message of a list is named by its number.
TEST_F(ZemtestProgramTest, AFailingMessageIsNamedByItsNumber) {
  write("two.xml",
        "<zemtest><Message formatName=\"REC\">AB12Joe12345</Message>"
        "<Message formatName=\"REC\">AB</Message></zemtest>");
  const Outcome failed = zemtest({"-q", "-i", path("two.xml"), "-m", "toXml", "-o"});
  EXPECT_EQ(failed.code, 2);
  EXPECT_NE(failed.err.find("Error in message 2:\n"), std::string::npos) << failed.err;
  EXPECT_EQ(failed.err.find("Error in message 1:"), std::string::npos) << failed.err;
}

// A value a map cannot set names its message, both fields and its text.
TEST_F(ZemtestProgramTest, AMapErrorOnAValueNamesTheElementAndTheValue) {
  import("store.ldif", ztest::kContext,
         "<VelaDirectory><Namespace name=\"zt\"><MessageFormats>"
         "<Group name=\"AMT\" type=\"fixedWidth\"><items><item name=\"amount\"><definition "
         "rdf:parseType=\"Inline\"><Number format=\"text\" presentation=\"zonedDecimal\" "
         "numberOfDigits=\"5\"/></definition></item></items></Group>"
         "<XmlDocument name=\"AMTXML\" docName=\"AMT\" xmlSchema=\"amt.xsd\"/>"
         "</MessageFormats><XmlSchemas><XmlSchema name=\"amt.xsd\"><document><![CDATA["
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"AMT\">"
         "<xs:complexType><xs:sequence><xs:element name=\"amount\" type=\"xs:decimal\"/>"
         "</xs:sequence></xs:complexType></xs:element></xs:schema>]]></document></XmlSchema>"
         "</XmlSchemas><MessageMaps><Map name=\"toAmt\" source=\":zt:AMTXML\" target=\":zt:AMT\" "
         "type=\"user\"/></MessageMaps></Namespace></VelaDirectory>");
  write("amounts.xml",
        "<zemtest><Message "
        "formatName=\"AMTXML\">&lt;AMT&gt;&lt;amount&gt;12&lt;/amount&gt;&lt;/AMT&gt;"
        "</Message><Message formatName=\"AMTXML\">&lt;AMT&gt;&lt;amount&gt;abc&lt;/amount&gt;"
        "&lt;/AMT&gt;</Message></zemtest>");
  const Outcome failed = zemtest({"-q", "-i", path("amounts.xml"), "-m", "toAmt", "-o"});
  EXPECT_EQ(failed.code, 2);
  for (const char* part : {"Error in message 2:\n", "Map evaluation failed. Map ':zt:toAmt'",
                           "Target field: amount .", "Source field: amount .", "Value: 'abc'"})
    EXPECT_NE(failed.err.find(part), std::string::npos) << part << "\n" << failed.err;
  EXPECT_NE(failed.out.find(">00012<"), std::string::npos) << "message 1 was converted";
}

TEST_F(ZemtestProgramTest, EachPrintTracesItsEntryAtTheFlowLevel) {
  const ztest::TraceLines print = {"print: Entry", "print: Args - ", "print: Exit"};
  ztest::TraceLines twice = print;
  twice.insert(twice.end(), print.begin(), print.end());
  const std::vector<std::string> input = {"-q", "-i", path("rec.dat"), "-f"};
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the input
    const char* setting;
    int code;
    ztest::TraceLines lines;
  } cases[] = {
      {"print", {"REC", "-p"}, "ZEMTEST=FLOW", 0, print},
      {"debug print", {"REC", "-d", path("debug.txt")}, "ZEMTEST=FLOW", 0, print},
      {"print before and after conversion", {"REC", "-m", "toXml", "-p"}, "ZEMTEST=FLOW", 0, twice},
      {"every line at ALL", {"REC", "-p"}, "ZEMTEST=ALL", 0, print},
      {"errors only", {"REC", "-p"}, "ZEMTEST=ERROR", 0, {}},
      {"no print", {"REC", "-od", path("out.dat")}, "ZEMTEST=FLOW", 0, {}},
      {"a message that does not parse", {"NOPE", "-p"}, "ZEMTEST=FLOW", 2, print},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string trace = path("trace" + std::to_string(++n) + ".log");
    std::vector<std::string> args = input;
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> settings = env();
    settings.push_back(std::string("SAQ_RAS1=") + c.setting);
    settings.push_back("SAQ_RAS1_FILE=" + trace);
    const Outcome result =
        ztest::run(ztest::tool("zemtest"), args, settings, path("traced" + std::to_string(n)));
    EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.err;
    EXPECT_EQ(ztest::traceLinesOf(ztest::traceLines(trace), {"print"}), c.lines) << c.what;
  }
}

}  // namespace
