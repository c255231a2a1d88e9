/*
 * Checks the automaton model that is derived from small DTD and XSD content models. The helpers go
 * from an element name through its declaration and complex type to the model, and the tests then
 * query its states, its kinds and the sets of kinds required or possible from a state. Other tests
 * cover the mapping of DOM elements to kinds and the refusal of oversized models.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <sstream>
#include <string>

#include "../../schema/tests/grammar_schema.h"
#include "vobdom/dom_helpers.h"
#include "zemdom/dfa_model.h"
#include "zemdom/schema_complex_type.h"

namespace {

// Gives null when the declaration has no type.
ZemSchComplexTypeDef* typeOf(GrammarSchema& schema, const XMLCh* element) {
  ZemSchElementDecl* decl = ZemSchElementDecl::create(&schema, *schema.parserElement(element));
  return decl->getZemType() ? decl->getZemType()->toComplexTypeDef() : nullptr;
}

// A failure is recorded here without ending the test, so callers assert the pointer before they
// use it.
const ZemDFAModel* dfaOf(GrammarSchema& schema, const XMLCh* element) {
  ZemSchComplexTypeDef* type = typeOf(schema, element);
  EXPECT_TRUE(type);
  VobRc rc;
  const ZemDFAModel* dfa = type ? type->getDFAModel(rc, true) : nullptr;
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  return dfa;
}

TEST(ZemDFAModel, RequiredAndPossibleSets) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd,
                       "<!ELEMENT s (a, b)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>");
  const ZemDFAModel* dfa = dfaOf(schema, u"s");
  ASSERT_TRUE(dfa);
  ASSERT_EQ(dfa->getKindCount(), 2u);
  // The states are the start, the one after a and the one after b. A missing transition is a
  // negative number and takes up no state.
  ASSERT_EQ(dfa->getStateCount(), 3u);
  // The test relies on kinds being numbered in the order of the leaves, a before b.
  const uint32_t a = 0;
  const uint32_t b = 1;
  EXPECT_FALSE(dfa->isFinal(0));
  const int32_t one = dfa->getTransition(0, a);
  ASSERT_GE(one, 0);
  const int32_t two = dfa->getTransition(static_cast<uint32_t>(one), b);
  ASSERT_GE(two, 0);
  EXPECT_TRUE(dfa->isFinal(static_cast<uint32_t>(two)));
  EXPECT_TRUE(dfa->getRequired(0).test(a) && dfa->getRequired(0).test(b));
  EXPECT_FALSE(dfa->getRequired(static_cast<uint32_t>(one)).test(a));
  EXPECT_TRUE(dfa->getRequired(static_cast<uint32_t>(one)).test(b));
  // ZemKindSet(2) is the empty set over two kinds. After b nothing is required any more and, as
  // checked below, nothing is possible either.
  EXPECT_EQ(dfa->getRequired(static_cast<uint32_t>(two)), ZemKindSet(2));
  EXPECT_TRUE(dfa->getPossible(0).test(a) && dfa->getPossible(0).test(b));
  EXPECT_EQ(dfa->getPossible(static_cast<uint32_t>(two)), ZemKindSet(2));
}

TEST(ZemDFAModel, EqualColumnsShareAKind) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd,
                       "<!ELEMENT s (a | b)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>");
  const ZemDFAModel* dfa = dfaOf(schema, u"s");
  ASSERT_TRUE(dfa);
  // From the start, a and b both lead to acceptance, and neither can follow after that. Their
  // table columns are equal, so one kind stands for both.
  EXPECT_EQ(dfa->getKindCount(), 1u);
  std::ostringstream dump;
  dfa->dump(dump);
  EXPECT_NE(dump.str().find("Optimized DFA"), std::string::npos);
}

// anyOf and otherOf differ only in their namespace constraint. plain has no wildcard, and the
// cases probe the gaps around its names: b lies between a and m, n between m and z, and zz after
// z.
const std::string kWildcards = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'>
  <xs:element name='anyOf'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/><xs:any namespace='##any' processContents='skip' maxOccurs='unbounded'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='otherOf'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/><xs:any namespace='##other' processContents='skip' maxOccurs='unbounded'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='plain'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/><xs:element name='m' type='xs:string'/><xs:element name='z' type='xs:string'/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

struct KindCase {
  const XMLCh* type;
  const XMLCh* uri;
  const XMLCh* name;
  bool admitted;
};

// The ##other wildcard must turn down both the target namespace urn:t and elements without a
// namespace, while ##any admits an element either way.
TEST(ZemDFAModel, KindsOfElements) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kWildcards);
  ASSERT_TRUE(schema.grammar());
  zemDomInit();
  xercesc::DOMImplementation* dom = xercesc::DOMImplementation::getImplementation();
  xercesc::DOMDocument* doc = dom->createDocument(nullptr, u"r", nullptr);
  const KindCase cases[] = {
      {u"anyOf", u"urn:u", u"x", true},   {u"anyOf", u"", u"x", true},
      {u"otherOf", u"urn:u", u"x", true}, {u"otherOf", u"urn:t", u"x", false},
      {u"otherOf", u"", u"x", false},     {u"plain", u"urn:t", u"b", false},
      {u"plain", u"urn:t", u"n", false},  {u"plain", u"urn:t", u"zz", false},
      {u"plain", u"urn:t", u"m", true},
  };
  for (const KindCase& c : cases) {
    const ZemDFAModel* dfa = dfaOf(schema, c.type);
    ASSERT_TRUE(dfa);
    // DOM expresses the absence of a namespace by a null URI, so an empty one in the table is
    // replaced.
    xercesc::DOMElement* element = doc->createElementNS(*c.uri ? c.uri : nullptr, c.name);
    // The first two characters of the type label a failure, such as "ot" for otherOf, so type
    // names need at least two.
    EXPECT_EQ(dfa->getElementKind(&schema, *element) >= 0, c.admitted)
        << std::string(c.type, c.type + 2);
  }
  // The elements were never inserted into the tree, but the document owns them and frees them
  // here.
  doc->release();
}

// big asks for 60 x 60 x 60 = 216000 copies of a, with two states each, against a limit of 20000.
// huge passes because a maximum above 64 is built as a loop: one mandatory copy and one repeated
// copy are enough.
TEST(ZemDFAModel, TooLargeOccurrencesAreRefused) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd,
                       R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
    <xs:element name='big'><xs:complexType><xs:sequence>
      <xs:sequence minOccurs='60' maxOccurs='60'><xs:sequence minOccurs='60' maxOccurs='60'>
        <xs:element name='a' type='xs:string' minOccurs='60' maxOccurs='60'/>
      </xs:sequence></xs:sequence>
    </xs:sequence></xs:complexType></xs:element>
    <xs:element name='huge'><xs:complexType><xs:sequence>
      <xs:element name='a' type='xs:string' maxOccurs='4000000000'/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:schema>)");
  ASSERT_TRUE(schema.grammar());
  VobRc rc;
  EXPECT_EQ(typeOf(schema, u"big")->getDFAModel(rc, true), nullptr);
  EXPECT_EQ(rc.getRc(), 20006);
  EXPECT_TRUE(dfaOf(schema, u"huge"));
}

}  // namespace
