// Appending fresh nodes under an element without Xerces-C's checks: the
// tree, the live child lists and the written document are as appendChild
// leaves them, with or without a range on the document (which takes the
// checked path).
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <string>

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

// Children a parse or an edit may leave before the fresh ones: each kind
// as the only, first and last child. The appended nodes link after them
// whatever their kind, and the links read back both ways.
TEST(DomAppend, FreshNodesFollowChildrenOfEveryKind) {
  struct Case {
    const char* name;
    DOMNode* (*make)(DOMDocument&);
    const char* written;
  };
  const Case cases[] = {
      {"element", [](DOMDocument& doc) -> DOMNode* { return doc.createElement(u"e"); }, "<e/>"},
      {"text", [](DOMDocument& doc) -> DOMNode* { return doc.createTextNode(u"t"); }, "t"},
      {"comment", [](DOMDocument& doc) -> DOMNode* { return doc.createComment(u"m"); }, "<!--m-->"},
      {"cdata", [](DOMDocument& doc) -> DOMNode* { return doc.createCDATASection(u"d"); },
       "<![CDATA[d]]>"},
      {"pi",
       [](DOMDocument& doc) -> DOMNode* { return doc.createProcessingInstruction(u"x", u"y"); },
       "<?x y?>"},
  };
  for (const Case& c : cases) {
    for (const int place : {0, 1, 2}) {  // only, first, last
      Document d;
      const std::string other = "<o/>";
      std::string before;
      if (place == 2) {
        d.root->appendChild(d.doc->createElement(u"o"));
        before += other;
      }
      DOMNode* existing = d.root->appendChild(c.make(*d.doc));
      before += c.written;
      if (place == 1) {
        d.root->appendChild(d.doc->createElement(u"o"));
        before += other;
      }
      DOMNode* last = d.root->getLastChild();
      DOMElement* element = d.doc->createElement(u"n");
      zemDcAppendNewChild(*d.root, *element);
      DOMNode* text = d.doc->createTextNode(u"x");
      zemDcAppendNewChild(*d.root, *text);
      const std::string where = std::string(c.name) + " place " + std::to_string(place);
      EXPECT_EQ(domText(d.doc), "<p>" + before + "<n/>x</p>") << where;
      EXPECT_EQ(last->getNextSibling(), element) << where;
      EXPECT_EQ(element->getPreviousSibling(), last) << where;
      EXPECT_EQ(element->getNextSibling(), text) << where;
      EXPECT_EQ(text->getPreviousSibling(), element) << where;
      EXPECT_EQ(text->getNextSibling(), nullptr) << where;
      EXPECT_EQ(d.root->getLastChild(), text) << where;
      EXPECT_EQ(text->getParentNode(), d.root) << where;
      EXPECT_EQ(d.root->getFirstChild()->getPreviousSibling(), nullptr) << where;
      EXPECT_EQ(d.root->getChildNodes()->getLength(), place == 0 ? 3u : 4u) << where;
      // The existing child is removed and the fresh ones stay linked.
      d.root->removeChild(existing)->release();
      EXPECT_EQ(d.root->getLastChild(), text) << where;
      EXPECT_EQ(d.root->getFirstChild()->getPreviousSibling(), nullptr) << where;
    }
  }
}

}  // namespace
