// Attribute fields whose attributes an XML Schema declares.
#include <gtest/gtest.h>

#include "fields/tests/schema_doc_base.h"
#include "namespaces/tests/ns_test_support.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

// The attribute n is a required int. The attribute u is optional, as it has no use clause, and is
// a union of int and date.
constexpr const char* kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='e'><xs:complexType>
    <xs:attribute name='n' type='xs:int' use='required'/>
    <xs:attribute name='u'>
      <xs:simpleType><xs:union memberTypes='xs:int xs:date'/></xs:simpleType>
    </xs:attribute>
  </xs:complexType></xs:element>
</xs:schema>)";

// A parsed document whose root element field has the schema's declaration.
class SchemaDoc : public SchemaDocBase {
 public:
  // The base class parses the text first; the schema is attached to the finished document
  // afterwards, and rc reports on the parsing step.
  SchemaDoc(VobRc& rc, const std::string& xml)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      0, nullptr) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kXsd);
    schema->adoptGlobals();
    // The name picks the global element declaration e, so documents given to this class need e as
    // their root.
    adoptSchema(schema, u"e");
  }
};

using Typed = NsDocOf<SchemaDoc>;

Typed typedDoc(const std::string& xml) {
  VobRc rc;
  Typed made{ZemDcRef<SchemaDoc>(new SchemaDoc(rc, xml))};
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return made;
}

// The root has no u, yet its field is found and knows its declaration. The required n has a
// minimum of 1; the optional u has the range 0 to 1.
TEST(XmlAttrSchema, ValuesFollowTheDeclaredType) {
  Typed doc = typedDoc("<e n='7'/>");
  ZemDcRef<ZemDcXmlAttr> n = nsAttr(doc.root(), "@n");
  ZemDcRef<ZemDcXmlAttr> u = nsAttr(doc.root(), "@u");
  ASSERT_TRUE(n && u);
  EXPECT_EQ(n->getArrayLenRange().getMin(), 1u);
  EXPECT_EQ(u->getArrayLenRange().getMin(), 0u);
  EXPECT_EQ(u->getArrayLenRange().getMax(), 1u);
  VobRc rc;
  // Building a typed reference from the field asks it for a ZemDcInt32, so the text 7 arrives as a
  // number.
  ZemDcRef<ZemDcInt32> read(rc, ZemDcObjectRef(n.get()));
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(read->getInt32(), 7);
  // The way back goes through the type handler too: the number 8 becomes the attribute text.
  n->setValue(rc, ZemDcObjectRef(zemDcCreate<ZemDcInt32>(VobFastHeapRef(), 8)), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(), "<e n=\"8\"/>");
}

TEST(XmlAttrSchema, AUnionAttributeAnswersWithItsMembers) {
  Typed doc = typedDoc("<e n='1' u='42'/>");
  // The document text does not declare xs, so the prefix used in the paths below has to be made
  // known to the root field first.
  doc.root().declareNs(nsU("xs"), nsU("http://www.w3.org/2001/XMLSchema"));
  VobRc rc;
  // The text 42 is a valid int, so the xs:int member of the union holds the value.
  ZemDcRef<ZemDcField> member = nsField(rc, doc.root(), "@u.xs:int");
  ASSERT_TRUE(member) << rc.getMsg();
  EXPECT_TRUE(member->hasActualValue());
  VobRc missing;
  // The attribute n is a plain int without members, so the same step below it ends in the
  // not-a-group error of getXmlField(). A fresh rc keeps this expected error apart.
  EXPECT_FALSE(nsField(missing, doc.root(), "@n.xs:int"));
  EXPECT_EQ(missing.getRc(), static_cast<int32_t>(ZEMRC_NOT_GROUP));
}

}  // namespace
