/*
 * Covers what an element field does with its element: reading and replacing text, removing, nil
 * marks, clearing, writing, cloning and taking values from other fields. Each test builds a small
 * document, reaches a field by its path and then checks both the return code and the written XML.
 * A field remembers the element it found, or that it found none, until it is marked dirty. Several
 * tests depend on that, and on references that keep a field or document alive.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "elements/tests/xml_test_docs.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_elem_scalar.h"

namespace {

// Spliced into a start tag wherever a test uses xsi attributes, whose prefix must be bound.
constexpr const char* kXsi = "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'";

std::string textOf(const VobUniString& text) { return text.toString(); }

TEST(ZemDcXmlElem, TextOfTheElementAndOfItsDirectChildren) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>x<b>y</b><!--c--><![CDATA[z]]></a></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  ASSERT_TRUE(a);
  VobRc rc;
  // The field text includes descendants, giving x, y and z. The character data takes just the
  // direct text and CDATA children, giving x and z. The comment adds to neither.
  EXPECT_EQ(textOf(a->getFieldText(rc)), "xyz");
  EXPECT_EQ(textOf(a->getCharData(rc)), "xz");
  EXPECT_EQ(rc.getRc(), 0);
}

TEST(ZemDcXmlElem, SetTextKeepsChildElementsAndAttributes) {
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc("<r><a k='1'>x<b>y</b><!--c--><![CDATA[z]]></a></r>");
  VobRc rc;
  // The new text takes the place of x and the CDATA section goes as well, otherwise the result
  // would read as "nz". The element b and the comment keep their order.
  elemAt(doc, "r.a")->setFieldText(rc, VobUniString("n"));
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*doc), "<r><a k=\"1\">n<b>y</b><!--c--></a></r>");
  elemAt(doc, "r.a.b")->setCharData(rc, VobUniString(""));
  EXPECT_EQ(written(*doc), "<r><a k=\"1\">n<b/><!--c--></a></r>");
}

TEST(ZemDcXmlElem, EmptyRootGetsItsText) {
  VobRc rc;
  // No XML is parsed here; the document starts from the root's name alone.
  ZemDcRef<ZemDcXmlDocStandalone> doc = emptyDoc(rc, ZemDcXmlName(VobUniString("r"), false));
  doc->getRoot()->setFieldText(rc, VobUniString("v"));
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*doc), "<r>v</r>");
}

TEST(ZemDcXmlElem, RemovedElementHasNoText) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a><b/></r>");
  // The reference is kept because the field is used through a plain pointer after its element has
  // gone.
  ZemDcRef<ZemDcField> held = fieldAt(doc, "r.a");
  auto* a = static_cast<ZemDcXmlElem*>(held->cast(ZEMDC_XMLELEM));
  a->setNothing();
  EXPECT_EQ(written(*doc), "<r><b/></r>");
  EXPECT_FALSE(a->hasActualValue());
  VobRc rc;
  EXPECT_EQ(textOf(a->getFieldText(rc)), "");
  EXPECT_EQ(rc.getRc(), 20204);
  EXPECT_STREQ(rc.getMsg(), "Empty field.");
  // A fresh return code, so that the message left by the call above cannot be taken for this
  // one's. Here the code is set without a message.
  VobRc quiet;
  EXPECT_EQ(textOf(a->getCharData(quiet)), "");
  EXPECT_EQ(quiet.getRc(), 20204);
  EXPECT_STREQ(quiet.getMsg() ? quiet.getMsg() : "", "");
  a->setNothing();  // nothing left to remove
  EXPECT_EQ(written(*doc), "<r><b/></r>");
}

TEST(ZemDcXmlElem, RemovedFieldLooksForItsElementAgain) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  a->setNothing();
  EXPECT_EQ(a->getElement(), nullptr);
  XERCES_CPP_NAMESPACE::DOMElement* r = doc->getRoot()->getElement();
  // Adds an element of the same name directly through the DOM, so the field is not told about it.
  XERCES_CPP_NAMESPACE::DOMElement* again = doc->getDocument()->createElementNS(nullptr, u"a");
  again->appendChild(doc->getDocument()->createTextNode(u"2"));
  r->appendChild(again);
  // A clean field keeps what it found; the dirty mark makes it look again.
  EXPECT_EQ(a->getElement(), nullptr);
  a->setDirty();
  VobRc rc;
  EXPECT_EQ(textOf(a->getFieldText(rc)), "2");
  // The field finds the very node added above, not a new one of its own.
  EXPECT_EQ(a->getElement(), again);
}

TEST(ZemDcXmlElem, NilIsExactlyTrue) {
  // The comparison is literal: '1', which XML Schema also accepts as true, does not count, and the
  // leading space in ' true' is not trimmed.
  const struct {
    const char* attr;
    bool nil;
  } cases[] = {{"", false},
               {" xsi:nil='1'", false},
               {" xsi:nil='false'", false},
               {" xsi:nil=' true'", false},
               {" xsi:nil='true'", true}};
  for (const auto& c : cases) {
    ZemDcRef<ZemDcXmlDocStandalone> doc =
        parseDoc(std::string("<r ").append(kXsi).append("><a").append(c.attr).append("/></r>"));
    EXPECT_EQ(elemAt(doc, "r.a")->isNil(), c.nil) << c.attr;
  }
}

TEST(ZemDcXmlElem, SetNilEmptiesTheTextAndKeepsChildren) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc(std::string("<r ") + kXsi + "><a>t<c/></a></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  VobRc rc;
  a->setNil(rc);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_TRUE(a->isNil());
  EXPECT_EQ(textOf(a->getCharData(rc)), "");
  // The text t is gone and c remains. The xsi prefix is declared on r, outside the part written,
  // so no declaration appears here.
  EXPECT_EQ(written(*a), "<a xsi:nil=\"true\"><c/></a>");
  // Without an XML Schema, text leaves the nil mark alone.
  a->setFieldText(rc, VobUniString("x"));
  EXPECT_TRUE(a->isNil());
}

TEST(ZemDcXmlElem, SetNilCreatesAMissingElement) {
  VobRc rc;
  ZemDcRef<ZemDcXmlDocStandalone> doc = emptyDoc(rc, ZemDcXmlName(VobUniString("r"), false));
  // The call has to make the element first, since there is nothing yet that could carry the mark.
  doc->getRoot()->setNil(rc);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_TRUE(doc->getRoot()->isNil());
}

TEST(ZemDcXmlElem, ClearKeepsTheFilterAndTheSchemaLocations) {
  const std::string a = std::string("<a ") + kXsi +
                        " xmlns:q='urn:q' k='1' x='2' q:y='3' xsi:type='t' xsi:nil='true'";
  // Each attrs string ends with the closing bracket of the start tag. The xsi declaration survives
  // only while a kept attribute needs it: schemaLocation in the first row, xsi:type in the third.
  // In the second row neither is kept, so it goes too.
  const struct {
    std::string attrs;
    bool keepXsiType;
    const char* expected;
  } cases[] = {
      {a + " xsi:schemaLocation='s'>", false,
       "<a k=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:schemaLocation=\"s\"/>"},
      {a + ">", false, "<a k=\"1\"/>"},
      {a + ">", true,
       "<a k=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"t\"/>"},
  };
  for (const auto& c : cases) {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r>" + c.attrs + "text<c/></a></r>");
    // The filter attribute k must survive clearing, or the field would no longer match its own
    // element.
    ZemDcXmlElem* elem = elemAt(doc, "r.a[@k=1]");
    ASSERT_TRUE(elem);
    elem->clearElem(c.keepXsiType, false);
    EXPECT_EQ(written(*elem), c.expected) << c.attrs;
  }
}

TEST(ZemDcXmlElem, ClearWithoutNamespacesKeepsOnlyTheFilter) {
  ZemDcRef<ZemDcXmlDocStandalone> doc =
      parseDoc("<r><a k='1' x='2' xmlns:q='urn:q'>t<c/></a></r>", 0x200);
  ZemDcXmlElem* elem = elemAt(doc, "r.a[@k=1]");
  ASSERT_TRUE(elem);
  elem->clearElem(false, false);
  // Without namespace handling xmlns:q gets no special treatment and is removed like x.
  EXPECT_EQ(written(*elem), "<a k=\"1\"/>");
}

TEST(ZemDcXmlElem, WriteOfTheRootIsTheWholeDocument) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<?t d?><r><a>1</a></r>");
  // The root field's output includes the processing instruction in front of the root element; a
  // field further down writes just its own element.
  EXPECT_EQ(written(*fieldAt(doc, "r")), "<?t d?><r><a>1</a></r>");
  EXPECT_EQ(written(*fieldAt(doc, "r.a")), "<a>1</a>");
}

TEST(ZemDcXmlElem, CloneIsADetachedSingleElementThatHoldsItsDocument) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a><a>2</a></r>");
  ZemDcObjectRef copy = fieldAt(doc, "r.a[1]")->clone(VobFastHeapRef(), 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getClassId(), ZEMDC_XMLELEMSCALAR);
  ZemDcRef<ZemDcXmlElem> elem(copy);
  ASSERT_TRUE(elem);
  EXPECT_FALSE(elem->getParent());
  ZemDcXmlDoc* owner = elem->getXmlDoc();
  EXPECT_EQ(owner, static_cast<ZemDcXmlDoc*>(doc.get()));
  // Drops the test's own reference. Reading the options afterwards works only if the copy holds
  // the document itself.
  doc = ZemDcRef<ZemDcXmlDocStandalone>();
  // The copy keeps the document alive.
  EXPECT_EQ(elem->getXmlDoc()->getOptions(), 0x1u);
}

TEST(ZemDcXmlElem, ValuesGoThroughTheTypeHandler) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a></r>");
  ZemDcRef<ZemDcField> a = fieldAt(doc, "r.a");
  VobRc rc;
  a->set(rc, str("two"), 0);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*a), "<a>two</a>");
  // Builds a string value from the field, with any conversion error going to the same return code.
  ZemDcRef<ZemDcString> value(rc, ZemDcObjectRef(a));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->getString().toString(), "two");
}

TEST(ZemDcXmlElem, ElementValueIsCopiedStructurally) {
  ZemDcRef<ZemDcXmlDocStandalone> target = parseDoc("<r><a>1</a></r>");
  ZemDcRef<ZemDcXmlDocStandalone> source = parseDoc("<s><a><x>2</x></a></s>");
  VobRc rc;
  // The nested x arrives as an element and replaces the text 1. Going through the string value
  // would have left the bare text 2.
  fieldAt(target, "r.a")->set(rc, ZemDcObjectRef(fieldAt(source, "s.a")), 0);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*target), "<r><a><x>2</x></a></r>");
}

TEST(ZemDcXmlElem, PathStepCarriesTheFilter) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a k='3'/></r>");
  ZemDcRef<ZemDcField> a = fieldAt(doc, "r.a[@k=3]");
  ZemDcPathItem item;
  a->getPathItem(item);
  EXPECT_EQ(item.getField().toString(), "a");
  EXPECT_EQ(item.getFilterName().toString(), "@k");
  // The step selects by filter, so its index stays at -1.
  EXPECT_EQ(item.getIndex(), -1);
  ASSERT_TRUE(item.getFilterValue());
}

}  // namespace
