/*
 * Tests the document field on its own: its options, its steps to the root element, the redeclare
 * flag and the DOM it holds. TestDoc opens protected set-up operations and FakeNode stands in for
 * the root element field, so most tests need no parsed XML and no DOM. A test makes the document
 * first and then adds the root, which is created on the document's heap.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "core/tests/test_support.h"
#include "fields/tests/xml_fakes.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/xml_doc.h"
#include "zemdom/schema_util.h"

namespace {

// A document with the set-up operations open to the tests and a fake root
// element field.
class TestDoc : public ZemDcXmlDoc {
 public:
  TestDoc(uint32_t options, XERCES_CPP_NAMESPACE::DOMDocument* dom, const VobFastHeapRef& heap)
      : ZemDcXmlDoc(options, dom, heap) {}
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  using ZemDcXmlDoc::getParseOpt;
  using ZemDcXmlDoc::setDoc;

  // The node and the document share one id. Both are handed over to setRoot through owning
  // pointers, so the pointer returned is for looking at and must not be deleted by the test.
  FakeNode* addRoot(const char* name) {
    ZemDcXmlId* id = new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString(name), false));
    FakeNode* root = new (getHeap()) FakeNode(id, this, nullptr, getHeap());
    root->setFastHeap(getHeap());
    zemauto_ptr<ZemDcXmlId> ownedId(id);
    zemauto_ptr<ZemDcXmlField> ownedRoot(root);
    setRoot(ownedId, ownedRoot);
    return root;
  }

 protected:
  void setValue(VobRc&, const ZemDcObjectRef&, uint32_t) override {}
};

// The document is placed on a heap of its own and must then be told about it, since addRoot takes
// its memory from getHeap().
ZemDcRef<TestDoc> testDoc(uint32_t options = 0, XERCES_CPP_NAMESPACE::DOMDocument* dom = nullptr) {
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<TestDoc> doc(new (heap) TestDoc(options, dom, heap));
  doc->setFastHeap(heap);
  return doc;
}

TEST(ZemDcXmlDoc, OptionsNamespacesAndParserBits) {
  // Bit 0x1 is stored by default and brings parser bit 0x10. Option 0x200 suppresses it even when
  // 0x1 is given: 0x201 is stored as 0x200 and parses with 0x02. Option 0x40 takes away parser bit
  // 0x02, giving 0x10, and 0x180 adds 0x05, giving 0x17.
  const struct {
    uint32_t options, stored, parse;
  } cases[] = {
      {0, 0x1, 0x12},     {0x200, 0x200, 0x02}, {0x201, 0x200, 0x02},
      {0x40, 0x41, 0x10}, {0x180, 0x181, 0x17}, {0x1010, 0x1011, 0x12},
  };
  for (const auto& c : cases) {
    ZemDcRef<TestDoc> doc = testDoc(c.options);
    EXPECT_EQ(doc->getOptions(), c.stored) << c.options;
    EXPECT_EQ(doc->getParseOpt(), c.parse) << c.options;
    EXPECT_EQ(doc->isNsEnabled(), (c.stored & 1) != 0) << c.options;
    EXPECT_EQ(doc->isSchemaTypes(), (c.options & 0x10) == 0) << c.options;
  }
}

TEST(ZemDcXmlDoc, BinaryTextForm) {
  ZemDcRef<TestDoc> plain = testDoc();
  ZemDcRef<TestDoc> hex = testDoc(ZemDcXmlDoc::BINARY_HEX);
  EXPECT_EQ(plain->getBinOption(0, ZemDcOptions::OPT_BINARY_BASE64),
            ZemDcOptions::OPT_BINARY_BASE64);
  EXPECT_EQ(plain->getBinOption(0, ZemDcOptions::OPT_BINARY_HEX), ZemDcOptions::OPT_BINARY_HEX);
  // The document's hex setting beats the default in the second argument, but a form given in the
  // first argument beats both, as the next check shows.
  EXPECT_EQ(hex->getBinOption(0, ZemDcOptions::OPT_BINARY_BASE64), ZemDcOptions::OPT_BINARY_HEX);
  EXPECT_EQ(hex->getBinOption(0x10, ZemDcOptions::OPT_BINARY_BASE64), 0x10u);
}

TEST(ZemDcXmlDoc, StepsFromTheDocument) {
  ZemDcRef<TestDoc> doc = testDoc();
  FakeNode* root = doc->addRoot("r");
  // The root element is not an array, so r[0] is accepted only with ZERO_IS_SCALAR and r[1] fails
  // even then. A condition that does not match makes the field unknown, and the message shows the
  // step without the condition.
  const struct {
    const char* path;
    uint32_t options;
    ZemDcField* expected;
    int code;
    const char* message;
  } cases[] = {
      {"doc()", 0, doc.get(), 0, ""},
      {"r", 0, root, 0, ""},
      {"r[0]", ZemDcOptions::ZERO_IS_SCALAR, root, 0, ""},
      {"r[0]", 0, nullptr, 20206,
       "Array subscript operator cannot be applied to the root element. Path: r[0] ."},
      {"r[1]", ZemDcOptions::ZERO_IS_SCALAR, nullptr, 20206,
       "Array subscript operator cannot be applied to the root element. Path: r[1] ."},
      {"x", 0, nullptr, 20205, "Unknown field. Path: x ."},
      {"@a", 0, nullptr, 20205, "Unknown field. Path: @a ."},
      {"r[@a=x]", 0, nullptr, 20205, "Unknown field. Path: r ."},  // no attribute a
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcField> found = doc->getField(rc, parsed(c.path), c.options);
    EXPECT_EQ(found.get(), c.expected) << c.path;
    EXPECT_EQ(rc.getRc(), c.code) << c.path;
    EXPECT_STREQ(rc.getMsg() ? rc.getMsg() : "", c.message) << c.path;
  }
  EXPECT_EQ(doc->getPath().toString(), "doc()");
  EXPECT_EQ(root->getPath().toString(), "doc().r");
  VobRc rc;
  EXPECT_EQ(doc->getNumOfFields(0), 1u);
  EXPECT_EQ(doc->getFieldAt(rc, 0, 0).get(), static_cast<ZemDcField*>(root));
  // An index past the end gives a null field and leaves the code at 0, so callers must test the
  // reference.
  EXPECT_FALSE(doc->getFieldAt(rc, 1, 0));
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(doc->getValueLenRange(), ZemUtRange(1, 1));
}

TEST(ZemDcXmlDoc, CanRedeclareFlagThroughAnyFieldAndForAScope) {
  ZemDcRef<TestDoc> doc = testDoc();
  FakeNode* root = doc->addRoot("r");
  EXPECT_TRUE(doc->getCanRedeclareMdrPfx());
  // The flag belongs to the document, so setting it through the root field changes what the
  // document answers.
  ZemDcXmlField::setCanRedeclareMdrPfx(ZemDcRef<ZemDcField>(root), false);
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
  ZemDcXmlField::setCanRedeclareMdrPfx(str("not a field"), true);  // ignored
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
  {
    // The mode object sets the flag for its scope and puts back the former value, here false, when
    // the block ends.
    ZemDcXmlDocMode mode(ZemDcRef<ZemDcXmlDoc>(doc), true);
    EXPECT_TRUE(doc->getCanRedeclareMdrPfx());
  }
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
}

TEST(ZemDcXmlDoc, EmptyDocumentHasOneFieldAndNoRoot) {
  ZemDcRef<TestDoc> doc = testDoc();
  VobRc rc;
  // The count is 1 even without a root, so a loop over the fields has to expect a null one.
  EXPECT_EQ(doc->getNumOfFields(0), 1u);
  EXPECT_FALSE(doc->getFieldAt(rc, 0, 0));
  EXPECT_FALSE(doc->getField(rc, parsed("r"), 0));
  EXPECT_EQ(rc.getRc(), 20205);
}

TEST(ZemDcXmlDoc, ProcessingInstructionFieldsGoWhenUnreferenced) {
  ZemDcRef<TestDoc> doc = testDoc();
  // Nodes are counted against this starting value, so the test does not depend on nodes alive
  // elsewhere.
  const int before = liveNodes;
  FakeNode* pi = new (doc->getHeap()) FakeNode(new ZemDcXmlId(ZemDcXmlId::ID_PI), doc.get(),
                                               nullptr, doc->getHeap(), ZEMDC_XMLPISINGLE);
  // No document holds this id, unlike the one in addRoot, so the node has to own it.
  pi->ownsId = true;
  {
    ZemDcRef<FakeNode> held(pi);
    EXPECT_EQ(liveNodes, before + 1);
  }
  EXPECT_EQ(liveNodes, before);
}

TEST(ZemDcXmlDoc, DomContentSetNothingAndRelease) {
  // Xerces must be initialized before the first DOM document is created.
  zemDomInit();
  XERCES_CPP_NAMESPACE::DOMDocument* dom = vobCreateDoc();
  dom->appendChild(dom->createElement(u"r"));
  ZemDcRef<TestDoc> doc = testDoc(0, dom);
  FakeNode* root = doc->addRoot("r");
  EXPECT_TRUE(doc->hasActualValue());
  EXPECT_EQ(doc->getDocument(), dom);
  // Clearing the document removes its value and marks the root field dirty, but the DOM document
  // stays attached and can still be released below.
  doc->setNothing();
  EXPECT_FALSE(doc->hasActualValue());
  EXPECT_TRUE(root->isDirty());
  XERCES_CPP_NAMESPACE::DOMDocument* released = doc->releaseDomNode();
  EXPECT_EQ(released, dom);
  // A released document is an error to use, not a crash.
  EXPECT_EQ(raised([&] { doc->setNothing(); }).getReturnCode(), 21020u);
  EXPECT_FALSE(doc->hasActualValue());
  // After releaseDomNode the DOM document belongs to the test, which has to free it.
  released->release();
}

}  // namespace
