#include "elements/dom_append.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMElementImpl.hpp>
#include <xercesc/dom/impl/DOMTextImpl.hpp>

using XERCES_CPP_NAMESPACE::DOMChildNode;
using XERCES_CPP_NAMESPACE::DOMDocumentImpl;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMElementImpl;
using XERCES_CPP_NAMESPACE::DOMNode;
using XERCES_CPP_NAMESPACE::DOMNodeImpl;
using XERCES_CPP_NAMESPACE::DOMTextImpl;

namespace {

// The node and sibling parts of an element or a text node, found by its
// kind instead of Xerces-C's dynamic_casts: every element of a Xerces-C
// document is a DOMElementImpl and every text node a DOMTextImpl. Other
// kinds (comments, CDATA sections, processing instructions) give nulls.
struct NodeParts {
  DOMNodeImpl* node = nullptr;
  DOMChildNode* child = nullptr;
};

NodeParts partsOf(DOMNode* node) {
  switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
      auto* element = static_cast<DOMElementImpl*>(node);
      return {&element->fNode, &element->fChild};
    }
    case DOMNode::TEXT_NODE: {
      auto* text = static_cast<DOMTextImpl*>(node);
      return {&text->fNode, &text->fChild};
    }
    default:
      return {};
  }
}

// Links the fresh node last: the first child's previous sibling is the
// last child. False, with nothing changed, when a sibling to relink is of
// another kind.
bool linkLast(DOMElementImpl& element, DOMNode& child, const NodeParts& fresh) {
  DOMNode* first = element.fParent.fFirstChild;
  if (first == nullptr) {
    element.fParent.fFirstChild = &child;
    fresh.node->isFirstChild(true);
    fresh.child->previousSibling = &child;
  } else {
    const NodeParts head = partsOf(first);
    if (head.child == nullptr) return false;
    DOMNode* last = head.child->previousSibling;
    const NodeParts tail = partsOf(last);
    if (tail.child == nullptr) return false;
    tail.child->nextSibling = &child;
    fresh.child->previousSibling = last;
    head.child->previousSibling = &child;
  }
  fresh.node->fOwnerNode = element.fParent.fContainingNode;
  fresh.node->isOwned(true);
  return true;
}

}  // namespace

void zemDcAppendNewChild(DOMElement& parent, DOMNode& child) {
  auto& element = static_cast<DOMElementImpl&>(parent);
  const auto* doc = static_cast<const DOMDocumentImpl*>(parent.getOwnerDocument());
  const NodeParts fresh = partsOf(&child);
  if (fresh.node == nullptr || element.fNode.isReadOnly() || doc == nullptr ||
      doc->getRanges() != nullptr) {
    parent.appendChild(&child);
    return;
  }
  if (!linkLast(element, child, fresh)) element.fParent.appendChildFast(&child);
  element.fParent.changed();
}
