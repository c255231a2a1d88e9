/*
 * Checks what simple types report about their variety, built-in datatype, item types and facets.
 * The types come from three sources: Xerces validators of a parsed XSD, attributes of a DTD, and
 * the special attributes that need no schema. The XSD tests share a fixture that looks up a
 * validator by name and passes it to create. Built-in datatypes are compared as 64-bit masks,
 * written in the tests as lists of bit positions.
 */
#include <gtest/gtest.h>

#include <xercesc/validators/schema/SchemaGrammar.hpp>

#include <string>

#include "grammar_schema.h"
#include "zemdom/schema_simple_type.h"

namespace {

using Simple = VobSchSimpleTypeDef;

const std::string kSimpleTypeXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    targetNamespace='urn:t' xmlns:t='urn:t'>
  <xs:simpleType name='myInt'><xs:restriction base='xs:int'><xs:maxInclusive value='9'/></xs:restriction></xs:simpleType>
  <xs:simpleType name='myToken'><xs:restriction base='xs:token'/></xs:simpleType>
  <xs:simpleType name='myId'><xs:restriction base='xs:ID'/></xs:simpleType>
  <xs:simpleType name='ints'><xs:list itemType='xs:int'/></xs:simpleType>
  <xs:simpleType name='either'><xs:union memberTypes='xs:int xs:date'/></xs:simpleType>
  <xs:simpleType name='bounded'><xs:restriction base='xs:string'><xs:minLength value='2'/><xs:maxLength value='5'/></xs:restriction></xs:simpleType>
  <xs:simpleType name='exact'><xs:restriction base='xs:string'><xs:length value='3'/></xs:restriction></xs:simpleType>
  <xs:simpleType name='money'><xs:restriction base='xs:decimal'><xs:totalDigits value='7'/><xs:fractionDigits value='2'/></xs:restriction></xs:simpleType>
  <xs:simpleType name='long'><xs:restriction base='xs:string'><xs:maxLength value='5000000000'/></xs:restriction></xs:simpleType>
  <xs:simpleType name='coded'><xs:restriction base='xs:string'><xs:pattern value='[A-Z]+'/><xs:enumeration value='AB'/><xs:enumeration value='CD'/></xs:restriction></xs:simpleType>
</xs:schema>)";

// Turns bit positions into a mask: set({2, 3}) is 4 + 8 = 12. The shifted one is 64 bits wide
// because positions such as 42 lie beyond an int. Positions must stay within 0 to 63.
uint64_t set(std::initializer_list<int> bits) {
  uint64_t all = 0;
  for (int bit : bits) all |= uint64_t{1} << bit;
  return all;
}

// The test framework makes a new fixture for each test, so the XSD is parsed anew and no types
// carry over.
struct SimpleTypeFixture : ::testing::Test {
  GrammarSchema schema{GrammarSchema::Kind::Xsd, kSimpleTypeXsd};
  ZemSchSimpleTypeDef* type(const XMLCh* name) {
    // The cast is valid because the schema is of Kind::Xsd; a DTD grammar is not a SchemaGrammar.
    auto* grammar = static_cast<xercesc::SchemaGrammar*>(schema.grammar());
    // Xerces keys its datatype registry by URI, comma and local name, so myInt is found under
    // "urn:t,myInt".
    std::u16string key = std::u16string(u"urn:t,") + name;
    const xercesc::DatatypeValidator* validator =
        grammar->getDatatypeRegistry()->getDatatypeValidator(key.c_str());
    // An ASSERT cannot be used in a function that returns a value. Narrowing the key for the
    // message works because the names are ASCII.
    EXPECT_TRUE(validator) << std::string(key.begin(), key.end());
    return ZemSchSimpleTypeDef::create(&schema, validator);
  }
};

struct BuiltinCase {
  const XMLCh* name;
  int code;
  uint64_t set;
};

