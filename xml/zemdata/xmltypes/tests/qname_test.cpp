/*
 * Checks how qualified names pass between a field's text, which holds a prefix, and name values,
 * which also hold a URI. Reading looks the prefix up from the element where the field is placed;
 * writing picks a prefix in scope for the URI or has a new one declared. A field must therefore be
 * placed in a document before a handler uses it. The second fixture runs the same writes through
 * the handler of xsi:type, which also looks the name up as a type when the document has a schema.
 */
#include <gtest/gtest.h>

#include "namespaces/tests/ns_test_support.h"
#include "type_fixture.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_handlers.h"
#include "zemdom/schema_decl.h"

namespace {

// Without a uri the name carries only its prefix, and the handler must resolve it when the value
// is written.
ZemDcObjectRef qname(const char* prefix, const char* local, const char* uri = nullptr) {
  VobRc rc;
  const ZemDcXmlName name(nsU(prefix), nsU(local), uri ? ZemDcUri(nsU(uri)) : ZemDcUri());
  return zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, name);
}

// The value must stay alive for as long as the returned reference is used.
const ZemDcXmlName& nameOf(const ZemDcObjectRef& value) {
  return static_cast<ZemDcXmlQName*>(value->cast(ZEMDC_XMLQNAME))->getXmlName();
}

class QNameTest : public ::testing::Test {
 protected:
  // The fields resolve prefixes by the declarations made through them.
  QNameTest() : doc(nsParsedDoc("<r xmlns:p='urn:p'><c/></r>")), child(nsElem(doc.root(), "c")) {
    doc.root().declareNs(nsU("p"), nsU("urn:p"));
    // The field sits at the child while p is declared on the root, so resolving p also relies on
    // declarations being inherited.
    field.placeAt(child.get(), doc.doc.get());
  }
  // Each call makes a new handler, so nothing cached by an earlier call can affect the next one.
  ZemDcXmlTypeHandlerRef handler() {
    return types.info(u"qname").createTypeHandler(VobFastHeapRef());
  }

  TypesSchema types;
  NsFieldDoc doc;
  ZemDcRef<ZemDcXmlElem> child;
  TextField field;
};

TEST_F(QNameTest, ReadingResolvesThePrefixAtTheElement) {
  field = TextField(u"p:local");
  // The assignment replaced the field that the constructor had placed, so the new one needs its
  // place set again before a prefix can be resolved.
  field.placeAt(child.get(), doc.doc.get());
  VobRc rc;
  ZemDcObjectRef read = handler()->getValue(rc, &field, ZEMDC_NONE, 0);
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(read->getClassId(), ZEMDC_XMLQNAME);
  EXPECT_EQ(nameOf(read).getUri().get(), nsU("urn:p"));
  EXPECT_EQ(nameOf(read).getLocalPart(), nsU("local"));

  TextField unbound(u"q:local");
  // No element in scope declares q, so the read gives null and a parse error instead of a name
  // with an unknown URI.
  unbound.placeAt(child.get(), doc.doc.get());
  EXPECT_FALSE(handler()->getValue(rc, &unbound, ZEMDC_NONE, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_PARSE_ERROR));
  EXPECT_STREQ(rc.getMsg(), "Can't resolve prefix for qname.");
}

