// The scan of plain documents against the SAX reader it stands in for: a
// table of what it takes and what it leaves to the reader, and random and
// bent documents read both ways into flat, nested, counted and typed
// layouts, which must give the same answer and the same texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../flat_xml_reader.h"
#include "../flat_xml_scan.h"
#include "flat_xml_test_layouts.h"

namespace {

using Node = ZemFlatXmlLayout::Node;
// Stands where a node would give the index of its text: an element marked so holds other elements
// and has no text of its own.
constexpr size_t kGroup = ZemFlatXmlLayout::npos;

// Both layouts are built once, on the first call, and live until the program ends, so the random
// test can keep pointers to them.
const ZemFlatXmlLayout& flatLayout(bool trim) {
  static const ZemFlatXmlLayout trimmed(u"R", {u"a", u"b", u"c"}, true);
  static const ZemFlatXmlLayout kept(u"R", {u"a", u"b", u"c"}, false);
  return trim ? trimmed : kept;
}

// A field, a group of two repeated twice as a count says, a last field.
const ZemFlatXmlLayout& countedLayout() {
  // The third number of a node is the index of its text. The two turns of the group take 1, 2 and
  // 3, 4, between 0 for a and 5 for d, so the 6 passed last but one is the highest index plus one.
  // The second number is 0 for children of the root and 1 for b and c inside g.
  static const ZemFlatXmlLayout layout(u"R",
                                       {{u"a", 0, 0},
                                        {u"g", 0, kGroup, 7},
                                        {u"b", 1, 1},
                                        {u"c", 1, 2},
                                        {u"g", 0, kGroup, 7},
                                        {u"b", 1, 3},
                                        {u"c", 1, 4},
                                        {u"d", 0, 5, 8}},
                                       6, true);
  return layout;
}

using flat_xml_test::typedLayout;

// The texts count only when read is true; expectSameRead doesn't look at them after a refusal.
struct Read {
  bool read = false;
  ZemRecordPlan::Texts texts;
};

// Reads through the public entry point with the scan switched on or off. The switch is not part of
// the layout or the call but state that outlasts it, so it is put back on before returning and the
// next caller starts from the same setting.
Read readWith(bool scan, const ZemFlatXmlLayout& layout, const std::string& xml,
              const char* hint = nullptr) {
  zemSetFlatXmlScan(scan);
  Read out;
  out.read = zemReadFlatXml(layout, xml.data(), xml.size(), hint, out.texts);
  zemSetFlatXmlScan(true);
  return out;
}

// Whether the scan reads the document itself (the answer aside).
bool scanned(const ZemFlatXmlLayout& layout, const std::string& xml, const char* hint = nullptr) {
  // Calls the scan directly, so the switch has no part in the result. The events must be started
  // with the layout and texts before the scan feeds them. READ can come with a document the layout
  // refuses: with c missing, the table expects scanned true and read false.
  ZemRecordPlan::Utf8Texts texts;
  ZemFlatXmlByteEvents events;
  events.start(layout, texts);
  return zemScanFlatXml(xml.data(), xml.size(), hint, events) == ZemFlatScan::READ;
}

// The ASSERT leaves only this function, so a caller that must stop at the first mismatch has to
// wrap the call in ASSERT_NO_FATAL_FAILURE.
void expectSameRead(const ZemFlatXmlLayout& layout, const std::string& xml,
                    const char* hint = nullptr) {
  const Read scan = readWith(true, layout, xml, hint);
  const Read sax = readWith(false, layout, xml, hint);
  ASSERT_EQ(scan.read, sax.read) << xml;
  // Both ways refused here, since the answers were just found equal, and a refusal leaves no texts
  // to compare.
  if (!scan.read) return;
  EXPECT_EQ(scan.texts.spans, sax.texts.spans) << xml;
  // The units are compared only where a span points, so the two ways may differ in units that no
  // field uses. An absent field has kAbsent in place of a position, which must not reach substr.
  for (size_t i = 0; i < scan.texts.spans.size(); ++i) {
    const auto [from, length] = scan.texts.spans[i];
    if (from == ZemRecordPlan::kAbsent) continue;
    EXPECT_EQ(scan.texts.units.substr(from, length), sax.texts.units.substr(from, length)) << xml;
  }
}

// Even turns add a numeric reference and odd ones a named one, so both kinds are counted:
// manyReferences(3) gives &#65;&lt;&#65;, which reads as A<A.
std::string manyReferences(int count) {
  std::string many;
  for (int i = 0; i < count; ++i) many += i % 2 ? "&lt;" : "&#65;";
  return many;
}

TEST(FlatXmlScan, TakesThePlainSubsetAndLeavesTheRestToTheReader) {
  // The two flags are independent. True and false is a document the scan gets through but the
  // layout refuses; false and true is one the scan hands over and the reader accepts, such as a
  // comment between fields.
  const struct {
    std::string xml;
    bool scanned;
    bool read;  // the answer, both ways
  } cases[] = {
      {"<R><a>1</a><b>2</b><c>3</c></R>", true, true},
      {"<?xml version=\"1.0\"?>\n<R>\n <a> x </a>\n <b/>\n <c>&lt;&amp;&#65;&#x42;</c>\n</R>\n",
       true, true},
      {"<?xml version='1.0' encoding='utf-8' standalone='yes' ?><R><a>\xC3\xA9\xE2\x82\xAC"
       "\xF0\x9F\x98\x80</a><b>2</b><c>3</c></R>",
       true, true},
      {"<R><z q='1'><y/>t</z><a>1</a><c>3</c><b>2</b><a>4</a></R>", true, true},
      // Refused by the events: the scan need not read further.
      {"<S><a>1</a><b>2</b><c>3</c></S>", true, false},
      {"<R><a x='1'>1</a><b>2</b><c>3</c></R>", true, false},
      {"<R><a>1<i/></a><b>2</b><c>3</c></R>", true, false},
      {"<R><a>1</a><b>2</b></R>", true, false},
      // Left to the reader.
      {"<!DOCTYPE R><R><a>1</a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>1<!-- c --></a><b>2</b><c>3</c></R>", false, false},
      {"<R><!-- c --><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<R><a><![CDATA[1]]></a><b>2</b><c>3</c></R>", false, false},
      {"<?xml version=\"1.0\"?><?pi x?><R><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<?xml version=\"1.1\"?><R><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><a>\xE9</a><b>2</b><c>3</c></R>", false,
       true},
      {"\xEF\xBB\xBF<R><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<R><a>1\r\n</a><b>2</b><c>3</c></R>", false, true},
      {"<R><a>&e;</a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>&#0;</a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>\xC3</a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>\xC0\xA9</a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>]]></a><b>2</b><c>3</c></R>", false, false},
      {"<R><a>1</b><b>2</b><c>3</c></R>", false, false},
      {"<R><a>1</a><b>2</b><c>3</c></R><R/>", false, false},
      {"<R><a>1</a><b>2</b><c>3</c>", false, false},
      {"<R><x:a>1</x:a><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<R><e q='1' q='2'/><a>1</a><b>2</b><c>3</c></R>", false, false},
      {"<R><e q='1'r='2'/><a>1</a><b>2</b><c>3</c></R>", false, false},
      {"<R><e q='a&amp;b'/><a>1</a><b>2</b><c>3</c></R>", false, true},
      {"<R><e q='<'/><a>1</a><b>2</b><c>3</c></R>", false, false},
      {std::string("<R>") + std::string(70 * 3, ' ') + "</R>", true, false},
      // More references than the reader's entity expansion limit.
      {"<R><a>" + manyReferences(1500) + "</a><b>2</b><c>3</c></R>", true, true},
  };
  // The second check pins the answer with the scan on, the third ties it to the reader alone, so
  // together they hold both ways to the read column. Without the second, both could be wrong in
  // the same manner unnoticed.
  for (const auto& c : cases) {
    EXPECT_EQ(scanned(flatLayout(true), c.xml), c.scanned) << c.xml;
    EXPECT_EQ(readWith(true, flatLayout(true), c.xml).read, c.read) << c.xml;
    expectSameRead(flatLayout(true), c.xml);
  }
  // A hint names the encoding of a document that declares none.
  const std::string plain = "<R><a>1</a><b>2</b><c>3</c></R>";
  // The same bytes are scanned without a hint in the first row of the table, so it is the hint
  // alone that turns the scan away. In the next check the document declares UTF-8 itself, and the
  // CP1252 hint doesn't matter.
  EXPECT_FALSE(scanned(flatLayout(true), plain, "ISO-8859-1"));
  EXPECT_TRUE(
      scanned(flatLayout(true), "<?xml version='1.0' encoding='UTF-8'?>" + plain, "CP1252"));
  // Nesting deeper than the reader takes is its to refuse.
  std::string deep = "<R>";
  // With the root this makes 81 open elements. The three fields follow the nest complete and in
  // order, so a refusal comes from the depth and not from a missing field.
  for (int i = 0; i < 80; ++i) deep += "<d>";
  for (int i = 0; i < 80; ++i) deep += "</d>";
  deep += "<a>1</a><b>2</b><c>3</c></R>";
  EXPECT_FALSE(scanned(flatLayout(true), deep));
  EXPECT_FALSE(readWith(true, flatLayout(true), deep).read);
}

using Random = std::mt19937;

// Gives 0 to count - 1, both included. The count must be at least 1, as 0 would wrap to the
// largest size_t. As a condition, pickIndex(random, 3) holds two times in three, and
// pickIndex(random, 3) == 0 once in three.
size_t pickIndex(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

// Texts of fields: the first kPlainTexts read on both ways, the others
// are left to the reader, refused or not well-formed.
constexpr size_t kPlainTexts = 16;
// The order matters: kPlainTexts cuts the list after "]]", and the groups in randomFields draw
// from the first six, which have no references or markup. A new plain text goes before the cut,
// with kPlainTexts raised to match.
const std::vector<std::string> kTexts{"1",
                                      " 12 ",
                                      "",
                                      "-5",
                                      "3.25",
                                      "x y",
                                      "&lt;&gt;&amp;&apos;&quot;",
                                      "&#49;",
                                      "&#x4A;",
                                      "&#x1F600;",
                                      "\xC3\xA9",
                                      "\xE2\x82\xAC",
                                      "\xF0\x9F\x98\x80",
                                      "\t\n",
                                      ">",
                                      "]]",
                                      "&#128;",
                                      "&#xD;",
                                      "&#13;",
                                      "\xED\xA0\x80",
                                      "\xEF\xBF\xBE",
                                      "\xC2\x85",
                                      "\x01",
                                      "a\r\nb",
                                      "]]>",
                                      "&bogus;",
                                      "&#;",
                                      "&#x110000;",
                                      "<!-- c -->",
                                      "<![CDATA[z]]>",
                                      "<?p q?>",
                                      "<i/>",
                                      "&#99999999999;",
                                      "\x7F"};
const std::vector<std::string> kNames{"a", "b", "c", "d", "g", "e", "a.1", "x:a", "_"};
// randomDocument draws mostly from the first seven, up to the standalone="yes" line, so a prolog
// meant to be rare belongs after them.
const std::vector<std::string> kPrologs{
    "",
    "<?xml version=\"1.0\"?>",
    "<?xml version=\"1.0\" ?>\n",
    "<?xml version='1.0' encoding='UTF-8'?>",
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n",
    "<?xml version = \"1.0\" encoding = 'UTF-8' ?>",
    "<?xml version=\"1.0\" standalone=\"yes\"?>",
    "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
    "<?xml version=\"1.0\"encoding=\"UTF-8\"?>",
    "<?xml  version=\"1.0\" standalone=\"maybe\"?>",
    "<?xml version=\"1.0\"?><!-- c -->",
    "<?xml version=\"2.0\"?>",
    "  <?xml version=\"1.0\"?>",
    "\n",
    "<!DOCTYPE R [<!ENTITY v \"5\">]>",
};
// The first two are drawn far more often than the rest, as half of the documents choose between
// them alone.
const std::vector<std::string> kRootAttributes{
    "",
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"o.xsd\"",
    " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'",
    " xsi:noNamespaceSchemaLocation=\"o.xsd\"",
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\txsi:noNamespaceSchemaLocation=\"\"",
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-other\"",
    " id=\"5\"",
    " xmlns=\"urn:r\"",
};

// Declared ahead because randomContent and randomElement call each other.
std::string randomElement(Random& random, int depth);

std::string randomContent(Random& random, int depth) {
  std::string out;
  const size_t parts = pickIndex(random, 4);
  for (size_t i = 0; i < parts; ++i) {
    // The depth bound ends the recursion. From a field, which starts at depth 1, elements are made
    // at depths 2 and 3, and the content at depth 3 is drawn from kTexts alone.
    if (depth < 3 && pickIndex(random, 3) == 0)
      out += randomElement(random, depth + 1);
    else
      out += kTexts[pickIndex(random, kTexts.size())];
  }
  return out;
}

std::string randomElement(Random& random, int depth) {
  const std::string name = kNames[pickIndex(random, kNames.size())];
  std::string attributes;
  if (pickIndex(random, 8) == 0)
    attributes = pickIndex(random, 2) ? " q=\"1\"" : " q='a\tb' r=\"&amp;\"";
  if (pickIndex(random, 6) == 0) return "<" + name + attributes + "/>";
  return "<" + name + attributes + ">" + randomContent(random, depth) + "</" + name + ">";
}

// The fields in order, mostly: now and then one missing, moved, repeated
// or in a group.
std::string randomFields(Random& random) {
  const std::vector<std::string> order{"a", "g", "b", "c", "g", "b", "c", "d"};
  std::string out;
  // The two branches are not both lvalues, so the choice yields a temporary vector, a copy when it
  // is order. The range-for keeps that temporary alive for the whole loop.
  for (const std::string& name :
       pickIndex(random, 2) ? order : std::vector<std::string>{"a", "b", "c"}) {
    if (pickIndex(random, 12) == 0) continue;
    out += pickIndex(random, 3) ? "\n  " : "";
    // A group is written whole, with its own b and c. The b and c that follow g in the order are
    // still written after it, as children of the root, so the long order gives a, g, b, c, g, b,
    // c, d when nothing is left out.
    if (name == "g") {
      out += "<g><b>" + kTexts[pickIndex(random, 6)] + "</b><c>" + kTexts[pickIndex(random, 6)] +
             "</c></g>";
      continue;
    }
    // Two fields in three get a plain text, which keeps many documents readable; the others get up
    // to three parts of anything, markup and broken references included.
    const std::string text =
        pickIndex(random, 3) ? kTexts[pickIndex(random, kPlainTexts)] : randomContent(random, 1);
    out += "<" + name + ">" + text + "</" + name + ">";
    if (pickIndex(random, 10) == 0) out += randomElement(random, 1);
  }
  return out;
}

std::string randomDocument(Random& random) {
  std::string xml = kPrologs[pickIndex(random, 7)] + (pickIndex(random, 2) ? "\n" : "");
  // One document in four starts over with a prolog from the whole list, which also drops the line
  // break just added.
  if (pickIndex(random, 4) == 0) xml = kPrologs[pickIndex(random, kPrologs.size())];
  const std::string attributes = pickIndex(random, 2)
                                     ? kRootAttributes[pickIndex(random, 2)]
                                     : kRootAttributes[pickIndex(random, kRootAttributes.size())];
  xml += "<R" + attributes + ">" + randomFields(random) + "\n</R>" +
         (pickIndex(random, 2) ? "\n" : "");
  return xml;
}

// A byte changed, dropped, doubled or cut off.
std::string bend(Random& random, std::string xml) {
  // An empty document has no byte to pick, and pickIndex can't take a count of 0.
  if (xml.empty()) return xml;
  static const std::string bytes = "<>/&;'\"=?! \t\r\n\xC3\xA9\x80\x00xa";
  const size_t at = pickIndex(random, xml.size());
  // With <R/> and position 1, dropping gives </>, doubling gives <RR/> and cutting off leaves <. A
  // cut at position 0 leaves an empty document, which both ways must then answer alike.
  switch (pickIndex(random, 4)) {
    case 0:
      xml[at] = bytes[pickIndex(random, bytes.size())];
      break;
    case 1:
      xml.erase(at, 1);
      break;
    case 2:
      xml.insert(at, 1, xml[at]);
      break;
    default:
      xml.resize(at);
  }
  return xml;
}

TEST(FlatXmlScan, GivesTheReadersAnswerAndTextsForRandomAndBentDocuments) {
  // The fixed seed repeats the same run, so the round printed on a failure leads back to its
  // document. The distribution's numbers are up to the standard library, so another library may
  // give other documents.
  Random random(73);
  const ZemFlatXmlLayout* layouts[] = {&flatLayout(true), &flatLayout(false), &countedLayout(),
                                       &typedLayout()};
  size_t scannedCount = 0;
  size_t readCount = 0;
  size_t scannedReads = 0;
  size_t total = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string xml = randomDocument(random);
    if (pickIndex(random, 3) == 0) xml = bend(random, xml);
    for (const ZemFlatXmlLayout* layout : layouts) {
      ++total;
      const bool byScan = scanned(*layout, xml);
      const bool read = readWith(true, *layout, xml).read;
      scannedCount += byScan;
      readCount += read;
      // Counted apart from scannedCount because the scan can get through a document whose fields
      // the layout refuses. Only these rounds compare texts that the scan itself produced.
      scannedReads += byScan && read;
      ASSERT_NO_FATAL_FAILURE(expectSameRead(*layout, xml)) << round;
    }
  }
  // Both ways are met often: the scan reads many documents, and hundreds
  // of them give texts.
  EXPECT_GT(scannedCount, total / 3);
  EXPECT_GT(scannedReads, 200u);
  EXPECT_LT(readCount, total / 2);
}

}  // namespace
