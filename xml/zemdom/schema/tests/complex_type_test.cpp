/*
 * Looks up elements and attributes on complex types and checks which declaration, occurrence range
 * and certainty flag come back. The fixture loads one schema text into a GrammarSchema and adopts
 * its globals. The helpers then go from an element name to the parser's declaration, to the
 * adopted declaration and to its type, which does the search. Globals have to be adopted before a
 * lookup, because substitution members and wildcard matches are found among the adopted
 * declarations. Several tests repeat a call to pin down that the same object is returned again.
 */
#include <gtest/gtest.h>

#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <string>

#include "grammar_schema.h"
#include "zemdom/schema_complex_type.h"
#include "zemutil/return_codes.h"

namespace {

using xercesc::SchemaSymbols;
constexpr uint32_t kMaxUnbounded = ZemUtRange::kUnbounded;

// Element names tell the cases apart: items puts a wildcard behind a listed element, twice names
// one element in two places, choice repeats a group, open has no upper bound, and group brings in
// a substitution head plus a required local attribute, a required global one and an attribute
// wildcard.
const std::string kComplexTypeXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    targetNamespace='urn:t' xmlns:t='urn:t' xmlns:u='urn:u' elementFormDefault='qualified'>
  <xs:element name='a' type='xs:string'/>
  <xs:element name='c' type='xs:string'/>
  <xs:element name='head' type='xs:string'/>
  <xs:element name='m1' type='xs:string' substitutionGroup='t:head'/>
  <xs:element name='m2' type='xs:string' substitutionGroup='t:head'/>
  <xs:attribute name='g' type='xs:string'/>
  <xs:element name='items'><xs:complexType><xs:sequence>
    <xs:element ref='t:a'/><xs:any namespace='##targetNamespace' processContents='lax' minOccurs='0' maxOccurs='5'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='twice'><xs:complexType><xs:sequence>
    <xs:element ref='t:a'/><xs:element ref='t:c'/><xs:element ref='t:a'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='choice'><xs:complexType><xs:choice minOccurs='1' maxOccurs='3'>
    <xs:element ref='t:a'/><xs:element ref='t:c'/>
  </xs:choice></xs:complexType></xs:element>
  <xs:element name='open'><xs:complexType><xs:sequence>
    <xs:element ref='t:a' minOccurs='0' maxOccurs='unbounded'/><xs:element ref='t:c'/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name='group'><xs:complexType><xs:sequence><xs:element ref='t:head'/></xs:sequence>
    <xs:attribute name='local' type='xs:string' use='required'/>
    <xs:attribute ref='t:g' use='required'/>
    <xs:anyAttribute namespace='##any'/>
  </xs:complexType></xs:element>
  <xs:element name='text' type='xs:string'/>
</xs:schema>)";

struct ComplexTypeFixture : ::testing::Test {
  // A member, so googletest builds a new registry for each test and nothing cached in one test
  // reaches the next. Pointers obtained from it end with the fixture.
  GrammarSchema schema{GrammarSchema::Kind::Xsd, kComplexTypeXsd};
  void SetUp() override {
    // A fatal failure here leaves SetUp and keeps the test body from running. Without it
    // adoptGlobals would work on a null grammar.
    ASSERT_TRUE(schema.grammar());
    schema.adoptGlobals();
  }
  // The name must be that of a global element, because the parser's result is dereferenced at
  // once.
  ZemSchTypeDef* type(const XMLCh* name) {
    return ZemSchElementDecl::create(&schema, *schema.parserElement(name))->getZemType();
  }
  // The default URI is the schema's target namespace. Unqualified local attributes have none, so
  // callers pass an empty URI for them.
  ZemSchDeclUse* use(const XMLCh* typeName, const XMLCh* name, bool attribute = false,
                     const XMLCh* uri = u"urn:t") {
    return type(typeName)->findDeclUse(attribute, VobUniString(name), VobUniString(uri),
                                       VobUniString(), true);
  }
};

TEST_F(ComplexTypeFixture, ContentItemsInFirstOccurrenceOrder) {
  ZemSchComplexTypeDef* items = type(u"items")->toComplexTypeDef();
  ASSERT_TRUE(items);
  const auto& content = items->getContentItems();
  // The list holds a from the direct reference, followed by what the wildcard admits. All globals
  // of the schema live in its target namespace, so at least two more entries are expected after a.
  ASSERT_GE(content.size(), 3u);
  EXPECT_EQ(std::u16string(content[0].first->getName()), u"a");
  EXPECT_FALSE(content[0].second);
  // The flag separates the two origins: false for the element the sequence names itself, true for
  // entries that only the wildcard brings in. The wildcard admits a as well, yet its first entry
  // keeps false.
  for (size_t i = 1; i < content.size(); ++i) EXPECT_TRUE(content[i].second);
  // Comparing addresses shows that the list is built once and handed out by reference.
  EXPECT_EQ(&items->getContentItems(), &content);
}

