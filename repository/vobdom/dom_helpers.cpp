/*
 * Creates, fills, reads and prunes DOM nodes, starting Xerces through zemDomInit before the DOM
 * work. The zemAdd functions and zemSetText share appendNew, which makes a node with the parent's
 * document and appends it. Both zemGetText overloads share collectText, which walks the subtree in
 * document order and hands on each piece of text. New nodes belong to their document, and a
 * created document belongs to the caller, who must release it.
 */
#include "vobdom/dom_helpers.h"

#include "node_trace.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

using xercesc::DOMDocument;
using xercesc::DOMNode;

namespace {

// The DOM gives a document no owner document, so a document node has to answer with itself. This
// lets the document serve as a parent in appendNew.
DOMDocument* documentOf(DOMNode* node) {
  if (!node) return nullptr;
  if (node->getNodeType() == DOMNode::DOCUMENT_NODE) return static_cast<DOMDocument*>(node);
  return node->getOwnerDocument();
}

// Creates a node with the parent's document and appends it to the parent.
template <typename Make>
auto appendNew(DOMNode* parent, Make make) {
  zemDomInit();
  // The parent must not be null. The node has to come from the parent's own document, as
  // appendChild refuses one made by another.
  auto* made = make(*documentOf(parent));
  parent->appendChild(made);
  return made;
}

// The next node of a document-order walk that stays below `top`, entering
// elements and entity references.
const DOMNode* nextInWalk(const DOMNode* node, const DOMNode* top) {
  const auto type = node->getNodeType();
  if ((type == DOMNode::ELEMENT_NODE || type == DOMNode::ENTITY_REFERENCE_NODE) &&
      node->getFirstChild())
    return node->getFirstChild();
  // Climbs until an ancestor has a next sibling, and ends on reaching top, so the siblings of top
  // are not visited. If top holds a and d, and a holds b and c, the walk goes a, b, c, then climbs
  // to a and moves on to d.
  while (node != top) {
    if (const DOMNode* sibling = node->getNextSibling()) return sibling;
    node = node->getParentNode();
  }
  return nullptr;
}

template <typename Append>
bool collectText(const DOMNode* node, Append append) {
  zemDomInit();
  const DOMNode* current = node->getFirstChild();
  // False means that there are no children at all. A node whose children hold no text still gives
  // true, which the callers turn into an empty string and not null.
  if (!current) return false;
  for (; current; current = nextInWalk(current, node)) {
    const auto type = current->getNodeType();
    // Text at any depth counts, while comments and processing instructions are passed over. An
    // element with the text x, a child element holding y and then the text z yields x, y, z.
    if (type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE)
      append(current->getNodeValue());
  }
  return true;
}

}  // namespace

DOMDocument* vobCreateDoc() {
  VOB_TRACE_ENTRY();
  zemDomInit();
  return xercesc::DOMImplementation::getImplementation()->createDocument();
}

DOMDocument* zemCreateDoc(const XMLCh* root) {
  VOB_TRACE_ENTRY(<< "root(" << traceText(root) << ") ");
  DOMDocument* doc = vobCreateDoc();
  try {
    // createElement throws on an invalid name. The caller has no pointer to the document yet, so
    // it must be released here.
    zemAddElem(doc, root);
  } catch (...) {
    doc->release();
    throw;
  }
  return doc;
}

xercesc::DOMElement* zemAddElem(DOMNode* parent, const XMLCh* name) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " name(" << traceText(name) << ") ");
  return appendNew(parent, [&](DOMDocument& doc) { return doc.createElement(name); });
}

xercesc::DOMText* zemAddText(DOMNode* parent, const XMLCh* text) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " text(" << traceText(text) << ") ");
  return appendNew(parent, [&](DOMDocument& doc) { return doc.createTextNode(text); });
}

xercesc::DOMComment* zemAddComment(DOMNode* parent, const XMLCh* text) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " text(" << traceText(text) << ") ");
  return appendNew(parent, [&](DOMDocument& doc) { return doc.createComment(text); });
}

xercesc::DOMCDATASection* zemAddCDATA(DOMNode* parent, const XMLCh* text) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " text(" << traceText(text) << ") ");
  return appendNew(parent, [&](DOMDocument& doc) { return doc.createCDATASection(text); });
}

