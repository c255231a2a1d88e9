// XML elements: the filter attribute and clearing an element's content and
// attributes.
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <string_view>

#include "vobdom/dom_helpers.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_elem.h"

using XERCES_CPP_NAMESPACE::DOMAttr;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNamedNodeMap;
using XERCES_CPP_NAMESPACE::SchemaSymbols;
using XERCES_CPP_NAMESPACE::XMLUni;

namespace {
bool equals(const char16_t* a, std::u16string_view b) {
  return std::u16string_view(a ? a : u"") == b;
}

DOMAttr* attrAt(const DOMNamedNodeMap* attrs, uint32_t index) {
  return static_cast<DOMAttr*>(attrs->item(index));
}

// A declaration of the instance namespace: xmlns:p="...XMLSchema-instance".
bool isXsiDecl(const DOMAttr* attr) {
  return equals(attr->getPrefix(), XMLUni::fgXMLNSString) &&
         equals(attr->getValue(), SchemaSymbols::fgURI_XSI);
}

// Removes every attribute but the filter, going from the last to the first.
void removeAllBut(DOMElement* element, const DOMAttr* keep) {
  const DOMNamedNodeMap* attrs = element->getAttributes();
  for (uint32_t i = attrs->getLength(); i-- > 0;) {
    DOMAttr* attr = attrAt(attrs, i);
    if (attr != keep) element->removeAttributeNode(attr);
  }
}
}  // namespace

const DOMAttr* ZemDcXmlElem::getFilterAttribute() const {
  const ZemDcXmlName& name = getId().getFilterName();
  const DOMElement* element = getElement();
  if (name.empty() || !element) return nullptr;
  if (name.isQName())
    return element->getAttributeNodeNS(name.getUri().get().c_str(), name.getLocalPart().c_str());
  return element->getAttributeNode(name.getName().c_str());
}

void ZemDcXmlElem::clearElem(bool keepXsiType, bool keepOwnPrefixDecl) {
  DOMElement* element = getElement();
  if (!element) return;
  setDirty();
  zemCleanNode(element, false);
  if (!element->hasAttributes()) return;
  const DOMAttr* filter = getFilterAttribute();
  if (!isNsEnabled()) {
    removeAllBut(element, filter);
    return;
  }
  const VobUniString ownDecl = zemNsDeclAttrName(element->getPrefix());
  const DOMNamedNodeMap* attrs = element->getAttributes();
  uint32_t keptXsi = 0;
  uint32_t xsiDecls = 0;
  DOMAttr* lastXsiDecl = nullptr;
  for (uint32_t i = attrs->getLength(); i-- > 0;) {
    DOMAttr* attr = attrAt(attrs, i);
    if (attr == filter) continue;
    if (keepOwnPrefixDecl && equals(attr->getNodeName(), {ownDecl.data(), ownDecl.length()}))
      continue;
    if (equals(attr->getNamespaceURI(), SchemaSymbols::fgURI_XSI)) {
      const char16_t* local = attr->getLocalName();
      if (equals(local, SchemaSymbols::fgXSI_SCHEMALOCATION) ||
          equals(local, SchemaSymbols::fgXSI_NONAMESPACESCHEMALOCATION) ||
          (keepXsiType && equals(local, SchemaSymbols::fgXSI_TYPE))) {
        ++keptXsi;
        continue;
      }
    } else if (isXsiDecl(attr)) {
      ++xsiDecls;
      lastXsiDecl = attr;
      continue;
    }
    element->removeAttributeNode(attr);
  }
  if (!lastXsiDecl || keptXsi != 0) return;
  element->removeAttributeNode(lastXsiDecl);
  if (xsiDecls > 1) {
    for (uint32_t i = attrs->getLength(); i-- > 0;)
      if (isXsiDecl(attrAt(attrs, i))) element->removeAttributeNode(attrAt(attrs, i));
  }
}
