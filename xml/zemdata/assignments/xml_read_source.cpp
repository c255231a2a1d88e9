#include "xml_read_source.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "zemdata/xml_assignment.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"

XERCES_CPP_NAMESPACE_USE

namespace {

bool isAncestorOrSelf(const DOMNode* ancestor, const DOMNode* node) {
  for (; node; node = node->getParentNode())
    if (node == ancestor) return true;
  return false;
}

template <typename T>
T* as(ZemDcObject* object, ZemDcTypeId id) {
  return object ? static_cast<T*>(object->cast(id)) : nullptr;
}

// The DOM node of a document or element field; null for a missing element.
const DOMNode* nodeOf(ZemDcObject* object) {
  if (auto* doc = as<ZemDcXmlDoc>(object, ZEMDC_XMLDOC)) return doc->getDocument();
  if (auto* elem = as<ZemDcXmlElem>(object, ZEMDC_XMLELEM)) return elem->getElement();
  return nullptr;
}

// The node of the target, or, while its element is missing, of the nearest
// ancestor field that has one: where creating the target puts it. own
// tells which.
const DOMNode* anchorOf(ZemDcObject* target, bool& own) {
  own = true;
  for (auto* field = as<ZemDcXmlField>(target, ZEMDC_XMLFIELD); field;
       field = field->getXmlParent(), own = false)
    if (const DOMNode* node = nodeOf(field)) return node;
  return nullptr;
}

bool overlap(const ZemDcObjectRef& target, const ZemDcObjectRef& source) {
  const DOMNode* from = nodeOf(source.get());
  if (!from) return false;
  bool own = false;
  const DOMNode* to = anchorOf(target.get(), own);
  if (!to) return false;
  return isAncestorOrSelf(from, to) || (own && isAncestorOrSelf(to, from));
}

// The declarations in force at the original go onto its detached copy,
// the nearest first, so that names in the copy resolve as they did.
void declareInScope(DOMElement* copy, const DOMElement* original) {
  for (const DOMNode* node = original->getParentNode();
       node && node->getNodeType() == DOMNode::ELEMENT_NODE; node = node->getParentNode()) {
    const DOMNamedNodeMap* attributes = node->getAttributes();
    if (!attributes) continue;
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      const DOMNode* attr = attributes->item(i);
      const XMLCh* name = attr->getNodeName();
      if (!ZemDcXmlToXmlAssignment::isXmlNs(VobUniString(name)) || copy->hasAttribute(name))
        continue;
      copy->setAttributeNS(XMLUni::fgXMLNSURIName, name, attr->getNodeValue());
    }
  }
}

}  // namespace

bool ZemDcXmlReadSource::mayOverlap(const ZemDcObjectRef& target, const ZemDcObjectRef& source) {
  bool own = false;
  const DOMNode* to = anchorOf(target.get(), own);
  const DOMNode* from = anchorOf(source.get(), own);
  return to && from && (isAncestorOrSelf(from, to) || isAncestorOrSelf(to, from));
}

ZemDcXmlReadSource::ZemDcXmlReadSource(const ZemDcObjectRef& target, const ZemDcObjectRef& source)
    : source_(source) {
  if (!overlap(target, source)) return;
  ZemDcObject* object = source.get();
  if (as<ZemDcXmlDoc>(object, ZEMDC_XMLDOC)) {
    copy_ = object->clone(object->getFastHeap(), 0);
    return;
  }
  auto* elem = as<ZemDcXmlElem>(object, ZEMDC_XMLELEM);
  const DOMElement* original = elem->getElement();
  element_ = static_cast<DOMElement*>(original->cloneNode(true));
  if (elem->isNsEnabled()) declareInScope(element_, original);
  copy_ = elem->cloneOver(element_);
}

ZemDcXmlReadSource::~ZemDcXmlReadSource() {
  // The field and the child fields it made go before the nodes they read.
  copy_ = ZemDcObjectRef();
  if (element_) element_->release();
}
