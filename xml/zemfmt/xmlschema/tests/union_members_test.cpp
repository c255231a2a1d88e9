// Union-typed elements and attributes: their children are the member
// types, each with a definition of its own.
#include <gtest/gtest.h>

#include <string>

#include "rawxml/tests/round_trip.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "xmlschema/tests/xsd_test_formats.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_type.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/mdr_definition.h"
#include "zemutil/return_codes.h"

namespace {

using zem_test::XsdFormatsTest;

// Looks up the members of a union type in two ways, through definitions alone and through a field
// of a parsed document. Both start from the unionval format and end by comparing type names, so
// they show that a member has its own definition and not the union's. The helpers walk one level
// at a time: root gives the format's definition, and child asks a definition for a named field.
class UnionMembersTest : public XsdFormatsTest {
 protected:
  static ZemRef<ZemDcDefinition> child(const ZemRef<ZemDcDefinition>& parent, const char16_t* name,
                                       VobRc& rc) {
    // The index and id are outputs of the look-up that these tests do not need; failures reach the
    // caller through rc.
    uint32_t index = 0;
    zemauto_ptr<ZemDcXmlId> id;
    return parent->getFieldDef(rc, VobUniString(name), index, id, 0);
  }
  static ZemRef<ZemDcDefinition> root() {
    return ZemDcMdrDefinition::get(zemGetFmtCache().getFormat(
        VobDataDefDomain::getInstance().parseId(u":xs:unionval"), nullptr));
  }
};

std::u16string typeName(const ZemRef<ZemDcDefinition>& def) {
  const ZemSchTypeDef* type = def->getSchTypeDef();
  // The fallback text turns a definition without a schema type into a readable mismatch instead of
  // a null access.
  return type ? std::u16string(const_cast<ZemSchTypeDef*>(type)->getName()) : u"<none>";
}

TEST_F(UnionMembersTest, AUnionElementsChildrenAreItsMemberTypes) {
  VobRc rc;
  const ZemRef<ZemDcDefinition> value = child(root(), u"v", rc);
  ASSERT_TRUE(value) << rc.getMsg();
  EXPECT_EQ(typeName(value), u"EitherT");
  struct Case {
    const char16_t* name;
    const char16_t* type;  // null: refused
  };
  // A member answers only to its qualified name, so the bare IntT is refused, and so is EitherT,
  // which is the union itself and not one of its members.
  const Case cases[] = {
      {u"p2:IntT", u"IntT"}, {u"p2:DateT", u"DateT"}, {u"p2:EitherT", nullptr}, {u"IntT", nullptr}};
  for (const Case& c : cases) {
    // A fresh return code for each case keeps an expected refusal from showing up in the next
    // look-up.
    VobRc lookup;
    const ZemRef<ZemDcDefinition> member = child(value, c.name, lookup);
    if (!c.type) {
      EXPECT_FALSE(member);
      EXPECT_EQ(lookup.getRc(), static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD));
      EXPECT_NE(std::string(lookup.getMsg()).find("Unknown field "), std::string::npos);
      continue;
    }
    ASSERT_TRUE(member) << lookup.getMsg();
    EXPECT_EQ(typeName(member), c.type);
    EXPECT_NE(dynamic_cast<const ZemDcMdrDefinition*>(member.get()), nullptr);
    // The member has its own definition but shares the cached format of the union element.
    EXPECT_EQ(member->getCachedFmt(), value->getCachedFmt());
  }
  // A prefix no grammar of the schema carries names anything.
  VobRc lookup;
  EXPECT_EQ(child(value, u"zz:IntT", lookup)->getType(), ZEMDC_ANY);
}

TEST_F(UnionMembersTest, AMemberFieldOfADocumentHasTheMembersDefinition) {
  ZemDcObjectRef doc = zem_test::parseByName(
      u"unionval", "<u:val xmlns:u=\"urn:un\" w=\"2024-01-02\"><v>12</v></u:val>");
  ASSERT_TRUE(doc);
  VobRc rc;
  ZemDcPath path;
  // The path uses the prefix p2 although the message binds u to the namespace, so steps follow the
  // model's prefixes and not the document's. It goes from val to v and then to the member IntT.
  path.parse(rc, VobUniString(u"p2:val.v.p2:IntT"));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcRef<ZemDcField> member =
      static_cast<ZemDcQueriable*>(doc->cast(ZEMDC_QUERIABLE))->getField(rc, path, 0);
  ASSERT_TRUE(member) << rc.getMsg();
  const ZemRef<ZemDcDefinition> def = member->getDef();
  ASSERT_TRUE(def);
  EXPECT_EQ(typeName(def), u"IntT");
  EXPECT_NE(dynamic_cast<const ZemDcMdrDefinition*>(def.get()), nullptr);
}

}  // namespace
