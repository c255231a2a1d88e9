/*
 * Adopts element and attribute declarations from parsed grammars and checks what they carry over:
 * names, prefixes, flags, value constraints and substitution links. A declaration is fetched from
 * the parser by name and passed to the matching create method, which registers it in the
 * GrammarSchema. Adopting the same one again gives the same object. Further tests cover the sort
 * order of lookup keys and the shared declarations that exist without a grammar.
 */
#include <gtest/gtest.h>

#include <string>

#include "grammar_schema.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_decl.h"
#include "zemutil/return_codes.h"

namespace {

// Globals cover substitution, nillable, abstract, fixed and default values. The item element
// exists for its attributes, one required with a fixed value and one with neither.
const std::string kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'
    targetNamespace='urn:t' xmlns:t='urn:t' elementFormDefault='qualified'>
  <xs:element name='head' type='xs:string'/>
  <xs:element name='member' type='xs:string' substitutionGroup='t:head' nillable='true'/>
  <xs:element name='fixed' type='xs:string' fixed='x' abstract='true'/>
  <xs:element name='defaulted' type='xs:string' default='y'/>
  <xs:element name='item'>
    <xs:complexType>
      <xs:attribute name='must' type='xs:string' use='required' fixed='f'/>
      <xs:attribute name='plain' type='xs:int'/>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

// Adopts on first use and returns the registered object afterwards. The name must be a global
// element of the grammar, as the parser's result is dereferenced.
ZemSchElementDecl* element(GrammarSchema& schema, const XMLCh* name) {
  return ZemSchElementDecl::create(&schema, *schema.parserElement(name));
}

TEST(ZemSchElementDecl, AdoptsSchemaDeclarations) {
  // The map goes from URI to prefix. Without this entry the registry would have no prefix for
  // urn:t, and p:member could not be formed.
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd, {{u"urn:t", u"p"}});
  ASSERT_TRUE(schema.grammar());
  ZemSchElementDecl* member = element(schema, u"member");
  EXPECT_EQ(schemaText(member->getName()), u"member");
  EXPECT_EQ(schemaText(member->getNamespaceUri()), u"urn:t");
  EXPECT_EQ(schemaText(member->getQName()), u"p:member");
  EXPECT_TRUE(member->getNillable());
  ZemSchElementDecl* head = element(schema, u"head");
  EXPECT_EQ(member->getSubstitutionGroup(), head);
  // The link runs both ways: member points to its head, and the head lists member without the test
  // adding it.
  ASSERT_EQ(head->getSubstitutionElements().size(), 1u);
  EXPECT_EQ(head->getSubstitutionElements()[0], member);
  EXPECT_EQ(element(schema, u"member"), member);  // adopted once
  // A second adoption must not enter member in the head's list again.
  EXPECT_EQ(head->getSubstitutionElements().size(), 1u);

  ZemSchElementDecl* fixed = element(schema, u"fixed");
  EXPECT_TRUE(fixed->getAbstract());
  ASSERT_TRUE(fixed->getValueConstraint());
  EXPECT_EQ(fixed->getValueConstraint()->getValueConstraint(), VobSchValueConstraint::FIXED_VALUE);
  EXPECT_EQ(schemaText(fixed->getValueConstraint()->getDefaultValue()), u"x");
  const VobSchValueConstraint* defaulted = element(schema, u"defaulted")->getValueConstraint();
  ASSERT_TRUE(defaulted);
  EXPECT_EQ(defaulted->getValueConstraint(), VobSchValueConstraint::DEFAULT_VALUE);
  EXPECT_EQ(schemaText(defaulted->getDefaultValue()), u"y");
  // The four are member, head, fixed and defaulted. The fifth global, item, was never requested,
  // so it is not registered.
  EXPECT_EQ(schema.getGlobalElements().size(), 4u);
}

TEST(ZemSchElementDecl, NumbersDeclarationsOfOneGrammar) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd);
  ZemSchElementDecl* first = element(schema, u"fixed");
  ZemSchElementDecl* second = element(schema, u"defaulted");
  // Numbers follow the order of adoption, so two elements adopted one after the other differ by
  // exactly one.
  EXPECT_EQ(second->getId(), first->getId() + 1);
  EXPECT_FALSE(first->equal(*second));
  // The same text is parsed a second time, which gives separate objects. Equality therefore cannot
  // rest on addresses.
  GrammarSchema twin(GrammarSchema::Kind::Xsd, kXsd);
  EXPECT_TRUE(element(twin, u"fixed")->equal(*first));
  // Creating an element from a schema alone, with no parser declaration, gives one equal to the
  // shared any element.
  EXPECT_TRUE(ZemSchElementDecl::getAnyElement()->equal(*ZemSchElementDecl::create(&schema)));
  EXPECT_FALSE(ZemSchElementDecl::getAnyElement()->equal(*first));
}

