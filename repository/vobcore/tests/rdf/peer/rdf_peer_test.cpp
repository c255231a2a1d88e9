// Our RDF/XML reader and writer against rapper, a real RDF/XML parser.
// Within the dialect the repository writes the two must give the same
// triples; outside it each difference in the table is one the reader's
// dialect defines (prefixes instead of namespaces, no rdf: attribute
// interpreted, trimmed text, rdf:parseType="Inline").
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "our_ntriples.h"
#include "peer_outcome.h"
#include "stored_definitions.h"
#include "vobcore/rdf/model.h"
#include "vobcore/rdf/writer.h"

namespace rdfpeer {
namespace {

using V = Verdict;

struct Case {
  const char* name;
  std::string definition;
  Verdict read;     // ours against rapper on the definition
  Verdict written;  // ours against rapper on what our writer makes of it
};

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kLong = repeat("0123456789abcdef\xC3\xA9", 6000);

// The reading column compares the two parsers on the definition, the
// writing column on what our writer makes of our reading.
const Case kCases[] = {
    // The dialect the writer writes, and what rapper reads the same way.
    {"typed node, property attributes", "<T a=\"1\" b=\"two\"/>", V::SAME, V::SAME},
    {"property element text", "<T><p>text</p></T>", V::SAME, V::SAME},
    {"repeated property elements", "<T><p>1</p><p>2</p><p>1</p></T>", V::SAME, V::SAME},
    {"entities", "<T a=\"&lt;&amp;&gt;&quot;&apos;\"><p>&lt;x&gt; &amp; &apos;y&quot;</p></T>",
     V::SAME, V::SAME},
    {"character references in text", "<T><p>&#x1F600;&#233;&#x3c;&#10;z</p><p>x&#9;y</p></T>",
     V::SAME, V::SAME},
    {"CDATA", "<T><p><![CDATA[a <b> & ]] c]]></p><p>x</p></T>", V::SAME, V::SAME},
    {"text and CDATA", "<T><p>a<![CDATA[<b>]]>c&amp;</p></T>", V::SAME, V::SAME},
    {"property attributes on a property element", "<T><item a=\"1\" b=\"2\"/></T>", V::SAME,
     V::SAME},
    {"parseType Resource", "<T><item rdf:parseType=\"Resource\"><a>1</a><b>2</b></item></T>",
     V::SAME, V::SAME},
    {"empty property element", "<T><p/><q></q></T>", V::SAME, V::SAME},
    {"non-ASCII text",
     "<T a=\"\xC3\xBCn\xC3\xAF\"><p>\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</p></T>", V::SAME,
     V::SAME},
    {"very long values", "<T a=\"" + kLong + "\"><p>" + kLong + "</p><p>" + kLong + "</p></T>",
     V::SAME, V::SAME},
    {"non-ASCII names", "<T \xC3\xA9t\xC3\xA9=\"v\"><\xC3\xBCn\xC3\xAF>x</\xC3\xBCn\xC3\xAF></T>",
     V::SAME, V::SAME},
    {"registered prefix", "<x:T x:a=\"1\"><x:p>v</x:p><p>w</p></x:T>", V::SAME, V::SAME},
    {"comments and processing instructions", "<T><!-- c --><p>v<!-- mid -->w</p><?pi x?></T>",
     V::SAME, V::SAME},
    {"indentation", "<T>\n  <p>v</p>\n  <q a=\"1\"/>\n</T>", V::SAME, V::SAME},
    {"blanks in attributes", "<T a=\"x\ty\nz\"/>", V::SAME, V::SAME},
    {"xml:space preserve",
     "<T><p xml:space=\"preserve\"> v </p><p xml:space=\"preserve\"> v </p></T>", V::SAME, V::SAME},
    {"no-break spaces kept", "<T><p>&#xA0;v&#xA0;</p></T>", V::SAME, V::SAME},
    {"default namespace declared", "<T xmlns=\"urn:vela:S#\"><p>v</p></T>", V::SAME, V::SAME},
    {"registered prefix declared on a property", "<T><p xmlns:x=\"urn:vela:X#\" x:a=\"1\"/></T>",
     V::SAME, V::SAME},
    {"internal DTD entity", "<!DOCTYPE T [<!ENTITY e \"ent&#233;\">]><T><p>&e;</p></T>", V::SAME,
     V::SAME},
    // Unique literals are written as attributes; rapper folds blanks and
    // referenced line ends in attribute values into single spaces, which
    // XML 1.0 keeps (expat and Xerces-C agree): rapper's difference.
    {"inner line breaks", "<T><p>a\r\nb\nc</p></T>", V::SAME, V::DIFFERS},
    {"character references in attributes", "<T a=\"&#xE9;&#10;&#9;&#13;z\"/>", V::DIFFERS,
     V::DIFFERS},
    {"blank runs in attributes", "<T a=\"p   q\"/>", V::DIFFERS, V::DIFFERS},
    // Differences the dialect defines: text is trimmed, prefixes are not
    // namespaces, no rdf: attribute is interpreted (and the writer writes
    // names without prefix), nested property elements and Inline.
    {"text trimmed", "<T><p>  v  </p><p>&#9;w&#10;</p></T>", V::DIFFERS, V::SAME},
    {"namespace declared on a child", "<T><p xmlns=\"urn:other#\">v</p></T>", V::DIFFERS, V::SAME},
    {"registered prefix declared otherwise", "<T xmlns:x=\"urn:other#\"><x:p>v</x:p></T>",
     V::DIFFERS, V::SAME},
    {"rdf:about", "<T rdf:about=\"http://example.org/x\"/>", V::DIFFERS, V::SAME},
    {"rdf:ID", "<T rdf:ID=\"x\"/>", V::DIFFERS, V::SAME},
    {"rdf:nodeID", "<T rdf:nodeID=\"n\"><p rdf:nodeID=\"n\"/></T>", V::DIFFERS, V::SAME},
    {"rdf:resource", "<T><p rdf:resource=\"#x\"/></T>", V::DIFFERS, V::SAME},
    {"rdf:datatype", "<T><p rdf:datatype=\"http://www.w3.org/2001/XMLSchema#int\">5</p></T>",
     V::DIFFERS, V::SAME},
    {"rdf:li", "<rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag>", V::DIFFERS, V::SAME},
    {"rdf:Description", "<rdf:Description a=\"1\"/>", V::DIFFERS, V::SAME},
    {"rdf:RDF wrapper", "<rdf:RDF><T a=\"1\"/></rdf:RDF>", V::DIFFERS, V::SAME},
    {"parseType Inline", "<T><p rdf:parseType=\"Inline\"><U a=\"1\"/></p></T>", V::DIFFERS,
     V::DIFFERS},
    {"nested property elements", "<T><item><a>1</a></item></T>", V::DIFFERS, V::SAME},
    {"attributes and nested property elements", "<T><item a=\"1\"><b>2</b></item></T>", V::DIFFERS,
     V::SAME},
    {"parseType Resource nested",
     "<T><i rdf:parseType=\"Resource\"><j rdf:parseType=\"Resource\"><a>1</a></j></i></T>", V::SAME,
     V::DIFFERS},
    {"xml:lang", "<T><p xml:lang=\"en\">v</p></T>", V::OURS_REFUSE, V::SAME},
    {"xml:base", "<T xml:base=\"http://example.org/\"/>", V::OURS_REFUSE, V::SAME},
    {"parseType Literal", "<T><p rdf:parseType=\"Literal\"><b>x</b></p></T>", V::OURS_REFUSE,
     V::SAME},
    {"parseType Collection", "<T><p rdf:parseType=\"Collection\"><U/></p></T>", V::OURS_REFUSE,
     V::SAME},
    {"text in a typed node", "<T>text</T>", V::OURS_REFUSE, V::SAME},
    // Refused by both.
    {"unknown prefix", "<T><y:p/></T>", V::BOTH_REFUSE, V::SAME},
    {"not well-formed", "<T p=\"1\"><p>2</p>", V::BOTH_REFUSE, V::SAME},
    {"unclosed attribute value", "<T p=\"1/>", V::BOTH_REFUSE, V::SAME},
};

void expectCase(const Case& c) {
  const Outcome read = compare(c.definition, true);
  std::cout << "| " << c.name << " | read: " << verdictName(read.verdict);
  EXPECT_EQ(verdictName(read.verdict), std::string(verdictName(c.read)))
      << c.name << "\nours:   " << read.ours << "\nrapper: " << read.peer;
  if (!read.writerError.empty()) ADD_FAILURE() << c.name << ": writer: " << read.writerError;
  if (read.written.empty()) {
    std::cout << " |\n";
    return;
  }
  const Outcome again = compare(read.written, false);
  std::cout << " | written: " << verdictName(again.verdict) << " |\n";
  EXPECT_EQ(verdictName(again.verdict), std::string(verdictName(c.written)))
      << c.name << ": written as " << read.written << "\nours:   " << again.ours
      << "\nrapper: " << again.peer;
}

TEST(RdfPeer, HandMadeCases) {
  for (const Case& c : kCases) expectCase(c);
}

// Neither parser opens a file an entity names: both read the entity as
// empty text.
TEST(RdfPeer, ExternalEntitiesAreNotRead) {
  const std::string path = std::string(VELA_BINARY_DIR) + "/rdf_peer_entity.txt";
  {
    std::ofstream file(path);
    file << "secret";
  }
  const std::string definition =
      "<!DOCTYPE T [<!ENTITY e SYSTEM \"file://" + path + "\">]><T><p>&e;</p></T>";
  const Outcome outcome = compare(definition, false);
  std::remove(path.c_str());
  EXPECT_STREQ(verdictName(outcome.verdict), verdictName(V::SAME)) << outcome.peer;
  EXPECT_EQ(outcome.ours.find("secret"), std::string::npos) << outcome.ours;
  EXPECT_NE(outcome.ours.find("<urn:vela:S#p> \"\""), std::string::npos) << outcome.ours;
}

// Literals written through the API, once (an attribute) and twice (child
// elements): rapper must read what we read, and we must read them back.
struct WrittenLiteral {
  const char* name;
  std::u16string text;
  Verdict once;
  Verdict twice;
};

const WrittenLiteral kLiterals[] = {
    {"plain", u"plain", V::SAME, V::SAME},
    {"markup", u"quote\" apos' <lt> &amp; >gt", V::SAME, V::SAME},
    {"CDATA end", u"a]]>b]]", V::SAME, V::SAME},
    {"empty", u"", V::SAME, V::SAME},
    {"non-ASCII", u"\u00e9\u00fc \u65e5\u672c \U0001F600 \uFFFD\uE000", V::SAME, V::SAME},
    {"long", std::u16string(50000, u'w'), V::SAME, V::SAME},
    // rapper folds white space in attribute values (see above).
    {"tab", u"tab\there", V::DIFFERS, V::SAME},
    {"line ends", u"cr\rlf\ncrlf\r\n", V::DIFFERS, V::SAME},
    {"blank run", u"a  b", V::DIFFERS, V::SAME},
    {"blank-edged", u" edge\t", V::DIFFERS, V::SAME},
};

std::string writeLiteral(const std::u16string& text, int copies) {
  RdfResource resource;
  resource.addProperty(RdfSyntax::getId(RdfSyntax::TYPE), new RdfIdRef(RdfId(u"T", u"S")));
  for (int i = 0; i < copies; ++i) resource.addProperty(RdfId(u"v", u"S"), new RdfLiteral(text));
  std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> doc(
      RdfWriter::createDocument(&resource), [](xercesc::DOMDocument* d) { d->release(); });
  return RdfWriter::makeDefinition(doc.get());
}

TEST(RdfPeer, WrittenLiterals) {
  for (const WrittenLiteral& literal : kLiterals) {
    for (const int copies : {1, 2}) {
      const std::string written = writeLiteral(literal.text, copies);
      const Outcome outcome = compare(written, false);
      std::cout << "| " << literal.name << " x" << copies << " | " << verdictName(outcome.verdict)
                << " |\n";
      EXPECT_STREQ(verdictName(outcome.verdict),
                   verdictName(copies == 1 ? literal.once : literal.twice))
          << literal.name << ": " << written << "\nours:   " << outcome.ours
          << "\nrapper: " << outcome.peer;
      const std::unique_ptr<Rdf> back = readOurs(written);
      const auto& properties = back->resources().at(0)->properties();
      ASSERT_EQ(properties.size(), 1u + copies) << written;
      for (int i = 1; i <= copies; ++i)
        EXPECT_TRUE(properties[i]->value()->toLiteral()->value() == literal.text)
            << literal.name << ": " << written;
    }
  }
}

const std::string kSource = VELA_TEST_DATA_DIR "/../..";

// What the repository already stores. The written column applies where
// our reader accepts the definition.
const std::map<std::string, std::pair<Verdict, Verdict>> kStored = {
    {"deep", {V::OURS_REFUSE, V::SAME}},  // past the reader's nesting bound
    {"group", {V::DIFFERS, V::DIFFERS}},  // rdf:parseType="Inline"
    {"unclosed", {V::BOTH_REFUSE, V::SAME}},
    {"unknown_prefix", {V::SAME, V::SAME}},
    {"cn=shared", {V::SAME, V::SAME}},
    {"cn=obj", {V::SAME, V::SAME}},
    {"cn=a", {V::SAME, V::SAME}},
    {"cn=b", {V::SAME, V::SAME}},
    {"cn=broken", {V::BOTH_REFUSE, V::SAME}},
    {"cn=badprop", {V::SAME, V::SAME}},
    {"cn=deep", {V::OURS_REFUSE, V::SAME}},
    {"cn=c", {V::SAME, V::SAME}},
    {"cn=d", {V::SAME, V::SAME}},
    // Items as nested property elements, their definitions Inline.
    {"Group DEMOORDER", {V::PEER_REFUSE, V::PEER_REFUSE}},
    {"XmlDocument ORDERXML", {V::SAME, V::SAME}},
    {"Map orderToXml", {V::SAME, V::SAME}},
    {"Map xmlToOrder", {V::SAME, V::SAME}},
};

TEST(RdfPeer, StoredDefinitions) {
  std::vector<StoredDefinition> stored = definitionsInFolder(kSource + "/fuzz/rdf_xml/corpus");
  for (const auto& more :
       {definitionsInLdif(kSource + "/repository/vobcore/tests/repository/repository.ldif"),
        definitionsInExport(kSource + "/samples/orders.xml", {"Group", "XmlDocument", "Map"})})
    stored.insert(stored.end(), more.begin(), more.end());
  EXPECT_EQ(stored.size(), kStored.size());
  for (const StoredDefinition& definition : stored) {
    const auto expected = kStored.find(definition.name);
    ASSERT_NE(expected, kStored.end()) << definition.name << " is not in the table";
    expectCase({definition.name.c_str(), definition.text, expected->second.first,
                expected->second.second});
  }
}

}  // namespace
}  // namespace rdfpeer
