// Both flat roads against the DOM road over random records and documents:
// records to XML, and XML documents (written from random records, then
// bent in the ways a sender may bend them) back to records. Every input
// must give the DOM road's bytes, or its error, on the flat road too; and
// the plain inputs must really take the flat road.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../flat_xml_plan.h"
#include "conv_fixture.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemutil/data_buffer.h"

namespace {

using Random = std::mt19937;

using conv_test::roadOutput;

using conv_test::compiled;

// Whether the XML-to-record road takes the input by itself.
bool takesFlat(const char16_t* name, std::string input) {
  ZemDataBuffer bytes(input.data(), static_cast<uint32_t>(input.size()));
  ZemDataBuffer out;
  return compiled(name).convertXmlFlat(bytes, VobFastHeap::create(0), out);
}

// Whether the record-to-XML road takes the record's bytes by itself.
bool takesRecordFlat(const char16_t* name, std::string record) {
  ZemDataBuffer bytes(record.data(), static_cast<uint32_t>(record.size()));
  ZemDataBuffer out;
  return compiled(name).convertRecordFlat(bytes, VobFastHeap::create(0), out);
}

// A document of every field of the flat layout.
constexpr char kFlatDocument[] =
    "<FLAT><t>abcdefghijkl</t><p>12345.67</p><z>12</z><i>123456</i><d>2026-12-17</d>"
    "<e>eeee</e></FLAT>";

// ASCII text (NULs included) as UTF-16LE behind its byte-order mark.
std::string utf16WithMark(const std::string& ascii) {
  std::string utf16 = "\xFF\xFE";
  for (const char unit : ascii) {
    utf16 += unit;
    utf16 += '\0';
  }
  return utf16;
}

size_t pick(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

std::string oneOf(Random& random, const std::vector<std::string>& choices) {
  return choices[pick(random, choices.size())];
}

// Random fields of records: mostly good values, now and then a bad one.
std::string randomText(Random& random, size_t width) {
  static const std::string alphabet = "abcXYZ019 <>&\"']-.\t\xE9\xFC";
  std::string out;
  const size_t used = pick(random, width + 1);
  for (size_t i = 0; i < width; ++i)
    out += i < used ? alphabet[pick(random, alphabet.size())] : ' ';
  if (pick(random, 40) == 0) out[pick(random, width)] = '\x01';
  if (pick(random, 8) == 0) std::rotate(out.begin(), out.begin() + used, out.end());
  return out;
}

// Packed, 7 digits.
std::string randomPacked(Random& random) {
  std::string packed;
  for (int i = 0; i < 3; ++i) packed += static_cast<char>(pick(random, 10) * 16 + pick(random, 10));
  packed += static_cast<char>(pick(random, 10) * 16 + (pick(random, 2) ? 0xC : 0xD));
  if (pick(random, 30) == 0) packed[1] = '\x5A';
  return packed;
}

std::string randomZoned(Random& random, size_t digits) {
  std::string zoned;
  for (size_t i = 0; i < digits; ++i) zoned += static_cast<char>('0' + pick(random, 10));
  if (pick(random, 30) == 0) zoned[digits / 2] = 'q';
  return zoned;
}

std::string randomDay(Random& random) {
  return oneOf(random, {"2026-12-17", "2024-02-29", "1000-01-01", "9999-12-31", "2023-02-29",
                        "0999-12-17", "2026-13-01"});
}

// A text of unpadded fields that reads back from XML without spaces: it
// fills its width, and its ends are no white space.
std::string filledText(Random& random, size_t width) {
  std::string out = randomText(random, width);
  for (char& c : out)
    if (c == ' ' || c == '\t') c = 'w';
  return out;
}

std::string randomInteger(Random& random) {
  std::string integer;
  for (int i = 0; i < 4; ++i) integer += static_cast<char>(pick(random, 256));
  return integer;
}

// A record of the FLAT and PADDED layouts: t (12 characters), p (packed, 7 digits, 2
// decimals), z (zoned, 5 digits), i (big-endian int32), d (date), e (4
// characters).
std::string randomRecord(Random& random) {
  return randomText(random, 12) + randomPacked(random) + randomZoned(random, 5) +
         randomInteger(random) + randomDay(random) + randomText(random, 4);
}

// The texts of the records of groups: half of them filled.
using TextMaker = std::string (*)(Random&, size_t);
TextMaker someTexts(Random& random) { return pick(random, 2) ? filledText : randomText; }

// A line of sku (6 characters) and n (zoned, 3 digits).
std::string randomLine(Random& random, TextMaker text) {
  return text(random, 6) + randomZoned(random, 3);
}

// The KINDS layout: FLAT's fields, the group g (a line) and two zoned a.
std::string randomKinds(Random& random) {
  const TextMaker text = someTexts(random);
  return text(random, 12) + randomPacked(random) + randomZoned(random, 5) + randomInteger(random) +
         randomDay(random) + text(random, 4) + randomLine(random, text) + randomZoned(random, 3) +
         randomZoned(random, 3);
}

// The ORDER layout: id (8 characters), amount, qty, day and three lines.
std::string randomOrder(Random& random) {
  const TextMaker text = someTexts(random);
  return text(random, 8) + randomPacked(random) + randomZoned(random, 5) + randomDay(random) +
         randomLine(random, text) + randomLine(random, text) + randomLine(random, text);
}

// The COUNTED layout: id (8 characters), nl (zoned, 3 digits) lines, na
// (big-endian int32) a (zoned, 3 digits) and e (4 characters); now and then
// a count beyond its range, or other lines than it counts.
std::string randomCounted(Random& random) {
  const TextMaker text = someTexts(random);
  const size_t lines = pick(random, 6);
  const size_t numbers = pick(random, 5);
  std::string record = text(random, 8) + "00" + std::to_string(lines);
  const size_t written = pick(random, 12) == 0 ? pick(random, 5) : lines;
  for (size_t i = 0; i < written; ++i) record += randomLine(random, text);
  record += std::string(3, '\0') + static_cast<char>(numbers);
  for (size_t i = 0; i < numbers; ++i) record += randomZoned(random, 3);
  return record + text(random, 4);
}

// The MANY layout: id (4 characters), n (zoned, 3 digits) groups c of k
// (zoned, 3 digits) texts v (4 characters), and e (4 characters); now and
// then a count beyond its range, no number, or other data than it counts.
std::string randomMany(Random& random) {
  const TextMaker text = someTexts(random);
  // One in twelve counts lies about what follows.
  const auto lying = [&](size_t most) {
    const size_t count = pick(random, most + 1);
    return std::pair{count, pick(random, 12) == 0 ? pick(random, most + 2) : count};
  };
  const auto [groups, groupsWritten] = lying(5);
  std::string record = text(random, 4) + (pick(random, 40) == 0 ? "0x" : "00") +
                       std::to_string(groupsWritten == 6 ? 6 : groups);
  for (size_t group = 0; group < groupsWritten; ++group) {
    const auto [texts, textsWritten] = lying(2);
    record += "00" + std::to_string(textsWritten == 3 ? 3 : texts);
    for (size_t i = 0; i < textsWritten; ++i) record += text(random, 4);
  }
  return record + text(random, 4);
}

// Replaces the first `from` after `after` in `text` (no change without one).
void replaceFirst(std::string& text, const std::string& from, const std::string& to,
                  size_t after = 0) {
  const size_t at = text.find(from, after);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The text between <name> and </name>.
std::string valueOf(const std::string& xml, const std::string& name) {
  const size_t from = xml.find("<" + name + ">");
  const size_t to = xml.find("</" + name + ">");
  if (from == std::string::npos || to == std::string::npos) return "";
  return xml.substr(from + name.size() + 2, to - from - name.size() - 2);
}

void setValue(std::string& xml, const std::string& name, const std::string& value) {
  const size_t from = xml.find("<" + name + ">");
  const size_t to = xml.find("</" + name + ">");
  if (from == std::string::npos || to == std::string::npos) return;
  xml.replace(from + name.size() + 2, to - from - name.size() - 2, value);
}

const std::vector<std::string> kFields{"t", "p", "z", "i", "d", "e"};

// The ways a document is bent: each keeps it a document or breaks it on
// purpose, and the DOM road decides what it means.
std::string bend(Random& random, std::string xml, const std::string& root) {
  const std::string field = oneOf(random, kFields);
  const std::string value = valueOf(xml, field);
  const std::vector<std::function<void()>> bends{
      [&] { setValue(xml, field, "  " + value + "\n\t"); },
      [&] { setValue(xml, field, " "); },
      [&] { setValue(xml, field, ""); },
      [&] {
        replaceFirst(xml, "<" + field + ">" + value + "</" + field + ">", "<" + field + "/>");
      },
      [&] { setValue(xml, field, value + "<!-- note -->"); },
      [&] { setValue(xml, field, "<![CDATA[" + value + "]]>"); },
      [&] { setValue(xml, field, "&#65;" + value + "&amp;"); },
      [&] { setValue(xml, field, value + "<x/>"); },
      [&] { replaceFirst(xml, "<" + field + ">", "<" + field + " a=\"1\">"); },
      [&] { replaceFirst(xml, "<" + root + ">", "<" + root + " " + field + "=\"12\">"); },
      [&] {
        replaceFirst(xml, "<" + root + ">", "<" + root + "><" + field + ">77</" + field + ">");
      },
      [&] {
        replaceFirst(xml, "</" + root + ">", "<" + field + ">77</" + field + "></" + root + ">");
      },
      [&] { replaceFirst(xml, "<" + root + ">", "<" + root + "><extra><t>9</t></extra>text"); },
      [&] { replaceFirst(xml, "<" + root + ">", "<" + root + "><!-- c --><?pi x?>"); },
      [&] {
        const size_t from = xml.find("<" + field + ">");
        const size_t to = xml.find("</" + field + ">");
        if (from != std::string::npos && to != std::string::npos)
          xml.erase(from, to + field.size() + 3 - from);
      },
      [&] {
        // The first field moved to the end.
        const size_t from = xml.find("<t>");
        const size_t to = xml.find("</t>");
        if (from == std::string::npos || to == std::string::npos || to < from) return;
        const std::string element = xml.substr(from, to + 4 - from);
        xml.erase(from, element.size());
        replaceFirst(xml, "</" + root + ">", element + "</" + root + ">");
      },
      [&] {
        replaceFirst(xml, "<" + root + ">",
                     "<!DOCTYPE " + root + " [<!ENTITY v \"5\">]><" + root + ">");
      },
      [&] {
        replaceFirst(xml, "<" + root + ">",
                     "<!DOCTYPE " + root + " [<!ENTITY v \"5\">]><" + root + ">");
        setValue(xml, field, value + "&v;");
      },
      [&] {
        replaceFirst(xml, "<" + root + ">",
                     "<!-- c --><!DOCTYPE " + root + " [<!ATTLIST " + field +
                         " a CDATA \"1\"><!ATTLIST " + root + " " + field + " CDATA \"12\">]><" +
                         root + ">");
      },
      [&] { replaceFirst(xml, root, "NOTROOT"); },
      [&] { xml.resize(xml.size() / 2); },
      [&] { replaceFirst(xml, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""); },
      [&] { xml = "\xEF\xBB\xBF" + xml; },
      [&] { setValue(xml, field, value + value + value); },
      [&] {
        setValue(xml, "p",
                 oneOf(random, {"+5", "1e3", "12.345", "-0", "-0.00", "00012.50", "99999.99",
                                "100000", "-12.3", ".5", "5.", "-", "12,5"}));
      },
      [&] {
        setValue(xml, "z",
                 oneOf(random, {"-5", "007", "99999", "100000", "0", "+1", "1.0", "1.5"}));
      },
      [&] {
        setValue(xml, "i",
                 oneOf(random, {"2147483647", "2147483648", "-2147483648", "-2147483649", "007",
                                "-0", "+3", "1.0", "00000000000001"}));
      },
      [&] {
        setValue(xml, "d",
                 oneOf(random, {"2024-02-29", "2023-02-29", "2026-1-01", "20261201",
                                "2026-12-17T00:00:00", "0999-01-01"}));
      },
      [&] {
        setValue(xml, "t", oneOf(random, {"\xE2\x82\xAC", "\xE4\xB8\xAD", "a\xC2\xA0z"}));
      },
  };
  const size_t count = 1 + pick(random, 2);
  for (size_t i = 0; i < count; ++i) bends[pick(random, bends.size())]();
  return xml;
}

class FlatXmlRoad : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }
};

// The layouts both ways: a record to XML by its implicit copy and by a
// map of one action per field, and the XML back by the implicit copy,
// keeping spaces or not.
struct Layout {
  std::string root;
  const char16_t* toXml;
  const char16_t* fields;  // one action per field, or null
  const char16_t* back;
  const char16_t* keptBack;
};
const Layout kLayouts[] = {
    {"FLAT", u"flatCopy", u"flatFields", u"xmlToFlat", u"keptToFlat"},
    {"PADDED", u"paddedCopy", nullptr, u"xmlToPadded", u"keptToPadded"},
};

TEST_F(FlatXmlRoad, RandomRecordsGiveTheDomRoadsBytesBothWays) {
  Random random(20261228);
  for (const Layout& layout : kLayouts) {
    size_t flatBack = 0;
    size_t records = 0;
    for (int round = 0; round < 300; ++round) {
      const std::string record = randomRecord(random);
      for (const char16_t* map : {layout.toXml, layout.fields}) {
        if (map != nullptr) {
          ASSERT_EQ(roadOutput(map, record, true), roadOutput(map, record, false)) << round;
        }
      }
      const std::string xml = roadOutput(layout.toXml, record, false);
      if (xml.rfind("error ", 0) == 0) continue;
      ++records;
      for (const char16_t* back : {layout.back, layout.keptBack}) {
        ASSERT_EQ(roadOutput(back, xml, true), roadOutput(back, xml, false)) << round << "\n"
                                                                             << xml;
        if (takesFlat(back, xml)) ++flatBack;
      }
    }
    EXPECT_GT(records, 150u) << layout.root;
    // Padded texts read straight back (FLAT's unpadded ones lose their
    // spaces unless the document keeps them, and the DOM road refuses).
    EXPECT_GT(flatBack, layout.root == "PADDED" ? records : records / 4) << layout.root;
  }
}

// The ways a document of groups and repeats is bent beyond those of a
// flat one: elements of a group moved, dropped, doubled or given text.
std::string bendNested(Random& random, std::string xml, const std::string& root,
                       const std::string& group) {
  const std::string open = "<" + group + ">";
  const std::string close = "</" + group + ">";
  const std::vector<std::function<void()>> bends{
      [&] { xml = bend(random, xml, root); },
      [&] {
        // Other margins.
        for (size_t at = xml.find("\n  "); at != std::string::npos; at = xml.find("\n  ", at))
          xml.replace(at, 3, "\r\n\t");
      },
      [&] { replaceFirst(xml, open, "<" + group + "   >"); },
      [&] { replaceFirst(xml, open, open + "text"); },
      [&] { replaceFirst(xml, open, open + "<!-- c -->"); },
      [&] { replaceFirst(xml, close, "<extra/>" + close); },
      [&] {
        // The first group doubled.
        const size_t from = xml.find(open);
        const size_t to = xml.find(close);
        if (from != std::string::npos && to != std::string::npos)
          xml.insert(from, xml.substr(from, to + close.size() - from));
      },
      [&] {
        const size_t from = xml.find(open);
        const size_t to = xml.find(close);
        if (from != std::string::npos && to != std::string::npos)
          xml.erase(from, to + close.size() - from);
      },
      [&] {
        // The group's first field dropped.
        const size_t from = xml.find(open);
        const size_t first = xml.find('<', from + open.size());
        const size_t end = xml.find('>', xml.find("</", first));
        if (from != std::string::npos && first != std::string::npos && end != std::string::npos)
          xml.erase(first, end + 1 - first);
      },
      [&] { replaceFirst(xml, "</" + root + ">", open + "<x>1</x>" + close + "</" + root + ">"); },
  };
  bends[pick(random, bends.size())]();
  return xml;
}

// Records of groups and repeats, fixed or counted by an earlier field, go
// to XML straight from their bytes when every field reads to its text, and
// their documents back, plain or bent, with the DOM road's bytes or error.
TEST_F(FlatXmlRoad, RandomRecordsOfGroupsAndRepeatsGiveTheDomRoadsBytesBothWays) {
  Random random(20261229);
  const struct {
    const char16_t* map;
    const char16_t* back;
    std::string root;
    std::string group;
    std::function<std::string(Random&)> record;
  } layouts[] = {{u"kindsCopy", u"xmlToKinds", "KINDS", "g", randomKinds},
                 {u"orderToXml", u"xmlToOrder", "ORDER", "line", randomOrder},
                 {u"countedToXml", u"xmlToCounted", "COUNTED", "line", randomCounted},
                 {u"manyToXml", u"xmlToMany", "MANY", "c", randomMany}};
  for (const auto& layout : layouts) {
    EXPECT_EQ(compiled(layout.map).getFlatReason(), "");
    EXPECT_EQ(compiled(layout.back).getXmlFlatReason(), "");
    size_t direct = 0;
    size_t flatBack = 0;
    size_t flatBent = 0;
    for (int round = 0; round < 300; ++round) {
      const std::string record = layout.record(random);
      const std::string xml = roadOutput(layout.map, record, false);
      ASSERT_EQ(roadOutput(layout.map, record, true), xml) << round;
      if (takesRecordFlat(layout.map, record)) ++direct;
      if (xml.rfind("error ", 0) == 0) continue;
      ASSERT_EQ(roadOutput(layout.back, xml, true), roadOutput(layout.back, xml, false))
          << round << "\n"
          << xml;
      if (takesFlat(layout.back, xml)) ++flatBack;
      const std::string bent = bendNested(random, xml, layout.root, layout.group);
      ASSERT_EQ(roadOutput(layout.back, bent, true), roadOutput(layout.back, bent, false))
          << round << "\n"
          << bent;
      if (takesFlat(layout.back, bent)) ++flatBent;
    }
    EXPECT_GT(direct, 30u) << layout.root;
    EXPECT_GT(flatBack, 30u) << layout.root;
    EXPECT_GT(flatBent, 10u) << layout.root;
  }
}

TEST_F(FlatXmlRoad, BentDocumentsGiveTheDomRoadsBytesOrError) {
  Random random(1228);
  for (const Layout& layout : kLayouts) {
    size_t flat = 0;
    size_t documents = 0;
    for (int round = 0; round < 500; ++round) {
      const std::string xml = roadOutput(layout.toXml, randomRecord(random), false);
      if (xml.rfind("error ", 0) == 0) continue;
      const std::string bent = bend(random, xml, layout.root);
      ++documents;
      for (const char16_t* map : {layout.back, layout.keptBack}) {
        const std::string dom = roadOutput(map, bent, false);
        ASSERT_EQ(roadOutput(map, bent, true), dom) << round << "\n" << bent;
        if (takesFlat(map, bent)) ++flat;
      }
    }
    // Many bends keep a plain document, and those go the flat road.
    EXPECT_GT(documents, 250u) << layout.root;
    EXPECT_GT(flat, documents / (layout.root == "PADDED" ? 4 : 8)) << layout.root;
  }
}

TEST_F(FlatXmlRoad, DocumentsInOtherEncodingsGiveTheDomRoadsBytes) {
  const std::string record = std::string("ab\xE9 <&>    ") + "\x12\x34\x56\x7C" + "00012" +
                             std::string("\x00\x01\xE2\x40", 4) + "2026-12-17" + "e   ";
  const std::string utf16 = roadOutput(u"flatTo16", record, false);
  const std::string latin =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FLAT><t>ab\xE9xxxxxxxxx</t><p>12345.67</p>"
      "<z>12</z><i>123456</i><d>2026-12-17</d><e>eeee</e></FLAT>";
  for (const auto& [map, xml] : {std::pair{u"xml16ToFlat", utf16}, std::pair{u"xmlToFlat", latin},
                                 std::pair{u"xml16ToFlat", latin}})
    EXPECT_EQ(roadOutput(map, xml, true), roadOutput(map, xml, false));
  EXPECT_EQ(roadOutput(u"xmlToFlat", latin, false).rfind("error ", 0), std::string::npos);
  EXPECT_TRUE(takesFlat(u"xmlToFlat", latin));
}

// Field texts of every kind the scan hands on as UTF-8 and the record's
// code page takes or refuses: each goes the flat road or not, as the table
// says, and gives the DOM road's bytes or error both ways.
TEST_F(FlatXmlRoad, TextsOfEveryKindGiveTheDomRoadsBytes) {
  const std::string record = std::string("hello       ") + std::string("\x00\x12\x34\x5C", 4) +
                             "00042" + std::string("\x00\x00\x00\x07", 4) + "2026-12-17" + "ab  ";
  const std::string xml = roadOutput(u"paddedCopy", record, false);
  ASSERT_EQ(xml.rfind("error ", 0), std::string::npos) << xml;
  const struct {
    std::string text;
    bool flat;  // by the trimming map
  } cases[] = {
      {"caf\xC3\xA9", true},                   // in the code page
      {"\xE2\x82\xAC\xC5\x92\xC3\xBF", true},  // above 0x7F in it
      {"&#233;t&#xE9;&#x20AC;", true},         // references beyond ASCII
      {"&lt;a&amp;b&gt;&apos;&quot;", true},   // entities
      {"a\tb\nc d", true},                     // white space inside
      {"  \n\tx y\t\n ", true},                // and around
      {"a\r\nb", true},                        // a carriage return: the SAX reader's
      {"&#13;x", true},                        // one it keeps, too
      {"\xE4\xB8\xAD", false},                 // beyond the code page
      {"&#x1F600;", false},                    // beyond 16 bits
      {"abcdefghijk\xC3\xA9x", false},         // one character too many
      {"abcdefghijk\xC3\xA9", true},           // exactly its width
  };
  for (const auto& c : cases) {
    std::string document = xml;
    setValue(document, "t", c.text);
    for (const char16_t* map : {u"xmlToPadded", u"keptToPadded"})
      ASSERT_EQ(roadOutput(map, document, true), roadOutput(map, document, false)) << c.text << "\n"
                                                                                   << document;
    EXPECT_EQ(takesFlat(u"xmlToPadded", document), c.flat) << c.text;
  }
}

// The SAX reader takes a declaration of any "1." version, the DOM parser
// builds documents of 1.0 and 1.1 only: the others go the DOM road, which
// refuses them.
TEST_F(FlatXmlRoad, DeclarationsOfVersionsTheDomRefusesGoTheDomRoad) {
  const std::string body = kFlatDocument;
  const struct {
    std::string declaration;
    bool flat;
  } cases[] = {
      {"<?xml version=\"1.0\"?>", true},
      {"<?xml version='1.1' ?>", true},
      {"<?xml \t version = \"1.0\" encoding=\"UTF-8\"?>\n", true},
      {"<?xml-stylesheet href=\"x\"?>", true},
      {"", true},
      {"<?xml version=\"1.5\"?>", false},
      {"<?xml version=\"1.[\"?>", false},
      {"<?xml version=\"1.0 \"?>", false},
      {"<?xml version=\"1.00\"?>", false},
      {"<?xml encoding=\"UTF-8\"?>", false},
  };
  for (const auto& c : cases) {
    const std::string xml = c.declaration + body;
    const std::string dom = roadOutput(u"xmlToFlat", xml, false);
    EXPECT_EQ(roadOutput(u"xmlToFlat", xml, true), dom) << c.declaration;
    EXPECT_EQ(takesFlat(u"xmlToFlat", xml), c.flat) << c.declaration;
    EXPECT_EQ(dom.rfind("error ", 0) == 0, !c.flat) << c.declaration << "\n" << dom;
  }
  // The same in UTF-16.
  const std::string utf16 = utf16WithMark("<?xml version=\"1.5\" encoding=\"UTF-16\"?>" + body);
  EXPECT_FALSE(takesFlat(u"xml16ToFlat", utf16));
  EXPECT_EQ(roadOutput(u"xml16ToFlat", utf16, true), roadOutput(u"xml16ToFlat", utf16, false));
}

// What follows the root: blanks, comments and processing instructions go
// the flat road; anything else, a NUL first of all, is the DOM road's to
// refuse, in UTF-8 and in UTF-16.
TEST_F(FlatXmlRoad, ContentAfterTheRootGoesTheDomRoadWhichRefusesIt) {
  const std::string body = kFlatDocument;
  const struct {
    std::string after;
    bool good;
  } cases[] = {
      {"", true},
      {" \n\t<!-- after --><?pi data?>\n", true},
      {std::string("\0", 1), false},
      {std::string("\0junk", 5), false},
      {std::string(" <!--c-->\0<FLAT/>", 18), false},
      {"junk", false},
  };
  for (const auto& c : cases) {
    const std::string xml = body + c.after;
    const std::string dom = roadOutput(u"xmlToFlat", xml, false);
    EXPECT_EQ(roadOutput(u"xmlToFlat", xml, true), dom) << c.after;
    EXPECT_EQ(takesFlat(u"xmlToFlat", xml), c.good) << c.after;
    EXPECT_EQ(dom.rfind("error ", 0) == 0, !c.good) << c.after << "\n" << dom;
    const std::string utf16 = utf16WithMark(xml);
    EXPECT_EQ(takesFlat(u"xml16ToFlat", utf16), c.good) << c.after;
    EXPECT_EQ(roadOutput(u"xml16ToFlat", utf16, true), roadOutput(u"xml16ToFlat", utf16, false))
        << c.after;
  }
}

// A document of counted occurrences reads straight to the record when it
// holds as many as its counts say; otherwise the DOM road counts them.
TEST_F(FlatXmlRoad, CountedOccurrencesReadStraightAsTheirCountsSay) {
  const auto doc = [](const std::string& lines, const std::string& numbers) {
    return "<COUNTED><id>ABCDEFGH</id>" + lines + "<na>2</na>" + numbers + "<e>WXYZ</e></COUNTED>";
  };
  const std::string line = "<line><sku>sku001</sku><n>7</n></line>";
  const struct {
    std::string xml;
    bool flat;
  } cases[] = {
      {doc("<nl>1</nl>" + line, "<a>1</a><a>2</a>"), true},
      {doc("<nl>0</nl>", "<a>1</a><a>2</a>"), true},
      {doc("<nl>4</nl>" + line + line + line + line, "<a>1</a><a>2</a>"), true},
      {doc("<nl>2</nl>" + line, "<a>1</a><a>2</a>"), false},
      {doc("<nl>0</nl>" + line, "<a>1</a><a>2</a>"), false},
      {doc("<nl>1</nl>" + line, "<a>1</a>"), false},
      {doc("<nl>1</nl>" + line, "<a>1</a><a>2</a><a>3</a>"), false},
      {doc("<nl>5</nl>" + line + line + line + line + line, "<a>1</a><a>2</a>"), false},
      {doc("<nl>1</nl>" + line + "<x/>", "<a>1</a><a>2</a>"), false},
  };
  for (size_t at = 0; at < std::size(cases); ++at) {
    const auto& c = cases[at];
    EXPECT_EQ(takesFlat(u"xmlToCounted", c.xml), c.flat) << "case " << at;
    EXPECT_EQ(roadOutput(u"xmlToCounted", c.xml, true), roadOutput(u"xmlToCounted", c.xml, false))
        << "case " << at;
  }
  EXPECT_EQ(roadOutput(u"xmlToCounted", doc("<nl>1</nl>" + line, "<a>1</a><a>2</a>"), true),
            "ABCDEFGH001sku001007" + std::string("\0\0\0\2", 4) + "001002WXYZ");
}

TEST_F(FlatXmlRoad, MapsThatNeedTheDomTakeIt) {
  const struct {
    const char16_t* map;
    const char* reason;
  } cases[] = {
      {u"xmlToFlat", ""},
      {u"xml16ToFlat", ""},
      {u"keptToFlat", ""},
      {u"xmlToPadded", ""},
      {u"xmlToKinds", ""},
      {u"nsToKinds", "the document handles namespaces"},
      {u"xmlToFlatFields", "the map has actions"},
      {u"xmlToFlatOld", "the map keeps the older rules"},
      {u"xmlToOrder", ""},
      {u"xmlToCounted", ""},
      {u"flatCopy", "the document goes to the record by another assignment"},
  };
  for (const auto& c : cases) EXPECT_EQ(compiled(c.map).getXmlFlatReason(), c.reason) << c.reason;
  const std::string xml =
      "<FLAT><t>abcdefghijkl</t><p>1.00</p><z>1</z><i>1</i><d>2026-12-17</d><e>eeee</e></FLAT>";
  EXPECT_TRUE(takesFlat(u"xmlToFlat", xml));
  EXPECT_FALSE(takesFlat(u"xmlToFlatFields", xml));
  EXPECT_EQ(roadOutput(u"xmlToFlatFields", xml, true), roadOutput(u"xmlToFlatFields", xml, false));
}

TEST_F(FlatXmlRoad, RunStorageKeptByTheThreadStaysBounded) {
  const std::string xml =
      "<PADDED><t>a</t><p>1.00</p><z>1</z><i>1</i><d>2026-12-17</d><e>e</e></PADDED>";
  ASSERT_TRUE(takesFlat(u"xmlToPadded", xml));
  const size_t kept = ZemFlatXmlPlan::threadKeptBytes();
  EXPECT_GT(kept, 0u);
  // A large document grows the storage for its run only.
  std::string large = xml;
  replaceFirst(
      large, "<PADDED>",
      "<PADDED><big a='" + std::string(200000, 'v') + "'>" + std::string(200000, 'x') + "</big>");
  EXPECT_TRUE(takesFlat(u"xmlToPadded", large));
  EXPECT_LE(ZemFlatXmlPlan::threadKeptBytes(), 256u * 1024);
  replaceFirst(large, "<big a='" + std::string(200000, 'v') + "'>", "<big>");
  replaceFirst(large, "<big>", "<e>");
  replaceFirst(large, "</big>", "</e>");
  EXPECT_FALSE(takesFlat(u"xmlToPadded", large));
  EXPECT_LE(ZemFlatXmlPlan::threadKeptBytes(), 256u * 1024);
  for (int round = 0; round < 100; ++round) ASSERT_TRUE(takesFlat(u"xmlToPadded", xml)) << round;
  EXPECT_LE(ZemFlatXmlPlan::threadKeptBytes(), 256u * 1024);
}

// Each thread keeps its own reader and storage: threads converting at
// once get what one thread gets alone.
// Threads convert at once, each through its own reader and writer
// storage: documents back to records, and records (laid out once, or
// counted) to documents.
TEST_F(FlatXmlRoad, ThreadsConvertAtOnceWithTheirOwnReaders) {
  Random random(77);
  struct Case {
    const char16_t* map;
    std::string input;
    std::string expected;
  };
  std::vector<Case> cases;
  const auto add = [&](const char16_t* map, const std::string& input, bool flat) {
    if (flat) cases.push_back({map, input, conv_test::convertText(map, input)});
  };
  while (cases.size() < 48) {
    const std::string record = randomRecord(random);
    const std::string xml = roadOutput(u"paddedCopy", record, false);
    if (xml.rfind("error ", 0) == 0) continue;
    add(u"xmlToPadded", xml, takesFlat(u"xmlToPadded", xml));
    add(u"paddedCopy", record, takesRecordFlat(u"paddedCopy", record));
    const std::string counted = randomCounted(random);
    add(u"countedToXml", counted, takesRecordFlat(u"countedToXml", counted));
  }
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (size_t t = 0; t < wrong.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 100; ++round) {
        const Case& c = cases[(t * 5 + static_cast<size_t>(round)) % cases.size()];
        if (conv_test::convertText(c.map, c.input) != c.expected) ++wrong[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
  for (const char16_t* map : {u"xmlToPadded", u"paddedCopy", u"countedToXml"})
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                            [&](const Case& c) { return std::u16string_view(c.map) == map; }));
}

}  // namespace