TEST_F(SimpleTypeFixture, BuiltinDatatypeOfRestrictions) {
  // The code is one bit, while the set also holds the built-in types it derives from. money
  // restricts xs:decimal and has bit 16 alone; myInt restricts xs:int, which descends from
  // decimal, so it has bit 16 as well as its own bit 21.
  const BuiltinCase cases[] = {
      {u"myInt", 21, set({16, 17, 20, 21})},
      {u"myToken", 4, set({2, 3, 4})},
      {u"myId", 8, set({2, 3, 4, 6, 7, 8})},
      {u"money", 16, set({16})},
  };
  for (const BuiltinCase& c : cases) {
    ZemSchSimpleTypeDef* t = type(c.name);
    EXPECT_EQ(t->getBuiltinDatatypeCode(), uint64_t{1} << c.code) << c.code;
    EXPECT_EQ(t->getBuiltinDatatype(), c.set) << c.code;
    EXPECT_EQ(schemaText(t->getName()), c.name);
    EXPECT_EQ(t->getVariety(), ZemSchSimpleTypeDef::ATOMIC);
  }
  EXPECT_EQ(schemaText(type(u"myInt")->getBuiltinDatatypeName()), u"int");
  EXPECT_EQ(schemaText(type(u"myInt")->getNamespaceUri()), u"urn:t");
  EXPECT_EQ(schemaText(type(u"myInt")->getBaseType()->getQName()), u"xs:int");
  // The same validator gives the same object again, so types can be compared by address.
  EXPECT_EQ(type(u"myInt"), type(u"myInt"));
}

TEST_F(SimpleTypeFixture, ListsAndUnions) {
  ZemSchSimpleTypeDef* list = type(u"ints");
  EXPECT_EQ(list->getVariety(), ZemSchSimpleTypeDef::LIST);
  ASSERT_EQ(list->getItemType().size(), 1u);
  // A list has neither a base type nor built-in bits of its own; its item type has to be asked.
  EXPECT_EQ(list->getBaseType(), nullptr);
  EXPECT_EQ(list->getBuiltinDatatype(), 0u);
  ZemSchSimpleTypeDef* either = type(u"either");
  EXPECT_EQ(either->getVariety(), ZemSchSimpleTypeDef::UNION);
  ASSERT_EQ(either->getItemType().size(), 2u);
  // Union members keep the order of memberTypes, so index 1 is xs:date.
  EXPECT_EQ(schemaText(either->getItemType()[1]->getBuiltinDatatypeName()), u"date");
}

TEST_F(SimpleTypeFixture, Facets) {
  EXPECT_EQ(type(u"bounded")->getLength(), ZemUtRange(2, 5));
  // The length facet sets both ends of the range.
  EXPECT_EQ(type(u"exact")->getLength(), ZemUtRange(3, 3));
  EXPECT_EQ(type(u"myInt")->getLength(), ZemUtRange(0, ZemUtRange::kUnbounded));
  // 5000000000 is more than 32 bits can hold, so the maximum is reported as unbounded.
  EXPECT_EQ(type(u"long")->getLength(), ZemUtRange(0, ZemUtRange::kUnbounded));
  EXPECT_EQ(type(u"money")->getTotalDigits(), 7u);
  EXPECT_EQ(type(u"money")->getFractionDigits(), 2u);
  // Without a totalDigits facet the answer is the largest signed 32-bit value, not zero.
  EXPECT_EQ(type(u"myInt")->getTotalDigits(), 2147483647u);
  EXPECT_EQ(schemaText(type(u"coded")->getPattern()), u"[A-Z]+");
  EXPECT_EQ(type(u"myInt")->getPattern(), nullptr);
  ASSERT_EQ(type(u"coded")->getEnumeration().size(), 2u);
  EXPECT_EQ(schemaText(type(u"coded")->getEnumeration()[1]), u"CD");
}