TEST(ZemSchAttributeDecl, RequiredAndFixedFromTheSchema) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd);
  const xercesc::XMLAttDef* must = schema.parserAttribute(u"item", u"must");
  ASSERT_TRUE(must);
  ZemSchAttributeDecl* decl = ZemSchAttributeDecl::create(&schema, *must);
  ASSERT_TRUE(decl);
  EXPECT_TRUE(decl->getRequired());
  ASSERT_TRUE(decl->getValueConstraint());
  EXPECT_EQ(decl->getValueConstraint()->getValueConstraint(), VobSchValueConstraint::FIXED_VALUE);
  EXPECT_EQ(schemaText(decl->getQName()), u"must");  // unqualified attribute
  ZemSchAttributeDecl* plain =
      ZemSchAttributeDecl::create(&schema, *schema.parserAttribute(u"item", u"plain"));
  EXPECT_FALSE(plain->getRequired());
  // An attribute with neither a default nor a fixed value has a null constraint, so callers test
  // the pointer before reading a kind from it.
  EXPECT_EQ(plain->getValueConstraint(), nullptr);
}

TEST(ZemSchAttributeDecl, FromADtd) {
  // One attribute for each form a DTD allows: r is required and has no value, d has a default, f a
  // fixed value, and i is optional with no value at all.
  GrammarSchema schema(GrammarSchema::Kind::Dtd,
                       "<!ELEMENT a EMPTY><!ATTLIST a r CDATA #REQUIRED d CDATA 'v' f CDATA #FIXED "
                       "'w' i CDATA #IMPLIED>");
  auto attr = [&](const XMLCh* name) {
    return ZemSchAttributeDecl::create(&schema, *schema.parserAttribute(u"a", name));
  };
  EXPECT_TRUE(attr(u"r")->getRequired());
  EXPECT_EQ(attr(u"d")->getValueConstraint()->getValueConstraint(),
            VobSchValueConstraint::DEFAULT_VALUE);
  EXPECT_EQ(attr(u"f")->getValueConstraint()->getValueConstraint(),
            VobSchValueConstraint::FIXED_VALUE);
  EXPECT_EQ(attr(u"i")->getValueConstraint(), nullptr);
  EXPECT_FALSE(attr(u"i")->getRequired());
}

TEST(ZemSchElementDecl, UndeclaredDtdElementIsRefused) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd, "<!ELEMENT a (b)>");
  const xercesc::XMLElementDecl* b = schema.parserElement(u"b");
  // The content model of a mentions b, so the parser holds an entry for it although no ELEMENT
  // line declares it. Finding an entry is thus no proof of a declaration, and the refusal is left
  // to create.
  ASSERT_TRUE(b);
  try {
    ZemSchElementDecl::create(&schema, *b);
    // Reached only if create returns. FAIL ends the test function here and throws nothing, so the
    // handler below does not see it.
    FAIL() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_OBJECT);
    EXPECT_EQ(error.getErrString(), "Undeclared element 'b' is used in DTD.");
  }
}

TEST(ZemSchDeclKeys, Order) {
  // The name decides first: a with 5 comes before b with 0. The number counts only between equal
  // names, as the next line shows.
  EXPECT_LT(ZemSchDeclKey(u"a", 5), ZemSchDeclKey(u"b", 0));
  EXPECT_LT(ZemSchDeclKey(u"b", 0), ZemSchDeclKey(u"b", 7));
  // A key built without arguments sorts behind one with an empty name, so a missing name and an
  // empty one are different keys.
  EXPECT_LT(ZemSchDeclKey(u"", 3), ZemSchDeclKey());
  ZemSchDeclUseKey element(false, VobUniString(u"zzz"), VobUniString(u"zzz"));
  ZemSchDeclUseKey attribute(true, VobUniString(u"a"), VobUniString(u""));
  // The element or attribute flag outranks the names: the element zzz still comes before the
  // attribute a. Checking the reverse as well confirms that the order is strict, which sorted
  // containers need.
  EXPECT_LT(element, attribute);
  EXPECT_FALSE(attribute < element);
}

TEST(ZemSchAttributeDecl, SpecialAttributes) {
  // Special attributes are addressed by index, so their order is part of the contract: 0 is
  // xsi:nil and 4 is xmlns.
  const ZemSchAttributeDecl* xmlns = ZemSchAttributeDecl::getSpecialAttribute(4);
  EXPECT_EQ(schemaText(xmlns->getQName()), u"xmlns");
  EXPECT_EQ(schemaText(xmlns->getNamespaceUri()), u"http://www.w3.org/2000/xmlns/");
  EXPECT_EQ(schemaText(ZemSchAttributeDecl::getSpecialAttribute(0)->getQName()), u"xsi:nil");
  EXPECT_FALSE(ZemSchAttributeDecl::getSpecialAttribute(1)->getRequired());
  // A use made from a kind alone refers to the shared any declaration. For an element the range is
  // unrestricted, while an attribute can occur once at most and so gets 0..1.
  const ZemSchDeclUse anyElement(VobSchDecl::ELEMENT_DECL, false);
  EXPECT_EQ(anyElement.getDecl(), ZemSchElementDecl::getAnyElement());
  EXPECT_TRUE(anyElement.getCardinality().isFullRange());
  const ZemSchDeclUse anyAttribute(VobSchDecl::ATTRIBUTE_DECL, true);
  EXPECT_EQ(anyAttribute.getCardinality(), ZemUtRange(0, 1));
  EXPECT_TRUE(anyAttribute.hasUnknownCardinality());
}

}  // namespace