// The texts of schema-typed elements the flat reader takes itself; the
// others go the DOM road, which reads them by their types.
TEST(FlatTypedText, TakesOnlyThePlainFormsOfEachType) {
  const struct {
    ZemTypedText type;
    const char16_t* text;
    bool taken;
  } cases[] = {
      {ZemTypedText::STRING, u"Harbour Tools", true},
      {ZemTypedText::STRING, u"a\tb", true},
      {ZemTypedText::STRING, u" lead", false},
      {ZemTypedText::STRING, u"trail\n", false},
      {ZemTypedText::INT, u"12", true},
      {ZemTypedText::INT, u"-2147483648", true},
      {ZemTypedText::INT, u"2147483647", true},
      {ZemTypedText::INT, u"2147483648", false},
      {ZemTypedText::INT, u"-2147483649", false},
      {ZemTypedText::INT, u"12345678901", false},
      {ZemTypedText::INT, u"+1", false},
      {ZemTypedText::INT, u"1.0", false},
      {ZemTypedText::INT, u"", false},
      {ZemTypedText::INT, u"-", false},
      {ZemTypedText::INT, u"1e2", false},
      {ZemTypedText::DECIMAL, u"12345.67", true},
      {ZemTypedText::DECIMAL, u"-0.5", true},
      {ZemTypedText::DECIMAL, u"7", true},
      {ZemTypedText::DECIMAL, u".5", false},
      {ZemTypedText::DECIMAL, u"5.", false},
      {ZemTypedText::DECIMAL, u"1.2.3", false},
      {ZemTypedText::DECIMAL, u"1e3", false},
      {ZemTypedText::DECIMAL, u"INF", false},
      {ZemTypedText::DECIMAL, u" 1.5", false},
      {ZemTypedText::DATE, u"2026-12-17", true},
      {ZemTypedText::DATE, u"2026-12-17 ", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(zemFlatTypedText(cases[i].type, cases[i].text), cases[i].taken) << "case " << i;
}
