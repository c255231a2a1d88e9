// Appending fresh nodes under an element without Xerces-C's checks: the
// tree, the live child lists and the written document are as appendChild
// leaves them, with or without a range on the document (which takes the
// checked path).
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include "elements/dom_append.h"
#include "fields/tests/dom_text.h"
#include "vobdom/dom_helpers.h"

using namespace XERCES_CPP_NAMESPACE;

namespace {

struct Document {
  Document() {
    zemDomInit();
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    doc = impl->createDocument(nullptr, u"p", nullptr);
    root = doc->getDocumentElement();
  }
  ~Document() { doc->release(); }
  DOMDocument* doc;
  DOMElement* root;
};

TEST(DomAppend, FreshNodesGoLastAndLiveListsSeeThem) {
  for (const bool withRange : {false, true}) {
    Document d;
    DOMRange* range = withRange ? d.doc->createRange() : nullptr;
    if (range) range->selectNodeContents(d.root);
    DOMNodeList* children = d.root->getChildNodes();
    DOMNodeList* named = d.doc->getElementsByTagName(u"c");
    ASSERT_EQ(children->getLength(), 0u);
    ASSERT_EQ(named->getLength(), 0u);

    DOMElement* first = d.doc->createElement(u"c");
    zemDcAppendNewChild(*d.root, *first);
    zemDcAppendNewChild(*first, *d.doc->createTextNode(u"1"));
    DOMElement* second = d.doc->createElement(u"c");
    zemDcAppendNewChild(*d.root, *second);
    zemDcAppendNewChild(*d.root, *d.doc->createTextNode(u"tail"));

    EXPECT_EQ(domText(d.doc), "<p><c>1</c><c/>tail</p>") << withRange;
    EXPECT_EQ(children->getLength(), 3u);
    EXPECT_EQ(named->getLength(), 2u);
    EXPECT_EQ(named->item(1), second);
    EXPECT_EQ(second->getParentNode(), d.root);
    EXPECT_EQ(second->getPreviousSibling(), first);
    EXPECT_EQ(first->getNextSibling(), second);
    EXPECT_EQ(d.root->getFirstChild(), first);
    EXPECT_EQ(d.root->getLastChild()->getNodeType(), DOMNode::TEXT_NODE);
    // Nodes added this way are removed like any other.
    d.root->removeChild(second)->release();
    EXPECT_EQ(domText(d.doc), "<p><c>1</c>tail</p>");
    if (range) {
      // Appended nodes go after a boundary at the end, which stays.
      EXPECT_EQ(range->getEndContainer(), d.root);
      EXPECT_EQ(range->getEndOffset(), 0u);
      range->release();
    }
  }
}

}  // namespace
