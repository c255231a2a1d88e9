// The XML form of in-flight records: what the writer puts out, what the
// reader takes back by version, and the documents it refuses.
#include "exchange/inflight_xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hozbase/record_types.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds in-flight records and workflows byte by byte at fixed offsets, turns them into XML with
// Inflight2XML and reads them back with XML2Inflight. Round trips compare whole buffers, so a
// field that is not carried must be cleared in the expected copy first. Other tests hand the
// reader small documents of their own to check number and text forms, version rules and limits.
// Refusals are checked by result, by zeroed output and by the traced reason.
void putXmlWord(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
// Reads the lowest byte first. The top byte is cast before its shift, since 0xFF << 24 does not
// fit a signed int.
uint32_t xmlWord(const Bytes& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}
// Copies no closing NUL, so the field must be zeroed or hold a text no longer than the new one.
void putXmlText(Bytes& bytes, size_t offset, const std::string& text) {
  std::memcpy(bytes.data() + offset, text.data(), text.size());
}
// Stops at the field width of 133, so a field filled to its end is not read into the next one.
std::string xmlText(const Bytes& bytes, size_t offset) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset),
                     strnlen(reinterpret_cast<const char*>(bytes.data() + offset), 133));
}

// A version 4 record with every carried field set, Catcher and Branch too.
Bytes fullRecord() {
  Bytes r(kInflightRecordBytes, 0);
  putXmlWord(r, 0, 4);
  // The 24 bytes run from A0 to B7, all different, so a swapped or lost byte shows in the hex
  // text.
  for (int i = 0; i < 24; ++i) r[4 + i] = static_cast<unsigned char>(0xA0 + i);
  const uint32_t words[][2] = {{28, 5},    {32, 7}, {36, 1700000000},  {40, 999},
                               {44, 4096}, {48, 3}, {852, 1699999000}, {856, 12}};
  for (const auto& w : words) putXmlWord(r, w[0], w[1]);
  const std::pair<size_t, const char*> texts[] = {
      {52, "SVC"},    {185, "COMP"},   {318, "Q@QM@NET@MQ"}, {451, "http://b:1"},
      {584, "1.2.3"}, {717, "FMT"},    {860, "TELLER"},      {993, "MSG"},
      {1126, "BSVC"}, {1259, "BFLOW"}, {1392, "OPER"}};
  for (const auto& t : texts) putXmlText(r, t.first, t.second);
  // Set although the XML does not carry it, so the round trip can show that it comes back as 0.
  putXmlWord(r, 1528, 9);
  return r;
}

// Sender details that travel beside the record, not in it; the reader returns them in an
// ExtraInflight of its own.
struct Origin {
  ExtraInflight extra;
  Origin() {
    std::strcpy(extra.Node, "hostA");
    std::strcpy(extra.Element, "ELEM1");
    extra.EnvironmentType = 6;
  }
};

std::string written(const Bytes& record, const Bytes& workflow = {}) {
  Origin origin;
  std::string xml;
  EXPECT_EQ(Inflight2XML(record, origin.extra, workflow, xml), 1);
  return xml;
}

struct Read {
  int result = -1;
  // Filled with 0xEE beforehand, so zeros after a read were put there by the reader.
  Bytes record = Bytes(kInflightRecordBytes, 0xEE);
  std::string node, element;
  uint32_t environment = 0;
  Bytes workflow;
};

Read read(const std::string& xml) {
  Read r;
  ExtraInflight extra;
  r.result = XML2Inflight(xml.data(), xml.size(), r.record, extra, r.workflow);
  r.node = extra.Node;
  r.element = extra.Element;
  r.environment = extra.EnvironmentType;
  return r;
}

std::string document(const std::string& fields) {
  return "<?xml version=\"1.0\" ?>\n<IF>\n" + fields + "</IF>\n";
}

// The writer puts each element on a line of its own, so line ends count elements, plus three for
// the declaration and the opening and closing IF.
size_t lines(const std::string& xml) {
  size_t count = 0;
  for (char c : xml) count += c == '\n';
  return count;
}

