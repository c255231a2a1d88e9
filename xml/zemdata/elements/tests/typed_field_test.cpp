/*
 * Checks how a field settles on its type: from its declaration, or from an xsi:type attribute on
 * the element when the document has a schema. The type is cached once read and looked up again
 * after the field becomes dirty, so the order of reads and changes matters in these tests. Others
 * cover what follows from the declaration, such as length ranges, default attributes, default
 * values and child order on writing. Documents without a schema serve as the contrast.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "elements/tests/schema_docs.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_type.h"
#include "zemdom/schema_util.h"

namespace {

constexpr const char* kXsiDecl = "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'";

// Asking for the type also reads and caches xsi:type if that is still pending, so a call here
// affects what later calls see.
std::string typeName(const ZemDcXmlTypedField& field) {
  return VobUniString(field.getSchTypeDef()->getName()).toString();
}

// A root element t:r of the schema document with the attributes.
ZemDcRef<SchemaDoc> rootWith(const std::string& attrs) {
  // The root is declared as t:item. Its text has four characters, one more than t:short allows, so
  // a successful switch to that type shows that the check does not validate the content.
  return schemaDoc(std::string("<t:r xmlns:t='urn:t' ") + kXsiDecl + " " + attrs + ">abcd</t:r>");
}

TEST(ZemDcXmlTypedField, TextIsTheTextAndCdataChildren) {
  zemDomInit();
  XERCES_CPP_NAMESPACE::DOMDocument* dom = zemCreateDoc(u"r");
  XERCES_CPP_NAMESPACE::DOMElement* r = dom->getDocumentElement();
  zemAddText(r, u"a");
  zemAddComment(r, u"skipped");
  zemAddCDATA(r, u"b");
  zemAddText(zemAddElem(r, u"c"), u"c");
  // The comment and the text inside the child c are left out, so a and b make "ab".
  EXPECT_EQ(ZemDcXmlTypedField::getText(r).toString(), "ab");
  // A text node gives an empty result although it holds "a" itself, and so does a null node.
  EXPECT_EQ(ZemDcXmlTypedField::getText(r->getFirstChild()).toString(), "");
  EXPECT_EQ(ZemDcXmlTypedField::getText(nullptr).toString(), "");
  // This document was created directly through the DOM, so no field or reference releases it.
  dom->release();
}

// A detached element field with any declaration it is given.
class Detached : public ZemDcXmlElemScalar {
 public:
  // With no parent to get the document from, the document is passed in explicitly.
  Detached(ZemDcXmlDoc* doc, const ZemSchDecl* decl)
      : ZemDcXmlElemScalar(
            new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString("d"), false)), nullptr,
            doc, nullptr, decl, VobFastHeapRef()) {}
};

TEST(ZemDcXmlTypedField, NeedsADeclarationOrItsUse) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>");
  // The constructor throws when both the declaration and its use are null, and the error is caught
  // here for inspection.
  const VobErrorFull error = raised([&] { Detached unused(doc.get(), nullptr); });
  EXPECT_EQ(error.getReturnCode(), 21020u);
  EXPECT_NE(std::string(error.getErrorMessage()).find("'m_declUse'"), std::string::npos)
      << error.getErrorMessage();
  ZemDcRef<ZemDcXmlElem> detached(new Detached(doc.get(), ZemSchElementDecl::getAnyElement()));
  EXPECT_FALSE(detached->getXmlParent());
  EXPECT_EQ(detached->getXmlDoc(), static_cast<ZemDcXmlDoc*>(doc.get()));
}

TEST(ZemDcXmlTypedField, DeclaredTypeAndItsRanges) {
  // The root name passed in selects the global declaration, so it has to agree with the element in
  // the text.
  ZemDcRef<SchemaDoc> doc = schemaDoc("<t:s xmlns:t='urn:t'>ab</t:s>", u"s");
  ZemDcXmlElem* s = doc->getRoot();
  EXPECT_EQ(typeName(*s), "short");
  // The upper bound comes from the maxLength of 3 in the type t:short; no minimum is declared, so
  // the range starts at 0.
  EXPECT_EQ(s->getValueLenRange(), ZemUtRange(0, 3));
  // A global element has its declaration directly and is not used through a content model, hence
  // no use.
  EXPECT_EQ(s->getSchDeclUse(), nullptr);
  ASSERT_TRUE(s->getSchDecl());
}

TEST(ZemDcXmlTypedField, XsiTypeSwitchesTheType) {
  ZemDcRef<SchemaDoc> doc = rootWith("xsi:type='t:short'");
  ZemDcXmlElem* r = doc->getRoot();
  VobRc rc;
  // Replaces the declared t:item by t:short, which also brings that type's length range.
  r->checkXsiType(rc);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(typeName(*r), "short");
  EXPECT_EQ(r->getValueLenRange(), ZemUtRange(0, 3));
}

TEST(ZemDcXmlTypedField, WrongXsiTypesAreReportedAndTriedAgain) {
  // The rows fail at successive stages: u is bound to no URI, t is bound but has no type called
  // nope, and 1x is no QName because a name cannot start with a digit.
  const struct {
    const char* attrs;
    int code;
    const char* message;
  } cases[] = {
      {"xsi:type='u:short'", 20218,
       "xsi:type contains wrong QName: cannot resolve u prefix to URI."},
      {"xsi:type='t:nope'", 20023,
       "Unknown type specified by the xsi:type: local name 'nope', URI urn:t."},
      {"xsi:type='1x'", 20218, "xsi:type contains wrong QName: Invalid XML QName: "},
  };
  for (const auto& c : cases) {
    ZemDcRef<SchemaDoc> doc = rootWith(c.attrs);
    ZemDcXmlElem* r = doc->getRoot();
    // Quiet readers keep the declared type.
    EXPECT_EQ(typeName(*r), "item") << c.attrs;
    // The second attempt must report the same error. A failed lookup is not cached as done, so
    // later callers still learn of it.
    for (int attempt = 0; attempt < 2; ++attempt) {
      VobRc rc;
      r->checkXsiType(rc);
      EXPECT_EQ(rc.getRc(), c.code) << c.attrs;
      EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : "").rfind(c.message, 0), 0u) << rc.getMsg();
    }
  }
}

TEST(ZemDcXmlTypedField, XsiTypeIsReadOnlyInXmlSchemaDocuments) {
  // The prefix u is undeclared, which would be an error in a schema document. Success here shows
  // that the attribute is not evaluated.
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc(std::string("<r ") + kXsiDecl + " xsi:type='u:nothing'/>");
  VobRc rc;
  doc->getRoot()->checkXsiType(rc);
  EXPECT_EQ(rc.getRc(), 0);
}

TEST(ZemDcXmlTypedField, ANewXsiTypeIsReadAfterTheAttributeChanges) {
  ZemDcRef<SchemaDoc> doc = rootWith("xsi:type='t:short'");
  ZemDcXmlElem* r = doc->getRoot();
  EXPECT_EQ(typeName(*r), "short");
  // Changes the attribute directly in the DOM, so the field gets no notice and keeps its cached
  // type until it is marked dirty.
  r->getElement()->setAttributeNS(u"http://www.w3.org/2001/XMLSchema-instance", u"xsi:type",
                                  u"t:item");
  EXPECT_EQ(typeName(*r), "short");  // cached until the field is dirty
  r->setDirty();
  EXPECT_EQ(typeName(*r), "item");
}

TEST(ZemDcXmlTypedField, XsiTypeSetThroughItsAttributeFieldIsReadAgain) {
  ZemDcRef<SchemaDoc> doc = rootWith("xsi:type='t:short'");
  ZemDcXmlElem* r = doc->getRoot();
  EXPECT_EQ(typeName(*r), "short");
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(
      ZemDcXmlId::ID_ATTR,
      ZemDcXmlName(VobUniString("xsi"), VobUniString("type"),
                   ZemDcUri(VobUniString("http://www.w3.org/2001/XMLSchema-instance")))));
  VobRc rc;
  ZemDcRef<ZemDcField> attr = r->getXmlField(rc, id, 0);
  ASSERT_TRUE(attr) << (rc.getMsg() ? rc.getMsg() : "");
  VobRc made;
  // The value is a qualified name with its URI. The root already binds t to urn:t, so the written
  // name can be resolved again.
  ZemDcRef<ZemDcXmlQName> item = zemDcCreate<ZemDcXmlQName>(
      VobFastHeapRef(), made,
      ZemDcXmlName(VobUniString("t"), VobUniString("item"), ZemDcUri(VobUniString("urn:t"))));
  attr->set(rc, ZemDcObjectRef(item), 0);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  // No explicit dirty mark is needed this time: setting the value through the attribute field
  // makes the element read its type again.
  EXPECT_EQ(typeName(*r), "item");
}

TEST(ZemDcXmlTypedField, NamePartsNeedNamespaceHandling) {
  ZemDcRef<SchemaDoc> doc = rootWith("");
  VobRc rc;
  EXPECT_EQ(doc->getRoot()->getLocalPart(rc).toString(), "r");
  EXPECT_EQ(doc->getRoot()->getUri(rc).toString(), "urn:t");
  EXPECT_EQ(rc.getRc(), 0);
  // Parsed without namespace handling, so p:r is not split into parts and both getters return
  // empty text with an error.
  ZemDcRef<ZemDcXmlDocStandalone> plain = parseDoc("<p:r xmlns:p='urn:p'/>", 0x200);
  EXPECT_EQ(plain->getRoot()->getLocalPart(rc).toString(), "");
  EXPECT_EQ(rc.getRc(), 20215);
  EXPECT_STREQ(rc.getMsg(), "XML namespaces handling is not enabled.");
  // A fresh return code proves that getUri reports the error itself and does not just leave the
  // one from getLocalPart.
  VobRc uri;
  EXPECT_EQ(plain->getRoot()->getUri(uri).toString(), "");
  EXPECT_EQ(uri.getRc(), 20215);
}

TEST(ZemDcXmlTypedField, NewElementGetsTheDefaultAttributes) {
  VobRc rc;
  // The local part r selects the declaration of type t:item, whose attribute unit defaults to kg.
  // It is written although no value was ever set.
  ZemDcRef<SchemaDoc> doc(new SchemaDoc(
      rc, ZemDcXmlName(VobUniString("t"), VobUniString("r"), ZemDcUri(VobUniString("urn:t"))), 0));
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*doc), "<t:r unit=\"kg\" xmlns:t=\"urn:t\"/>");
}

TEST(ZemDcXmlTypedField, DeclaredDefaultValue) {
  ZemDcRef<SchemaDoc> doc = schemaDoc("<t:d xmlns:t='urn:t'/>", u"d");
  VobRc rc;
  // The element is empty in the document, so dflt can come only from the declaration.
  ZemDcRef<ZemDcString> value(rc, doc->getRoot()->getDefaultValue(rc));
  EXPECT_EQ(rc.getRc(), 0);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->getString().toString(), "dflt");
  ZemDcRef<SchemaDoc> none = schemaDoc("<t:s xmlns:t='urn:t'/>", u"s");
  // The declaration of s has no default, which gives an empty reference.
  EXPECT_FALSE(none->getRoot()->getDefaultValue(rc));
}

TEST(ZemDcXmlDoc, WriteReordersIntoSchemaOrderUnlessAsked) {
  const std::string text = "<t:q xmlns:t='urn:t'><t:b>2</t:b><t:a>1</t:a></t:q>";
  // With this bit the children keep their document order. Each call parses a document of its own,
  // so reordering in one cannot influence the other.
  EXPECT_EQ(written(*schemaDoc(text, u"q"), kPlainWrite | 0x2),
            "<t:q xmlns:t=\"urn:t\"><t:b>2</t:b><t:a>1</t:a></t:q>");
  // The schema's sequence puts a before b, so the two children change places on writing.
  EXPECT_EQ(written(*schemaDoc(text, u"q")),
            "<t:q xmlns:t=\"urn:t\"><t:a>1</t:a><t:b>2</t:b></t:q>");
}

TEST(ZemDcXmlTypedField, ComplexTypeNameOfTheDefinition) {
  ZemDcRef<SchemaDoc> doc = rootWith("");
  EXPECT_FALSE(doc->getRoot()->getComplexTypeName().empty());
  ZemDcRef<ZemDcXmlDocStandalone> plain = parseDoc("<r/>");
  // Even a root without a schema yields a name, so callers cannot take a non-empty result as a
  // sign that a schema is present.
  EXPECT_FALSE(plain->getRoot()->getComplexTypeName().empty());
}

}  // namespace
