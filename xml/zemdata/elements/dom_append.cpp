#include "elements/dom_append.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMElementImpl.hpp>

using XERCES_CPP_NAMESPACE::DOMDocumentImpl;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMElementImpl;
using XERCES_CPP_NAMESPACE::DOMNode;

void zemDcAppendNewChild(DOMElement& parent, DOMNode& child) {
  // Every element of a Xerces-C document is a DOMElementImpl, and every
  // document a DOMDocumentImpl.
  auto& element = static_cast<DOMElementImpl&>(parent);
  const auto* doc = static_cast<const DOMDocumentImpl*>(parent.getOwnerDocument());
  const DOMNode::NodeType type = child.getNodeType();
  const bool fresh = type == DOMNode::ELEMENT_NODE || type == DOMNode::TEXT_NODE;
  if (!fresh || element.fNode.isReadOnly() || doc == nullptr || doc->getRanges() != nullptr) {
    parent.appendChild(&child);
    return;
  }
  element.fParent.appendChildFast(&child);
  element.fParent.changed();
}