TEST(InflightXml, AVersion4RecordWithoutWorkflowRoundTripsExceptCatcherAndBranch) {
  const Bytes record = fullRecord();
  const std::string xml = written(record);
  EXPECT_EQ(lines(xml), 24u + 3u) << xml;
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" ?>\n<IF>\n  <V>4</V>\n  <SCP>0</SCP>\n", 0), 0u);
  EXPECT_NE(xml.find("  <TI>A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7</TI>\n"),
            std::string::npos);
  EXPECT_NE(xml.find("  <NN>hostA</NN>\n"), std::string::npos);
  EXPECT_EQ(xml.find("http://b:1"), std::string::npos) << "the catcher is not carried";
  Read back = read(xml);
  ASSERT_EQ(back.result, 1);
  Bytes expected = record;
  // Catcher and branch are the two fields that do not travel; all other bytes must match the
  // original.
  std::memset(expected.data() + 451, 0, 133);
  putXmlWord(expected, 1528, 0);
  EXPECT_EQ(back.record, expected);
  EXPECT_EQ(back.node, "hostA");
  EXPECT_EQ(back.element, "ELEM1");
  EXPECT_EQ(back.environment, 6u);
  EXPECT_TRUE(back.workflow.empty());
}

TEST(InflightXml, AVersion2DocumentTakesTheFormatNameButNothingOfLaterVersions) {
  Bytes record = fullRecord();
  // The writer still gets a full record and a workflow; only the version number decides what the
  // reader may take from it.
  putXmlWord(record, 0, 2);
  Bytes workflow(kWorkflowBytes, 0);
  putXmlWord(workflow, 0, 5);
  Read back = read(written(record, workflow));
  ASSERT_EQ(back.result, 1);
  EXPECT_EQ(xmlWord(back.record, 0), 2u);
  EXPECT_EQ(xmlText(back.record, 717), "FMT");
  EXPECT_EQ(xmlText(back.record, 584), "1.2.3");
  for (size_t offset : {860u, 993u, 1126u, 1259u, 1392u})
    EXPECT_EQ(xmlText(back.record, offset), "");
  EXPECT_EQ(xmlWord(back.record, 852), 0u);
  EXPECT_EQ(back.node, "");
  EXPECT_EQ(back.element, "");
  EXPECT_EQ(back.environment, 0u);
  EXPECT_TRUE(back.workflow.empty()) << "SCP is read from version 4 on";
}

TEST(InflightXml, TwoRoutesAddTwentyTwoElementsAndComeBackWithAnEmptyHeader) {
  Bytes workflow(kWorkflowBytes + 2 * kRouteBytes, 0);
  putXmlWord(workflow, 0, 5);
  // The route count sits at offset 4 of the header, and the routes follow the header directly.
  putXmlWord(workflow, 4, 2);
  putXmlText(workflow, 12, "FLOWSVC");
  for (size_t k = 0; k < 2; ++k) {
    // Route k starts at kWorkflowBytes + k * kRouteBytes. Its three words and seven texts give ten
    // elements, and k in each text would expose routes that were mixed up.
    const size_t at = kWorkflowBytes + k * kRouteBytes;
    putXmlWord(workflow, at, static_cast<uint32_t>(k + 1));
    putXmlText(workflow, at + 4, "TQ" + std::to_string(k));
    putXmlText(workflow, at + 137, "TE" + std::to_string(k));
    putXmlText(workflow, at + 270, "TC" + std::to_string(k));
    putXmlWord(workflow, at + 404, 8);
    putXmlWord(workflow, at + 408, 320);
    for (size_t offset : {412u, 545u, 678u, 811u})
      putXmlText(workflow, at + offset, "F" + std::to_string(offset) + "." + std::to_string(k));
  }
  const std::string xml = written(fullRecord(), workflow);
  // 24 record elements, 2 for the workflow header, 10 for each of two routes and 3 frame lines
  // make 49.
  EXPECT_EQ(lines(xml), 24u + 2u + 20u + 3u);
  EXPECT_NE(xml.find("  <SCP>1</SCP>\n"), std::string::npos);
  EXPECT_NE(xml.find("  <SCN>2</SCN>\n  <SCRRT0>1</SCRRT0>\n  <SCRTQ0>TQ0</SCRTQ0>\n"),
            std::string::npos);
  EXPECT_NE(xml.find("  <SCRON1>F811.1</SCRON1>\n</IF>\n"), std::string::npos);
  Read back = read(xml);
  ASSERT_EQ(back.result, 1);
  ASSERT_EQ(back.workflow.size(), kWorkflowBytes + 2u * kRouteBytes);
  Bytes expected = workflow;
  // The header's text at offset 12 is not written to the XML, so it is expected back as zeros.
  std::memset(expected.data() + 12, 0, 133);
  EXPECT_EQ(back.workflow, expected);
}

