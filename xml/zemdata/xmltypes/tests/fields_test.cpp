// The handlers behind real element and attribute fields of a document
// without schema.
#include <gtest/gtest.h>

#include "namespaces/tests/ns_test_support.h"
#include "type_fixture.h"
#include "zemdata/number_values.h"
#include "zemdata/xml_type_infos.h"
#include "zemutil/return_codes.h"

namespace {

// Sets the number into the field (a public set), expects the document text, reads it back.
void expectNumberRoundTrip(ZemDcField& field, const NsFieldDoc& doc, const char16_t* number,
                           const std::string& xml) {
  VobRc rc;
  field.set(rc, parsedValue(ZEMDC_INT32, number), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(), xml);
  ZemDcRef<ZemDcInt32> read(rc, ZemDcObjectRef(&field));
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(VobUniString(std::to_string(read->getInt32()).c_str()), VobUniString(number));
}

TEST(HandlerFields, AttributeTextIsCheckedAndCached) {
  NsFieldDoc doc = nsParsedDoc("<r a='old'/>");
  ZemDcRef<ZemDcXmlAttr> a = nsAttr(doc.root(), "@a");
  ASSERT_TRUE(a);
  VobRc rc;
  a->setValue(rc, parsedValue(ZEMDC_STRING, u"bad\u0001"), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  EXPECT_EQ(doc.xml(), "<r a=\"old\"/>");

  expectNumberRoundTrip(*a, doc, u"5", "<r a=\"5\"/>");
  EXPECT_EQ(a->getComplexType().getType(), ZEMDC_XMLATTR);
}

TEST(HandlerFields, ElementValuesGoThroughTheElementsHandler) {
  NsFieldDoc doc = nsParsedDoc("<r><c>old</c></r>");
  ZemDcRef<ZemDcXmlElem> c = nsElem(doc.root(), "c");
  ASSERT_TRUE(c);
  expectNumberRoundTrip(*c, doc, u"12", "<r><c>12</c></r>");

  // Without schema a child may repeat: the unknown-element kind.
  const ZemDcComplexType& unknown = c->getComplexType();
  EXPECT_EQ(unknown.getType(), ZEMDC_XMLELEMUNKNOWN);
  EXPECT_EQ(&unknown, &c->getTypeHandler().getComplexType(
                          c.get(), ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM, nullptr));
  EXPECT_TRUE(unknown.getSupportedTypes().isMember(ZEMDC_XMLELEMARRAY));
  EXPECT_TRUE(unknown.getCanSetTypes().isMember(ZEMDC_ARRAY));
}

}  // namespace
