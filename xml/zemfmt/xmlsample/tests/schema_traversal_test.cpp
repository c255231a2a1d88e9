// Sample documents generated from XML Schema and DTD grammars: repetitions,
// choices, recursion exits, nil, mixed text, values, wildcards and the
// namespace declarations of the root.
#include "xmlsample/schema_traversal.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "schema/tests/grammar_schema.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"

namespace {

// A grammar whose root element is named.
class RootedSchema : public GrammarSchema {
 public:
  // When the text gives no grammar, or the grammar has no element of this name, root_ stays null
  // and getRootElementDecl returns null. The constructor itself reports neither; generate checks
  // the grammar after construction.
  RootedSchema(Kind kind, const std::string& text, const char16_t* root)
      : GrammarSchema(kind, text) {
    if (!grammar()) return;
    adoptGlobals();
    if (const xercesc::XMLElementDecl* decl = parserElement(root))
      root_ = ZemSchElementDecl::create(this, *decl);
  }
  const VobSchElementDecl* getRootElementDecl() const override { return root_; }

 private:
  const VobSchElementDecl* root_ = nullptr;
};

// Elements as name(children), attributes as [name=value], texts in quotes
// (only with `texts`), comments in <!-- -->.
std::string shape(const xercesc::DOMNode* node, bool texts) {
  // The walk is recursive and returns plain strings, so the result stays valid after the document
  // is released.
  std::string out;
  switch (node->getNodeType()) {
    case xercesc::DOMNode::TEXT_NODE:
      // Without texts a text node gives an empty string, which the child loop below drops. An
      // element holding nothing but text then prints as its bare name, a instead of a('__a__').
      return texts ? "'" + vobToMbcs(node->getNodeValue(), VOB_NUL_TERMINATED, false) + "'" : "";
    case xercesc::DOMNode::COMMENT_NODE:
      return "<!--" + vobToMbcs(node->getNodeValue(), VOB_NUL_TERMINATED, false) + "-->";
    case xercesc::DOMNode::ELEMENT_NODE:
      break;
    default:
      // A node kind the notation does not cover still leaves a mark, so an unexpected node makes
      // the comparison fail instead of going unnoticed.
      return "?";
  }
  out = vobToMbcs(node->getNodeName(), VOB_NUL_TERMINATED, false);
  const xercesc::DOMNamedNodeMap* attributes = node->getAttributes();
  // Attributes print in the order the node map holds them, not in the order of their declaration.
  // Expected strings have to follow the map, as in r[opt=o][req=true][xmlns=urn:t].
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const xercesc::DOMNode* attribute = attributes->item(i);
    out += "[" + vobToMbcs(attribute->getNodeName(), VOB_NUL_TERMINATED, false) + "=" +
           vobToMbcs(attribute->getNodeValue(), VOB_NUL_TERMINATED, false) + "]";
  }
  std::string children;
  for (const xercesc::DOMNode* child = node->getFirstChild(); child;
       child = child->getNextSibling()) {
    const std::string text = shape(child, texts);
    // Skipping before the comma is added keeps a hidden text from leaving an empty place such as
    // (,a).
    if (text.empty()) continue;
    if (!children.empty()) children += ",";
    children += text;
  }
  return children.empty() ? out : out + "(" + children + ")";
}

// The outcome of one run: code stays 0 and message empty unless the traversal threw a VobError.
// The shape is filled independently of the code, from whatever root the document has afterwards.
struct Generated {
  std::string shape;
  uint32_t code = 0;
  std::string message;
};

// Runs one traversal of the grammar from the named root into a fresh document. A VobError becomes
// a code and a message, so a test can check a refusal as easily as a sample; an exception of
// another type passes through.
Generated generate(GrammarSchema::Kind kind, const std::string& grammar, const char16_t* root,
                   bool texts = false) {
  RootedSchema schema(kind, grammar, root);
  // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and cannot
  // stand in a function that returns one. A missing grammar is therefore recorded as a failure and
  // the run goes on.
  EXPECT_TRUE(schema.grammar()) << grammar;
  zemDomInit();
  xercesc::DOMDocument* doc = vobCreateDoc();
  Generated out;
  try {
    // Filler and traversal live inside the try block, so both are destroyed before the document
    // they work on is read and released.
    ZemDomFiller filler(nullptr, doc);
    ZemXmlSchemaTraversal traversal(schema);
    traversal.traverse(filler);
  } catch (const VobError& error) {
    out.code = error.getReturnCode();
    out.message = error.getErrorMessage();
  }
  // A refused generation may leave no root element, and the shape is then empty.
  // NestingUpToTheDepthBound relies on this when it expects a count of 0 for the chain that is too
  // deep.
  if (doc->getDocumentElement()) out.shape = shape(doc->getDocumentElement(), texts);
  doc->release();
  return out;
}