TEST_F(SimpleTypeFixture, PlainTextAndAnyTypes) {
  // The schema's own address as key leads to the same plain text type as the call without a key.
  ZemSchSimpleTypeDef* plain = ZemSchSimpleTypeDef::create(&schema, &schema);
  EXPECT_EQ(plain, ZemSchSimpleTypeDef::create(&schema));
  EXPECT_EQ(plain->getBuiltinDatatype(), set({2}));
  ZemSchSimpleTypeDef* any = ZemSchSimpleTypeDef::getAnyType();
  EXPECT_EQ(any->getVariety(), ZemSchSimpleTypeDef::ANY_SIMPLE);
  EXPECT_EQ(schemaText(any->getQName()), u"xs:anySimpleType");
  EXPECT_EQ(any->getBuiltinDatatype(), set({1}));
}

TEST(ZemSchSimpleTypeDef, BuiltinNames) {
  // Only a mask with exactly one known bit has a name. No bits, bit 0, two bits together and bit
  // 43 all give an empty text, never null.
  EXPECT_EQ(schemaText(ZemSchSimpleTypeDef::getBuiltinDatatypeName(0)), u"");
  EXPECT_EQ(schemaText(ZemSchSimpleTypeDef::getBuiltinDatatypeName(1)), u"");
  EXPECT_EQ(schemaText(ZemSchSimpleTypeDef::getBuiltinDatatypeName(set({2, 3}))), u"");
  EXPECT_EQ(schemaText(ZemSchSimpleTypeDef::getBuiltinDatatypeName(set({43}))), u"");
  EXPECT_EQ(schemaText(ZemSchSimpleTypeDef::getBuiltinDatatypeName(set({42}))), u"gMonth");
}

TEST(ZemSchSimpleTypeDef, DtdAttributeTypes) {
  GrammarSchema schema(GrammarSchema::Kind::Dtd,
                       "<!ELEMENT a EMPTY><!ATTLIST a i ID #IMPLIED n NMTOKENS #IMPLIED e (x|y) "
                       "'x' c CDATA #IMPLIED>");
  // The cast gives null if an attribute's type is not a simple one.
  auto attrType = [&](const XMLCh* name) {
    return dynamic_cast<const ZemSchSimpleTypeDef*>(
        ZemSchAttributeDecl::create(&schema, *schema.parserAttribute(u"a", name))->getType());
  };
  // A DTD ID has its own bit and the plain text bit 2, not the longer chain that a restriction of
  // xs:ID shows.
  EXPECT_EQ(attrType(u"i")->getBuiltinDatatype(), set({2, 8}));
  EXPECT_EQ(schemaText(attrType(u"i")->getBuiltinDatatypeName()), u"ID");
  const ZemSchSimpleTypeDef* tokens = attrType(u"n");
  EXPECT_EQ(tokens->getVariety(), ZemSchSimpleTypeDef::LIST);
  // The items of NMTOKENS are the plain text type that the schema shares, not a type of their own.
  EXPECT_EQ(tokens->getItemType().at(0), ZemSchSimpleTypeDef::create(&schema));
  EXPECT_EQ(attrType(u"e")->getEnumeration().size(), 2u);
  EXPECT_EQ(attrType(u"c")->getBuiltinDatatype(), set({2}));
  // CDATA has the text bit in its set but no code, so the two queries differ here.
  EXPECT_EQ(attrType(u"c")->getBuiltinDatatypeCode(), 0u);
}

TEST(ZemSchSimpleTypeDef, SpecialAttributeTypes) {
  const auto* type = dynamic_cast<const ZemSchSimpleTypeDef*>(
      ZemSchAttributeDecl::getSpecialAttribute(ZemSchAttributeDecl::XSI_TYPE)->getType());
  ASSERT_TRUE(type);
  EXPECT_TRUE(type->isXsiType());
  EXPECT_EQ(schemaText(type->getName()), u"QName");
  EXPECT_EQ(schemaText(ZemSchAttributeDecl::getSpecialAttribute(0)->getType()->getName()),
            u"boolean");
}

}  // namespace