xercesc::DOMEntityReference* zemAddEntRef(DOMNode* parent, const XMLCh* name) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " name(" << traceText(name) << ") ");
  return appendNew(parent, [&](DOMDocument& doc) { return doc.createEntityReference(name); });
}

xercesc::DOMProcessingInstruction* zemAddPi(DOMNode* parent, const XMLCh* target,
                                            const XMLCh* data) {
  VOB_TRACE_ENTRY(<< "parent" << nodeTraceText(parent) << " target(" << traceText(target)
                  << ") data(" << traceText(data) << ") ");
  return appendNew(parent,
                   [&](DOMDocument& doc) { return doc.createProcessingInstruction(target, data); });
}

// The new text is appended before the old children go, so if creating or appending it throws, the
// old content is untouched. Children a and b become a, b, made, and then everything in front of
// made is removed.
xercesc::DOMText* zemSetText(DOMNode* node, const XMLCh* text) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " text(" << traceText(text) << ") ");
  xercesc::DOMText* made =
      appendNew(node, [&](DOMDocument& doc) { return doc.createTextNode(text); });
  while (node->getFirstChild() != made) node->removeChild(node->getFirstChild());
  return made;
}

// Appends to the buffer without resetting it, so earlier content stays in front. The result points
// into the buffer and holds until the buffer next changes.
const XMLCh* zemGetText(const DOMNode* node, xercesc::XMLBuffer& buffer) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " ");
  if (!collectText(node, [&](const XMLCh* piece) { buffer.append(piece); })) return nullptr;
  return buffer.getRawBuffer();
}

const XMLCh* zemGetText(const DOMNode* node, VobUniString& text) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " ");
  bool first = true;
  const bool any = collectText(node, [&](const XMLCh* piece) {
    const uint32_t length = VobUniString::length(piece);
    // Doubling keeps many small pieces from causing a reallocation each: with capacity 10, length
    // 8 and a piece of 5 units, 26 are reserved. The first piece is left to append, as a single
    // piece is the common case for an element.
    if (!first && text.capacity() < text.length() + length)
      text.reserve(2 * (text.length() + length));
    first = false;
    text.append(piece, length);
  });
  return any ? text.c_str() : nullptr;
}

DOMDocument* zemGetDoc(DOMNode* node) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " ");
  zemDomInit();
  if (trc.on(VOB_TRACE_FLOW)) {
    const char* what = !node ? "The passed node is NULL"
                       : node->getNodeType() == DOMNode::DOCUMENT_NODE
                           ? "The passed node is Document itself"
                           : "The passed node has owner Document";
    trc.os(__LINE__) << "Flow - " << what << std::flush;
  }
  return documentOf(node);
}

// A null node counts as done and gives true; only a node without a parent gives false. The removed
// node is not released, so it can be inserted again.
bool zemRemoveNode(DOMNode* node) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " ");
  zemDomInit();
  const char* what = "Parent removes passed node";
  bool result = true;
  if (!node) {
    what = "The passed node is NULL";
  } else if (DOMNode* parent = node->getParentNode()) {
    parent->removeChild(node);
  } else {
    what = "The passed node has no parent";
    result = false;
  }
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - " << what << std::flush;
  return result;
}

void zemCleanNode(DOMNode* node, bool attributes) {
  VOB_TRACE_ENTRY(<< "node" << nodeTraceText(node) << " attributes(" << attributes << ") ");
  zemDomInit();
  if (attributes && node->getNodeType() == DOMNode::ELEMENT_NODE) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Passed node(element) removes all attributes" << std::flush;
    auto* element = static_cast<xercesc::DOMElement*>(node);
    xercesc::DOMNamedNodeMap* map = element->getAttributes();
    // The map is live and shrinks with each removal. Counting down from the last index keeps the
    // remaining indexes valid, where counting up would skip every second attribute.
    for (XMLSize_t i = map->getLength(); i-- > 0;)
      element->removeAttributeNode(static_cast<xercesc::DOMAttr*>(map->item(i)));
  }
  if (node->hasChildNodes()) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - removes all child nodes" << std::flush;
    xercesc::DOMNodeList* children = node->getChildNodes();
    // The child list is live too, hence the same backward order.
    for (XMLSize_t i = children->getLength(); i-- > 0;) node->removeChild(children->item(i));
  }
}