// Wraps declarations in a schema whose target namespace is bound to t, so references in the body
// must be written as t:a. With qualified element forms, locally declared elements belong to urn:t
// as well.
std::string xsd(const std::string& body) {
  return "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:t' "
         "xmlns:t='urn:t' elementFormDefault='qualified'>" +
         body + "</xs:schema>";
}

// Gives the message in place of the shape when generation fails. A test that expects a shape then
// shows the reason for the refusal, and a test that expects a refusal can search the same string.
// The body has to declare a global element r.
std::string xsdShape(const std::string& body, bool texts = false) {
  const Generated out = generate(GrammarSchema::Kind::Xsd, xsd(body), u"r", texts);
  return out.code ? out.message : out.shape;
}

// Global string elements for content models to refer to. Those that a test's content does not
// reference do not show up in its sample.
constexpr const char* kLeaves =
    "<xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>"
    "<xs:element name='x' type='xs:string'/><xs:element name='y' type='xs:string'/>"
    "<xs:element name='z' type='xs:string'/>";

std::string rootOf(const std::string& content) {
  return std::string(kLeaves) + "<xs:element name='r'><xs:complexType>" + content +
         "</xs:complexType></xs:element>";
}

TEST(RepetitionTest, ThreeUnlessTheRangeSaysOtherwise) {
  struct Case {
    ZemUtRange range;
    uint32_t count;
  };
  // The count is three, lowered to the maximum and raised to the minimum. {0, 2} gives 2 because
  // the maximum is below three, {5, 10} gives 5 because fewer would be invalid, and {0, 0} gives
  // 0, which leaves the particle out.
  const Case cases[] = {{{1, 1}, 1},  {{0, 1}, 1}, {{0, 2}, 2}, {{0, ZemUtRange::kUnbounded}, 3},
                        {{5, 10}, 5}, {{0, 0}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ZemXmlSchemaTraversal::getRepetition(c.range), c.count) << c.range.getMin();
}

TEST(SchemaTraversalTest, SequencesAndChoicesRepeatAsTheirRangesAllow) {
  struct Case {
    const char* content;
    const char* generated;
  };
  // A repeated choice moves on to its next alternative each round and starts over after the last:
  // five required rounds over x, y, z give x,y,z,x,y. An optional choice with up to five rounds
  // stops at three. A repeated sequence is written as a block, x,y,x,y and not x,x,y,y.
  const Case cases[] = {
      {"<xs:sequence><xs:element ref='t:a'/><xs:element ref='t:b' minOccurs='0' "
       "maxOccurs='unbounded'/></xs:sequence>",
       "r[xmlns=urn:t](a,b,b,b)"},
      {"<xs:choice maxOccurs='3'><xs:element ref='t:x'/><xs:element ref='t:y'/>"
       "<xs:element ref='t:z'/></xs:choice>",
       "r[xmlns=urn:t](x,y,z)"},
      {"<xs:choice minOccurs='0' maxOccurs='5'><xs:element ref='t:x'/><xs:element ref='t:y'/>"
       "<xs:element ref='t:z'/></xs:choice>",
       "r[xmlns=urn:t](x,y,z)"},
      {"<xs:choice minOccurs='5' maxOccurs='5'><xs:element ref='t:x'/><xs:element ref='t:y'/>"
       "<xs:element ref='t:z'/></xs:choice>",
       "r[xmlns=urn:t](x,y,z,x,y)"},
      {"<xs:sequence><xs:element ref='t:a'/><xs:sequence maxOccurs='2'><xs:element ref='t:x'/>"
       "<xs:element ref='t:y'/></xs:sequence></xs:sequence>",
       "r[xmlns=urn:t](a,x,y,x,y)"},
      {"<xs:sequence><xs:element ref='t:a' minOccurs='0' maxOccurs='0'/>"
       "<xs:element ref='t:b'/></xs:sequence>",
       "r[xmlns=urn:t](b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(xsdShape(rootOf(c.content)), c.generated) << c.content;
}

TEST(SchemaTraversalTest, AnOptionalRecursionStopsAtItsExit) {
  // The outer r writes its optional r once. Inside that one the reference to r would recurse
  // again, and since it is optional it is left out, so the inner r holds just its b.
  EXPECT_EQ(xsdShape("<xs:element name='b' type='xs:string'/>"
                     "<xs:element name='r'><xs:complexType><xs:sequence>"
                     "<xs:element ref='t:r' minOccurs='0'/><xs:element ref='t:b'/>"
                     "</xs:sequence></xs:complexType></xs:element>"),
            "r[xmlns=urn:t](r(b),b)");
}

TEST(SchemaTraversalTest, ARequiredRecursionWithoutExitIsACycle) {
  // r requires m and m requires r, with no optional particle and no nillable element on the way,
  // so no finite sample exists.
  const Generated out = generate(GrammarSchema::Kind::Xsd,
                                 xsd("<xs:element name='r'><xs:complexType><xs:sequence>"
                                     "<xs:element ref='t:m'/></xs:sequence></xs:complexType>"
                                     "</xs:element><xs:element name='m'><xs:complexType>"
                                     "<xs:sequence><xs:element ref='t:r'/></xs:sequence>"
                                     "</xs:complexType></xs:element>"),
                                 u"r");
  EXPECT_EQ(out.code, VOBRC_INVALID_OBJECT);
  // The message names the element that holds the closing reference first and the element it leads
  // back to second. It is searched for as a part, so text around it does not matter.
  EXPECT_NE(out.message.find("Element 'm' contains a cyclic reference to element 'r'"),
            std::string::npos)
      << out.message;
}

TEST(SchemaTraversalTest, ANillableRecursionIsClosedWithNil) {
  // The first r is written in full; the r that m requires is the repeated one and is closed with
  // xsi:nil instead of content. The xsi prefix is declared on the root although it is used two
  // levels below.
  EXPECT_EQ(
      xsdShape("<xs:element name='r' nillable='true'><xs:complexType><xs:sequence>"
               "<xs:element ref='t:m'/></xs:sequence></xs:complexType></xs:element>"
               "<xs:element name='m'><xs:complexType><xs:sequence><xs:element ref='t:r'/>"
               "</xs:sequence></xs:complexType></xs:element>"),
      "r[xmlns=urn:t][xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance](m(r[xsi:nil=true]))");
}

TEST(SchemaTraversalTest, MixedTextValuesAndAttributes) {
  // The mixed text goes into the first m and not into the second. Values come from what the
  // declaration offers: the fixed F, the default 7, the first enumeration value, true for a
  // boolean. A plain string without any of these gets its element's name between underscores.
  EXPECT_EQ(xsdShape(std::string(kLeaves) +
                         "<xs:element name='m'><xs:complexType mixed='true'><xs:sequence>"
                         "<xs:element ref='t:a'/></xs:sequence></xs:complexType></xs:element>"
                         "<xs:element name='f' type='xs:string' fixed='F'/>"
                         "<xs:element name='d' type='xs:int' default='7'/>"
                         "<xs:element name='e'><xs:simpleType><xs:restriction base='xs:string'>"
                         "<xs:enumeration value='first'/><xs:enumeration value='second'/>"
                         "</xs:restriction></xs:simpleType></xs:element>"
                         "<xs:element name='r'><xs:complexType><xs:sequence>"
                         "<xs:element ref='t:m' maxOccurs='2'/><xs:element ref='t:f'/>"
                         "<xs:element ref='t:d'/><xs:element ref='t:e'/></xs:sequence>"
                         "<xs:attribute name='opt' type='xs:string' default='o'/>"
                         "<xs:attribute name='req' type='xs:boolean' use='required'/>"
                         "</xs:complexType></xs:element>",
                     true),
            "r[opt=o][req=true][xmlns=urn:t](m('__Text node for mixed content__',a('__a__')),"
            "m(a('__a__')),f('F'),d('7'),e('first'))");
}

// A sample is a valid document or a clear refusal: an abstract element is
// written as a member of its substitution group (a member of a member when
// the first is abstract too), or refused when none can stand for it; a
// sample value its type's pattern refuses fails the generation, while a
// pattern the value matches (an enumeration, a default) passes.
TEST(SchemaTraversalTest, AbstractElementsAndPatternsGiveValidSamplesOrRefusals) {
  // Members added to this group in the table declare no type, so by the rules of XML Schema they
  // take the head's, here a string. That is why m is written with the value '__m__'.
  const std::string abstractHead =
      "<xs:element name='head' abstract='true' type='xs:string'/>"
      "<xs:element name='r'><xs:complexType><xs:sequence><xs:element ref='t:head'/>"
      "</xs:sequence></xs:complexType></xs:element>";
  // Three capitals and two digits: a value made from a name, such as '__c__', cannot match, while
  // ABC12 and XYZ99 do.
  const std::string code =
      "<xs:simpleType name='code'><xs:restriction base='xs:string'>"
      "<xs:pattern value='[A-Z]{3}[0-9]{2}'/></xs:restriction></xs:simpleType>";
  const std::string coded =
      "<xs:simpleType name='coded'><xs:restriction base='t:code'><xs:enumeration value='ABC12'/>"
      "</xs:restriction></xs:simpleType>";
  struct Case {
    const char* what;
    std::string body;
    const char* expected;  // the shape, or a part of the refusal
  };
  // In the base type case, sub adds nothing but a length limit, which the five characters of
  // '__r__' would meet. The refusal has to come from the pattern inherited from code. In the
  // abstract root case the member s becomes the document element itself.
  const Case cases[] = {
      {"a member stands in", abstractHead + "<xs:element name='m' substitutionGroup='t:head'/>",
       "r[xmlns=urn:t](m('__m__'))"},
      {"a member of an abstract member",
       abstractHead + "<xs:element name='mid' abstract='true' substitutionGroup='t:head'/>"
                      "<xs:element name='leaf' substitutionGroup='t:mid'/>",
       "r[xmlns=urn:t](leaf('__leaf__'))"},
      {"no member", abstractHead,
       "Element 'head' is abstract and no element of its substitution group can stand for it"},
      {"an abstract root",
       "<xs:element name='r' abstract='true' type='xs:string'/>"
       "<xs:element name='s' substitutionGroup='t:r'/>",
       "s[xmlns=urn:t]('__s__')"},
      {"an element's pattern",
       code + "<xs:element name='r'><xs:complexType><xs:sequence>"
              "<xs:element name='c' type='t:code'/></xs:sequence></xs:complexType></xs:element>",
       "No sample value for 'c': '__c__' does not match the pattern '[A-Z]{3}[0-9]{2}' of its "
       "type"},
      {"an attribute's pattern",
       code + "<xs:element name='r'><xs:complexType><xs:attribute name='a' type='t:code'/>"
              "</xs:complexType></xs:element>",
       "No sample value for 'a'"},
      {"a base type's pattern",
       code + "<xs:simpleType name='sub'><xs:restriction base='t:code'>"
              "<xs:maxLength value='9'/></xs:restriction></xs:simpleType>"
              "<xs:element name='r' type='t:sub'/>",
       "No sample value for 'r'"},
      {"an enumeration within the pattern", code + coded + "<xs:element name='r' type='t:coded'/>",
       "r[xmlns=urn:t]('ABC12')"},
      {"a default within the pattern",
       code + "<xs:element name='r' type='t:code' default='XYZ99'/>", "r[xmlns=urn:t]('XYZ99')"},
  };
  for (const Case& c : cases) {
    const std::string got = xsdShape(c.body, true);
    // The expectation is searched for as a part, so one table can hold complete shapes and
    // fragments of messages. A shape listed here is therefore not compared to its very end.
    EXPECT_NE(got.find(c.expected), std::string::npos) << c.what << ": " << got;
  }
}

TEST(SchemaTraversalTest, AWildcardLeavesAComment) {
  // The unbounded wildcard gives one comment, not three repetitions, and the comment states the
  // permitted range and namespaces.
  EXPECT_EQ(xsdShape(rootOf("<xs:sequence><xs:any minOccurs='0' maxOccurs='unbounded'/>"
                            "</xs:sequence>")),
            "r[xmlns=urn:t](<!--Allows {0, unbounded} elements from any namespaces -->)");
}

TEST(SchemaTraversalTest, DtdGrammars) {
  const Generated out =
      generate(GrammarSchema::Kind::Dtd,
               "<!ELEMENT r (a,b*,(x|y)+)><!ELEMENT a (#PCDATA)><!ELEMENT b EMPTY><!ELEMENT x (b)>"
               "<!ELEMENT y (#PCDATA|a)*><!ATTLIST r id ID #IMPLIED kind (p|q) 'q'>",
               u"r");
  EXPECT_EQ(out.code, 0u) << out.message;
  // b* gives three b, and (x|y)+ gives three rounds that alternate as x, y, x. The mixed content
  // of y repeats its a three times, with texts left out of the shape. The attribute kind takes its
  // default q although p is listed first, and a DTD sample gets no xmlns.
  EXPECT_EQ(out.shape, "r[id=__id0__][kind=q](a,b,b,b,x(b),y(a,a,a),x(b))");
}

TEST(SchemaTraversalTest, ASingleChildDtdContentAndARecursionThroughIt) {
  const Generated out =
      generate(GrammarSchema::Kind::Dtd, "<!ELEMENT r (r?,a)><!ELEMENT a (#PCDATA)>", u"r");
  EXPECT_EQ(out.code, 0u) << out.message;
  // As with the schema recursion above, the inner r leaves out its optional r and keeps the
  // required a.
  EXPECT_EQ(out.shape, "r(r(a),a)");
  const Generated single =
      generate(GrammarSchema::Kind::Dtd, "<!ELEMENT r (a)*><!ELEMENT a (#PCDATA)>", u"r");
  // A group with a single child still repeats as a group: the star stands on the parentheses, not
  // on a.
  EXPECT_EQ(single.shape, "r(a,a,a)");
}

// The optional a is never taken as the exit once the walk has gone into the
// choice: each a is generated in full again, for ever without the bound.
TEST(SchemaTraversalTest, ARecursionPastItsExitFailsAtTheDepthBound) {
  const Generated out = generate(GrammarSchema::Kind::Dtd,
                                 "<!ELEMENT a (a?,(d|e))><!ELEMENT d (a)><!ELEMENT e EMPTY>", u"a");
  EXPECT_EQ(out.code, VOBRC_INVALID_OBJECT);
  // Both names are a: the reference reported is the one in a's own content, not the one that d
  // holds.
  EXPECT_NE(out.message.find("Element 'a' contains a cyclic reference to element 'a'"),
            std::string::npos)
      << out.message;
}

TEST(SchemaTraversalTest, NestingUpToTheDepthBound) {
  // Builds a straight line of nested elements without recursion, so that depth alone meets the
  // bound. A depth of 3 gives e1 (e2), e2 (e3) and e3 EMPTY.
  const auto chain = [](int depth) {
    std::string dtd;
    for (int i = 1; i < depth; ++i)
      dtd += "<!ELEMENT e" + std::to_string(i) + " (e" + std::to_string(i + 1) + ")>";
    return dtd + "<!ELEMENT e" + std::to_string(depth) + " EMPTY>";
  };
  struct Case {
    int depth;
    uint32_t code;
  };
  const int bound = ZemXmlSchemaTraversal::kMaxDepth;
  // The two cases fix the limit exactly: kMaxDepth nested elements pass, and one more is refused
  // with the same code as a cycle.
  for (const Case& c : {Case{bound, 0u}, Case{bound + 1, VOBRC_INVALID_OBJECT}}) {
    const Generated out = generate(GrammarSchema::Kind::Dtd, chain(c.depth), u"e1");
    EXPECT_EQ(out.code, c.code) << c.depth << ": " << out.message;
    // Every name in the chain contains one letter e, and the shape has no attributes or texts that
    // could add another, so counting the letter counts the elements.
    const size_t elements =
        static_cast<size_t>(std::count(out.shape.begin(), out.shape.end(), 'e'));
    EXPECT_EQ(elements, c.code ? 0u : static_cast<size_t>(bound)) << c.depth;
  }
}

}  // namespace