TEST(InflightXml, ValuesAreReadByTheirForm) {
  const std::string hex47(47, 'A');
  const std::string long140(140, 'x');
  // The theme needs exactly 48 hex digits in either case: 47, 49 or a non-hex digit leave it zero.
  // Texts lose blanks at both ends, are cut to 132 characters, and the first of two equal elements
  // wins.
  struct Case {
    std::string fields;
    size_t offset;
    std::string expected;  // the text, or the hex of the first theme byte
  } cases[] = {
      {"<TI>" + hex47 + "</TI>", 4, "00"},
      {"<TI>" + hex47 + "AB</TI>", 4, "00"},
      {"<TI>ZZ" + std::string(46, '0') + "</TI>", 4, "00"},
      {"<TI>ab" + std::string(46, '0') + "</TI>", 4, "AB"},
      {"<S>" + long140 + "</S>", 52, std::string(132, 'x')},
      {"<S>a &amp; b &lt; c</S>", 52, "a&b<c"},  // blanks beside a reference go with its chunk
      {"<S>\n      indented\n  </S>", 52, "indented"},
      {"<Q>  spaced  </Q><Q>second</Q>", 318, "spaced"},
  };
  for (const Case& c : cases) {
    Read back = read(document("<V>4</V>" + c.fields));
    ASSERT_EQ(back.result, 1) << c.fields;
    // Offset 4 marks the theme rows, whose first byte is compared as hex because it is binary and
    // not text.
    if (c.offset == 4) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", back.record[4]);
      EXPECT_EQ(hex, c.expected) << c.fields;
    } else {
      EXPECT_EQ(xmlText(back.record, c.offset), c.expected) << c.fields;
    }
  }
}

TEST(InflightXml, NumbersOutsideThirtyTwoBitsOrNotDecimalStayZero) {
  // 4294967296 is 2^32, one past the largest value. A bad number leaves its own field at 0 without
  // refusing the document, as ML with 4294967295 shows.
  for (const char* value : {"4294967296", "-1", "12x", "", "99999999999"}) {
    Read back = read(document(std::string("<V>4</V><I>") + value + "</I><ML>4294967295</ML>"));
    ASSERT_EQ(back.result, 1) << value;
    EXPECT_EQ(xmlWord(back.record, 32), 0u) << value;
    EXPECT_EQ(xmlWord(back.record, 44), 4294967295u);
  }
}

TEST(InflightXml, TextsAreWrittenEscapedAndAsWellFormedUtf8) {
  Bytes record = fullRecord();
  putXmlText(record, 52, "a&b<c>d");
  // The control character and the lone 0xFF are dropped, while C3 A9 is a valid UTF-8 pair and
  // stays.
  putXmlText(record, 185, "x\x01y\xFFz\xC3\xA9");  // a control, a stray byte, then an e acute
  const std::string xml = written(record);
  EXPECT_NE(xml.find("<S>a&amp;b&lt;c&gt;d</S>"), std::string::npos);
  Read back = read(xml);
  ASSERT_EQ(back.result, 1);
  EXPECT_EQ(xmlText(back.record, 52), "a&b<c>d");
  EXPECT_EQ(xmlText(back.record, 185), "xyz\xC3\xA9");
}

