/*
 * Checks the DOM helpers, the error text functions and VobDomStr against small documents and
 * exceptions made in memory, without parsing any text. Many of the tree tests start from
 * sampleTree, so their expected strings, counts and sibling steps depend on its shape. DocPtr owns
 * each document and releases it when the test or loop round ends, so node pointers taken from it
 * must not outlive it. Three tests that use Xerces objects without making a document call
 * zemDomInit themselves.
 */
#include <gtest/gtest.h>

#include <xercesc/util/RuntimeException.hpp>
#include <xercesc/util/TranscodingException.hpp>

#include <initializer_list>
#include <sstream>

#include "dom_test_support.h"
#include "vobdom/dom_error_text.h"
#include "vobdom/dom_str.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

using xercesc::DOMNode;

TEST(DomHelpers, CreateDocMakesEmptyRootElement) {
  DocPtr doc(zemCreateDoc(u"root"));
  ASSERT_NE(doc->getDocumentElement(), nullptr);
  EXPECT_TRUE(VobDomStr::equals(doc->getDocumentElement()->getNodeName(), u"root"));
  EXPECT_FALSE(doc->getDocumentElement()->hasChildNodes());
}

TEST(DomHelpers, SecondRootIsAHierarchyError) {
  DocPtr doc(zemCreateDoc(u"a"));
  try {
    zemAddElem(doc.get(), u"b");
    FAIL() << "no DOMException";
  } catch (const xercesc::DOMException& e) {
    // Code 3 is the DOM standard's HIERARCHY_REQUEST_ERR: a document may have one element child,
    // so adding b beside a is refused.
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(vobGetErrorMsg(e),
              "DOMException(3): A node is inserted somewhere it doesn't belong.");
  }
}

// A parser failure outside the document's text is its message alone: the
// line the exception carries is one of the parser's own source.
TEST(DomHelpers, ErrorTextOfAParserFailureNamesNoSourceLine) {
  // The exception constructors load their message text, which needs Xerces to be initialised.
  zemDomInit();
  const xercesc::TranscodingException decoding("TransService.cpp", 325,
                                               xercesc::XMLExcepts::Trans_BadSrcSeq);
  const xercesc::RuntimeException runtime("XMLReader.cpp", 1719,
                                          xercesc::XMLExcepts::Gen_ParseInProgress);
  // The list type is spelled out because the two addresses have different types and none could be
  // deduced.
  for (const xercesc::XMLException* e :
       std::initializer_list<const xercesc::XMLException*>{&decoding, &runtime}) {
    const std::string message = vobToMbcs(e->getMessage(), VOB_NUL_TERMINATED, true);
    // Two empty strings would be equal, so without this the comparison below could pass and prove
    // nothing.
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(vobGetErrorMsg(*e), message);
  }
}

// A parse error names its place in the document; one raised before the
// parser reached the text (line 0) is its message alone.
TEST(DomHelpers, ErrorTextOfAParseErrorNamesItsPlaceWhenKnown) {
  zemDomInit();
  const struct {
    XMLFileLoc line, column;
    const char* text;
  } cases[] = {{12, 7, "m ( line 12, char 7 )"}, {0, 0, "m"}};
  for (const auto& c : cases)
    EXPECT_EQ(vobGetErrorMsg(xercesc::SAXParseException(u"m", u"", u"", c.line, c.column)), c.text);
}

TEST(DomHelpers, ErrorTextOfUnknownDomCodeIsInternalError) {
  // Neither code has a text, so the lookup itself throws a VobError instead of returning a
  // message.
  for (short code : {0, 16}) {
    xercesc::DOMException e;
    e.code = code;
    try {
      vobGetErrorMsg(e);
      FAIL();
    } catch (const VobError& error) {
      EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
    }
  }
}

// a(x, b(y, CDATA z), comment, w)
DocPtr sampleTree() {
  // Nodes are appended in document order: a ends with four children (x, b, the comment, w) and b
  // with two (y, z).
  DocPtr doc(zemCreateDoc(u"a"));
  DOMNode* a = doc->getDocumentElement();
  zemAddText(a, u"x");
  DOMNode* b = zemAddElem(a, u"b");
  zemAddText(b, u"y");
  zemAddCDATA(b, u"z");
  zemAddComment(a, u"note");
  zemAddText(a, u"w");
  return doc;
}

TEST(DomHelpers, GetTextCollectsTextAndCDataInDocumentOrder) {
  DocPtr doc = sampleTree();
  VobUniString text(u"p");
  // Text is appended to what the buffer holds: p, then x, y, z and w. The comment's text is left
  // out.
  EXPECT_EQ(std::u16string(zemGetText(doc->getDocumentElement(), text)), u"pxyzw");
  xercesc::XMLBuffer buffer;
  zemGetText(doc->getDocumentElement(), buffer);
  // The buffer already holds xyzw from the call above and is not reset, so the same text stands in
  // it twice.
  EXPECT_EQ(std::u16string(zemGetText(doc->getDocumentElement(), buffer)), u"xyzwxyzw");
}