TEST_F(ComplexTypeFixture, SpecialAttributesAndTypesWithoutSchema) {
  EXPECT_EQ(type(u"items")
                ->findDeclUse(true, VobUniString(u"nil"), VobUniString(SchemaSymbols::fgURI_XSI),
                              VobUniString(), true)
                ->getDecl(),
            ZemSchAttributeDecl::getSpecialAttribute(0));
  // The instance namespace is not open to arbitrary names: nil is answered for a type that
  // declares no attributes, while other gives null.
  EXPECT_EQ(use(u"items", u"other", true, SchemaSymbols::fgURI_XSI), nullptr);
  // A declaration such as xmlns:p is recognised by its namespace and prefix. The local name p is
  // free, and the answer is the one shared xmlns declaration.
  ZemSchDeclUse* xmlns = type(u"items")->findDeclUse(true, VobUniString(u"p"),
                                                     VobUniString(xercesc::XMLUni::fgXMLNSURIName),
                                                     VobUniString(u"xmlns"), true);
  ASSERT_TRUE(xmlns);
  EXPECT_EQ(xmlns->getDecl(), ZemSchAttributeDecl::getSpecialAttribute(4));
  // The any type belongs to no grammar, so a name that is declared nowhere still gets the shared
  // use for any element.
  ZemSchComplexTypeDef* any = ZemSchComplexTypeDef::getAnyType();
  EXPECT_EQ(any->findDeclUse(false, VobUniString(u"x"), VobUniString(), VobUniString(), true),
            ZemSchDeclUse::getAnyDecl(VobSchDecl::ELEMENT_DECL));
  EXPECT_EQ(use(u"text", u"a"), nullptr);  // simple content
}

// One expected lookup: unknown is true where the content model gives a range but cannot promise
// that this element fills it.
struct UseCase {
  const XMLCh* type;
  const XMLCh* name;
  ZemUtRange range;
  bool unknown;
};

TEST_F(ComplexTypeFixture, OccurrencesOfElements) {
  // In twice, a stands at two places with 1..1 each, which adds up to {2, 2}. In choice the range
  // is that of the repeated group, 1..3, and the flag is set because c may be picked instead. In
  // items, c comes only through the wildcard with 0..5. In group, m2 takes over the 1..1 of its
  // head.
  const UseCase cases[] = {
      {u"twice", u"a", {2, 2}, false},
      {u"choice", u"a", {1, 3}, true},
      {u"open", u"a", {0, kMaxUnbounded}, false},
      {u"items", u"c", {0, 5}, true},
      {u"group", u"m2", {1, 1}, false},
  };
  for (const UseCase& c : cases) {
    ZemSchDeclUse* found = use(c.type, c.name);
    // The message narrows the first letter of the name, and below the first three letters of the
    // type, so a type name in the table needs at least three characters.
    ASSERT_TRUE(found) << std::string(c.name, c.name + 1);
    EXPECT_EQ(found->getCardinality(), c.range) << std::string(c.type, c.type + 3);
    EXPECT_EQ(found->hasUnknownCardinality(), c.unknown) << std::string(c.type, c.type + 3);
    EXPECT_EQ(std::u16string(found->getDecl()->getName()), c.name);
    // Asking again must give the same object, so callers may compare uses by address.
    EXPECT_EQ(use(c.type, c.name), found);
  }
  EXPECT_EQ(use(u"twice", u"zz"), nullptr);
  // The repeat makes sure that a miss stays a miss once the first search has been made.
  EXPECT_EQ(use(u"twice", u"zz"), nullptr);
}

TEST_F(ComplexTypeFixture, AttributesAndTheirWildcard) {
  // Local attributes are unqualified by default in XML Schema, hence the empty URI although the
  // schema has a target namespace.
  ZemSchDeclUse* local = use(u"group", u"local", true, u"");
  ASSERT_TRUE(local);
  // Listed and required, but also admitted by ##any: the wildcard's answer wins.
  EXPECT_EQ(local->getCardinality(), ZemUtRange(0, 1));
  EXPECT_EQ(local->getDecl(), ZemSchAttributeDecl::getAnyAttribute());
  ZemSchDeclUse* global = use(u"group", u"g", true, u"urn:t");
  ASSERT_TRUE(global);
  // Here the declaration is g itself and not the shared any attribute that local gets, although
  // the same wildcard admits both.
  EXPECT_EQ(std::u16string(global->getDecl()->getName()), u"g");
}

TEST_F(ComplexTypeFixture, LocalNameMapAndAmbiguity) {
  ZemSchComplexTypeDef* group = type(u"group")->toComplexTypeDef();
  // This map finds declarations by local name alone, with no URI in the lookup, so its result also
  // carries a return code. That code is 0 for head, whose name is clear.
  const ZemSchComplexTypeDef::LocalNameMap* map = group->getLocalNameMap(true);
  ASSERT_TRUE(map);
  VobRc rc;
  ZemSchDecl* head = map->findDecl(rc, VobUniString(u"head"));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->getDeclType(), VobSchDecl::ELEMENT_DECL);
  EXPECT_EQ(rc.getRc(), 0);
  // The overload with a leading true searches attributes, the one without it found an element
  // above.
  ZemSchDecl* local = map->findDecl(rc, true, VobUniString(u"local"));
  ASSERT_TRUE(local);
  EXPECT_EQ(map->findDecl(rc, VobUniString(u"nothing")), nullptr);
  GrammarSchema dtd(GrammarSchema::Kind::Dtd, "<!ELEMENT a (b)><!ELEMENT b EMPTY>");
  ZemSchTypeDef* dtdType = ZemSchElementDecl::create(&dtd, *dtd.parserElement(u"a"))->getZemType();
  // For a DTD type there is no such map and callers have to expect null.
  EXPECT_EQ(dtdType->toComplexTypeDef()->getLocalNameMap(true), nullptr);
  // DTD names carry no namespace, so asking for b with a URI must lead to the same use as asking
  // without one.
  EXPECT_EQ(
      dtdType->findDeclUse(false, VobUniString(u"b"), VobUniString(u"urn:x"), VobUniString(), true),
      dtdType->findDeclUse(false, VobUniString(u"b"), VobUniString(), VobUniString(), true));
}

}  // namespace
