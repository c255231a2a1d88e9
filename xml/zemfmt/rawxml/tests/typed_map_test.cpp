// The typed mapping of a schema type and a record group: element items
// before attribute items, each in record order; under a DTD a name that is
// both an element and an attribute maps to the element; both directions
// share the items.
#include "rawxml/typed_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/tests/grammar_schema.h"
#include "vobmf/def_domains.h"
#include "xmldoc/tests/xml_test_formats.h"
#include "zemfmt/fmt_cache.h"

namespace {

// The sequence and the attributes interleave by name (a, b, c, d), so a mapping left in plain name
// order would fail the test that wants both elements ahead of both attributes.
constexpr const char* kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='T'><xs:complexType>
    <xs:sequence><xs:element name='b' type='xs:string'/><xs:element name='d' type='xs:string'/>
    </xs:sequence>
    <xs:attribute name='a' type='xs:string'/><xs:attribute name='c' type='xs:string'/>
  </xs:complexType></xs:element>
</xs:schema>)";

class TypedMapTest : public zem_test::XmlFormatsTest {
 protected:
  // The ":xs:" prefix goes in front of the name before the domain parses it into the id that the
  // format cache looks up. The result is a counted pointer. A test that takes a reference from
  // getDef() has to keep that pointer, or a temporary of it within the same full expression, while
  // the reference is in use.
  static ZemCachedFmtPtr format(const char16_t* name) {
    return zemGetFmtCache().getFormat(
        VobDataDefDomain::getInstance().parseId(std::u16string(u":xs:") + name), nullptr);
  }
  // The element must be declared in the schema, because the parser's result is dereferenced at
  // once.
  static ZemSchTypeDef* typeOf(GrammarSchema& schema, const XMLCh* element) {
    return ZemSchElementDecl::create(&schema, *schema.parserElement(element))->getZemType();
  }
  // Attributes are marked with "@", so an attribute a reads "@a" and cannot pass for an element a.
  static std::vector<std::string> order(const ZemDcTypedMap& map) {
    std::vector<std::string> names;
    for (const auto& item : map.items())
      names.push_back((item.id->getType() == ZemDcXmlId::ID_ATTR ? "@" : "") +
                      item.id->getName().getName().toString());
    return names;
  }
};

TEST_F(TypedMapTest, ElementsComeBeforeAttributes) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd);
  ASSERT_TRUE(schema.grammar());
  schema.adoptGlobals();
  const ZemCachedFmtPtr group = format(u"ADBC");
  const auto& groupDef = static_cast<const VobGroupDef&>(group->getDef());
  VobRc rc;
  ZemDcTypedMap* map = ZemDcTypedMap::get(rc, typeOf(schema, u"T"), format(u"order"), groupDef,
                                          ZemDcTypedMap::RAW_TO_XML, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(order(*map), (std::vector<std::string>{"b", "d", "@a", "@c"}));
  // Only the direction asked for is recorded: the status is 2, and the loop below finds no toRaw
  // assignment.
  EXPECT_EQ(map->status(), static_cast<uint32_t>(ZemDcTypedMap::RAW_TO_XML));
  for (const auto& item : map->items()) {
    EXPECT_TRUE(item.toXml);
    EXPECT_FALSE(item.toRaw);
  }
  // The other direction keeps the items and gains its assignments.
  ZemDcTypedMap* again = ZemDcTypedMap::get(rc, typeOf(schema, u"T"), format(u"order"), groupDef,
                                            ZemDcTypedMap::XML_TO_RAW, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  // The group definition is the same object, so its address finds the same cache entry and the
  // same map comes back.
  EXPECT_EQ(again, map);
  EXPECT_EQ(order(*again), (std::vector<std::string>{"b", "d", "@a", "@c"}));
  // XML_TO_RAW is 1 and RAW_TO_XML is 2, so both directions together give 3.
  EXPECT_EQ(again->status(), 3u);
  for (const auto& item : again->items()) EXPECT_TRUE(item.toRaw);
}

TEST_F(TypedMapTest, UnderADtdAnElementBeatsAnAttribute) {
  GrammarSchema dtd(GrammarSchema::Kind::Dtd,
                    "<!ELEMENT T (a,z)><!ELEMENT a (#PCDATA)><!ELEMENT z (#PCDATA)>"
                    "<!ATTLIST T a CDATA #IMPLIED c CDATA #IMPLIED>");
  ASSERT_TRUE(dtd.grammar());
  const ZemCachedFmtPtr group = format(u"ADBC");
  VobRc rc;
  ZemDcTypedMap* map = ZemDcTypedMap::get(rc, typeOf(dtd, u"T"), format(u"order"),
                                          static_cast<const VobGroupDef&>(group->getDef()),
                                          ZemDcTypedMap::XML_TO_RAW, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_NE(map, nullptr);
  // The name a fits both an element and an attribute, and the element lookup is tried first, so
  // "@a" is absent. No element is called c, so it falls through to the attribute. The record's b
  // and d are not declared in this DTD and are left out.
  EXPECT_EQ(order(*map), (std::vector<std::string>{"a", "z", "@c"}));
}

TEST_F(TypedMapTest, ASimpleTypeIsRefused) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd,
                       "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                       "<xs:element name='s' type='xs:string'/></xs:schema>");
  ASSERT_TRUE(schema.grammar());
  schema.adoptGlobals();
  VobRc rc;
  // The type is refused before a lock is taken or a cache made. The wording of the message depends
  // on the direction, here XML to raw.
  EXPECT_EQ(ZemDcTypedMap::get(rc, typeOf(schema, u"s"), format(u"order"),
                               static_cast<const VobGroupDef&>(format(u"ADBC")->getDef()),
                               ZemDcTypedMap::XML_TO_RAW, 0),
            nullptr);
  EXPECT_STREQ(rc.getMsg(), "Conversion impossible for simple XML element to raw group.");
}

}  // namespace

namespace {

TEST_F(TypedMapTest, AMapCountsTheGroupDefinitionItIsKeyedBy) {
  GrammarSchema schema(GrammarSchema::Kind::Xsd, kXsd);
  ASSERT_TRUE(schema.grammar());
  schema.adoptGlobals();
  // The clone is a separate definition with its own address and count, so the change measured
  // below comes from the map and not from other users of the cached format.
  const VobCountRef<VobObject> copy = format(u"ADBC")->getDef().clone();
  const int before = copy->impl().refCount();
  VobRc rc;
  ASSERT_NE(ZemDcTypedMap::get(rc, typeOf(schema, u"T"), format(u"order"),
                               vobRefCast<VobGroupDef>(*copy), ZemDcTypedMap::RAW_TO_XML, 0),
            nullptr)
      << rc.getMsg();
  // The cache entry holds one count of its own; asking again adds none.
  EXPECT_EQ(copy->impl().refCount(), before + 1);
  // The entry exists by now, so this call adds the second direction's assignments and does not
  // count the definition again.
  ZemDcTypedMap::get(rc, typeOf(schema, u"T"), format(u"order"), vobRefCast<VobGroupDef>(*copy),
                     ZemDcTypedMap::XML_TO_RAW, 0);
  EXPECT_EQ(copy->impl().refCount(), before + 1);
}

}  // namespace