TEST(DomHelpers, GetTextOfChildlessNodeIsNullAndLeavesBuffer) {
  DocPtr doc(zemCreateDoc(u"a"));
  VobUniString text(u"keep");
  // Null says that nothing was added, not that the buffer is empty.
  EXPECT_EQ(zemGetText(doc->getDocumentElement(), text), nullptr);
  EXPECT_EQ(text.toUString(), u"keep");
}

TEST(DomHelpers, SetTextLeavesOnlyTheNewText) {
  DocPtr doc = sampleTree();
  DOMNode* a = doc->getDocumentElement();
  xercesc::DOMText* made = zemSetText(a, u"new");
  // All four old children are gone, b with its subtree included, and the returned node is the one
  // now in the tree.
  EXPECT_EQ(a->getChildNodes()->getLength(), 1u);
  EXPECT_EQ(a->getFirstChild(), made);
}

TEST(DomHelpers, RemoveNode) {
  DocPtr doc = sampleTree();
  DOMNode* b = doc->getDocumentElement()->getFirstChild()->getNextSibling();
  // A null node counts as removed, while a document, which has no parent to be taken from, gives
  // false.
  EXPECT_TRUE(zemRemoveNode(nullptr));
  EXPECT_FALSE(zemRemoveNode(doc.get()));
  EXPECT_TRUE(zemRemoveNode(b));
  // Reading b here relies on removal only detaching it; its memory stays with the document.
  EXPECT_EQ(b->getParentNode(), nullptr);
}

TEST(DomHelpers, CleanNodeKeepsOrDropsAttributes) {
  for (bool attributes : {false, true}) {
    // Each round needs a new tree, as cleaning empties the old one.
    DocPtr doc = sampleTree();
    auto* a = doc->getDocumentElement();
    a->setAttribute(u"id", u"1");
    zemCleanNode(a, attributes);
    EXPECT_FALSE(a->hasChildNodes());
    EXPECT_EQ(a->getAttributes()->getLength(), attributes ? 0u : 1u);
  }
}

TEST(DomHelpers, GetDoc) {
  DocPtr doc = sampleTree();
  EXPECT_EQ(zemGetDoc(nullptr), nullptr);
  // In the DOM a document's own owner document is null, so this case cannot be answered by asking
  // the node for its owner.
  EXPECT_EQ(zemGetDoc(doc.get()), doc.get());
  EXPECT_EQ(zemGetDoc(doc->getDocumentElement()), doc.get());
}

TEST(DomHelpers, NodeTraceText) {
  DocPtr doc(zemCreateDoc(u"item"));
  auto* item = doc->getDocumentElement();
  item->setAttribute(u"id", u"42");
  zemAddElem(item, u"x");
  zemAddText(item, u"abc");
  std::ostringstream os;
  // The cast matters most for the null: a bare nullptr would not select the output operator for
  // nodes.
  os << static_cast<const DOMNode*>(item) << '|'
     << static_cast<const DOMNode*>(item->getLastChild()) << '|'
     << static_cast<const DOMNode*>(nullptr);
  // Elements have no node value in the DOM, hence NULL. The two children are x and the text, and
  // attributes are numbered from 0.
  EXPECT_EQ(os.str(),
            "Node( type(Element) name(item) value(NULL) numOfChilds(2) Attr0( (id) (42) ) )|"
            "Node( type(Text) name(#text) value(abc) numOfChilds(0) )|Node( NULL )");
  EXPECT_EQ(vobGetNodeTypeStr(item->getLastChild()), "Text");
}

TEST(DomStr, NullEmptyAndLength) {
  VobDomStr none;
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.length(), 0u);
  // Null compares equal to the empty string, so only isNull tells them apart.
  EXPECT_TRUE(none.equals(u""));
  EXPECT_TRUE(none.equals(static_cast<const XMLCh*>(nullptr)));
  std::ostringstream os;
  os << none;
  EXPECT_EQ(os.str(), "NULL");
  VobDomStr cut(u"abcdef", 3);
  EXPECT_EQ(cut.length(), 3u);
  // The conversion has to honour the given length, since the characters after it are not a
  // terminator.
  EXPECT_EQ(std::u16string(cut), u"abc");
  EXPECT_FALSE(VobDomStr::equals(u"ab", u"abc"));
  EXPECT_TRUE(VobDomStr(u"abc").equals("abc"));
}

TEST(DomStr, StrCopyKeepsTargetForEmptySource) {
  zemDomInit();
  std::u16string target = u"x";
  xercesc::XMLBuffer empty;
  // An empty buffer and a null pointer both leave the target alone, so vobStrCopy cannot be used
  // to clear a string.
  vobStrCopy(target, empty);
  vobStrCopy(target, static_cast<const XMLCh*>(nullptr));
  EXPECT_EQ(target, u"x");
  vobStrCopy(target, u"y");
  EXPECT_EQ(target, u"y");
}

}  // namespace