TEST_F(QNameTest, WritingUsesTheDeclarationInScope) {
  VobRc rc;
  handler()->setValue(rc, &field, qname("p", "x", "urn:p"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"p:x");
  // With no URI given, p is resolved at the element, and since that succeeds the name is written
  // as it stands.
  handler()->setValue(rc, &field, qname("p", "y"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"p:y");
}

TEST_F(QNameTest, WritingANewUriMakesTheElementDeclareIt) {
  VobRc rc;
  // Neither a prefix nor a declaration exists for this URI, so the handler has to choose a prefix.
  // The test takes whatever stands before the colon and looks for the matching declaration in the
  // document, without depending on the name chosen.
  handler()->setValue(rc, &field, qname("", "x", "urn:new"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  const std::u16string text = field.text();
  const size_t colon = text.find(u':');
  ASSERT_NE(colon, std::u16string::npos) << VobUniString(text).toString();
  EXPECT_EQ(text.substr(colon + 1), u"x");
  const std::string prefix = VobUniString(text.substr(0, colon)).toString();
  EXPECT_NE(doc.xml().find("xmlns:" + prefix + "=\"urn:new\""), std::string::npos) << doc.xml();
}

TEST_F(QNameTest, AnUnresolvablePrefixIsRefused) {
  field = TextField(u"old");
  field.placeAt(child.get(), doc.doc.get());
  VobRc rc;
  // Held in a variable because the check of the cached value below needs the same handler that
  // refused the write.
  ZemDcXmlTypeHandlerRef names = handler();
  names->setValue(rc, &field, qname("zz", "y"), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_QNAME));
  EXPECT_STREQ(rc.getMsg(), "Can't resolve prefix 'zz' to URI.");
  EXPECT_EQ(field.text(), u"old");
  // A refused name must not stay cached, or the handler would hold a value that differs from the
  // field's text "old".
  EXPECT_FALSE(static_cast<ZemDcXmlAtomicTypeHandler&>(*names).getCachedValue());
}

TEST_F(QNameTest, ParsingOutsideAFieldUsesTheSchemaPrefixes) {
  VobRc rc;
  // There is no element to ask here, so t is resolved by the prefixes known to the schema.
  ZemDcObjectRef parsed = types.info(u"qname").parseValue(rc, nsU("t:abc"), 0);
  ASSERT_TRUE(parsed) << rc.getMsg();
  EXPECT_EQ(nameOf(parsed).getUri().get(), nsU("urn:types"));
  // Outside a field an unknown prefix is no error: the name is returned with its URI marked
  // unknown.
  parsed = types.info(u"qname").parseValue(rc, nsU("other:abc"), 0);
  ASSERT_TRUE(parsed) << rc.getMsg();
  EXPECT_TRUE(nameOf(parsed).getUri().isUnknown());

  ZemSchAttributeDecl* xsiType =
      ZemSchAttributeDecl::getSpecialAttribute(ZemSchAttributeDecl::XSI_TYPE);
  ZemDcXmlTypeInfo& noSchema = ZemDcXmlTypeInfo::getTypeInfo(TypesSchema::typeOf(*xsiType));
  // The type of xsi:type has no schema prefixes to consult, so parsing raises an exception instead
  // of filling rc.
  EXPECT_EQ(raised([&] { noSchema.parseValue(rc, nsU("a:b"), 0); }).getReturnCode(),
            ZEMRC_INTERNAL_ERROR);
}

TEST_F(QNameTest, SampleIsAStringTypeName) {
  int32_t counter = 0;
  // The suggested name "n" plays no part in the sample.
  EXPECT_EQ(types.info(u"qname").getSampleValue(nsU("n"), counter), nsU("xs:string"));
}

// A standalone document that takes a schema.
class SchemaDoc : public ZemDcXmlDocStandalone {
 public:
  using ZemDcXmlDoc::setSchema;
  using ZemDcXmlDocStandalone::ZemDcXmlDocStandalone;
};

// The root declares t, so names in urn:types can be written without adding a declaration.
constexpr const char* kXsiDoc =
    "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:t='urn:types'/>";

// The handler of the schema model's xsi:type attribute over a text placed
// at the root of a document.
class XsiTypeTest : public ::testing::Test {
 protected:
  // Each test must call this first, since it creates the document, the placed field and the
  // handler. A failed ASSERT in here ends only this method, not the test.
  void open(bool withSchema) {
    const std::string text = kXsiDoc;
    VobRc rc;
    VobFastHeapRef heap = VobFastHeap::create(0);
    doc = ZemDcRef<SchemaDoc>(new (heap) SchemaDoc(
        rc, heap, text.data(), static_cast<uint32_t>(text.size()), nullptr, 0, nullptr));
    ASSERT_TRUE(rc.isOk()) << rc.getMsg();
    if (withSchema) {
      // The globals are adopted before the schema goes to the document, and t is registered as the
      // prefix of urn:types.
      auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, readTypesData("types.xsd"),
                                       {{u"urn:types", u"t"}});
      schema->adoptGlobals();
      zemauto_ptr<ZemXmlSchema> owned(schema);
      doc->setSchema(owned);
    }
    field = TextField(u"old");
    field.placeAt(doc->getRoot(), doc.get());
    ZemSchAttributeDecl* xsiType =
        ZemSchAttributeDecl::getSpecialAttribute(ZemSchAttributeDecl::XSI_TYPE);
    // The cast to a reference throws if the type of xsi:type is not a QName type, so a wrong type
    // information object cannot go unnoticed.
    auto& info = dynamic_cast<ZemDcXmlQNameTypeInfo&>(
        ZemDcXmlTypeInfo::getTypeInfo(TypesSchema::typeOf(*xsiType)));
    EXPECT_TRUE(info.isXsiType());
    handler = info.createTypeHandler(VobFastHeapRef());
  }

  ZemDcRef<SchemaDoc> doc;
  TextField field;
  ZemDcXmlTypeHandlerRef handler;
};

// With no schema there is nothing to look the type up in, so even a name that no schema defines is
// accepted.
TEST_F(XsiTypeTest, WithoutSchemaAnyTypeNameIsWritten) {
  open(false);
  VobRc rc;
  handler->setValue(rc, &field, qname("t", "anything", "urn:types"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"t:anything");
  EXPECT_FALSE(doc->hasSchema());
}

TEST_F(XsiTypeTest, AnXmlSchemaMustKnowTheType) {
  open(true);
  VobRc rc;
  handler->setValue(rc, &field, qname("t", "code", "urn:types"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"t:code");

  handler->setValue(rc, &field, qname("t", "nothing", "urn:types"), 0);
  EXPECT_EQ(rc.getRc(), 20023);
  EXPECT_STREQ(rc.getMsg(),
               "Can't set xsi:type, XML Schema type is unknown: local name 'nothing',URI "
               "urn:types.");
  // The refused write leaves the text of the previous successful one in place.
  EXPECT_EQ(field.text(), u"t:code");
  // The same name is an ordinary QName for a field of type xs:QName.
  TypesSchema types;
  ZemDcXmlTypeHandlerRef plain = types.info(u"qname").createTypeHandler(VobFastHeapRef());
  plain->setValue(rc, &field, qname("t", "nothing", "urn:types"), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
}

}  // namespace