TEST(InflightXml, RefusedDocumentsLeaveZerosAndSayWhy) {
  // Set up before the first read, so that the reason for each refusal is captured.
  testing::TraceCapture trace;
  // Expanded, c would be 8 * 10 * 10 = 800 characters; the document is refused for its
  // declaration, whatever the size.
  const std::string lol =
      "<?xml version=\"1.0\"?><!DOCTYPE IF [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<IF><S>&c;</S></IF>";
  std::string deep = "<IF>";
  // Left unclosed on purpose: the depth limit has to act before the missing end tags can matter.
  for (int i = 0; i < 20; ++i) deep += "<d>";
  struct Case {
    std::string xml;
    std::string note;
  } cases[] = {
      {"<?xml version=\"1.0\" ?>\n<NOTIF><V>4</V></NOTIF>\n", "No 'IF' element found."},
      {"<?xml version=\"1.0\" ?>\n<IF>\n<V>4</V\n</IF>",
       "'not well-formed (invalid token)' at line 4."},
      {"<!DOCTYPE IF SYSTEM \"file:///etc/passwd\"><IF><V>4</V></IF>",
       "Document type declarations are not accepted."},
      {lol, "Document type declarations are not accepted."},
      {document("<V>4</V><SCP>1</SCP><SCN>100000000</SCN>"),
       "Workflow of 100000000 routes refused"},
      {document("<V>4</V><S>" + std::string(3000, 'y') + "</S>"),
       "'S': Elements' data are too long to fit internal buffer."},
      {deep, "Elements nested too deep."},
      {"<IF a=\"1\" b=\"1\" c=\"1\" d=\"1\" e=\"1\" f=\"1\" g=\"1\" h=\"1\" i=\"1\"/>",
       "Too many attributes."},
  };
  for (const Case& c : cases) {
    Read back = read(c.xml);
    EXPECT_EQ(back.result, 0) << c.xml;
    // The record was 0xEE before the call, so a refused document must also wipe what the caller
    // passed in.
    EXPECT_EQ(back.record, Bytes(kInflightRecordBytes, 0)) << c.note;
    EXPECT_TRUE(back.workflow.empty());
    EXPECT_TRUE(trace.saw(c.note)) << c.note;
  }
}

TEST(InflightXml, ManyElementsAreRefusedAtTheirBound) {
  std::string fields;
  // Unknown elements count towards the bound too. Each is four characters, so the substr keeps
  // 1000 of them: 1002 elements with IF and V pass, while 1101 with IF are refused.
  for (size_t i = 0; i < 1100; ++i) fields += "<x/>";
  EXPECT_EQ(read(document(fields)).result, 0);
  EXPECT_EQ(read(document("<V>4</V>" + fields.substr(0, 4 * 1000))).result, 1);
}

TEST(InflightXml, AWorkflowPastTheRouteBoundIsNotWritten) {
  // The buffer really holds one route more than the bound, so the refusal comes from the bound and
  // not from missing bytes.
  Bytes workflow(kWorkflowBytes + (kMaxXmlRoutes + 1) * kRouteBytes, 0);
  putXmlWord(workflow, 4, kMaxXmlRoutes + 1);
  Origin origin;
  // Starts with text in it to show that a refusal clears the output instead of leaving the old
  // document.
  std::string xml = "old";
  EXPECT_EQ(Inflight2XML(fullRecord(), origin.extra, workflow, xml), 0);
  EXPECT_TRUE(xml.empty());
  // The header claims 1000 routes but the buffer holds three; the writer goes by the bytes present
  // and writes a count of 3.
  putXmlWord(workflow, 4, 1000);
  workflow.resize(kWorkflowBytes + 3 * kRouteBytes);
  ASSERT_EQ(Inflight2XML(fullRecord(), origin.extra, workflow, xml), 1);
  EXPECT_NE(xml.find("<SCN>3</SCN>"), std::string::npos) << "only the routes that are there";
}

}  // namespace
}  // namespace hoz
