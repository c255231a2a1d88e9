// ZemDomFiller: writing the generated sample into its document.
#include "xmlsample/dom_filler.h"

#include <xercesc/dom/DOMDocumentFragment.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include "vobdom/dom_helpers.h"
#include "zemfmt/def_property.h"

// A null definition is accepted and gives an empty namespace URI.
ZemDomFiller::ZemDomFiller(const VobXmlDocDef* def, xercesc::DOMDocument* doc)
    : m_def(def), m_doc(doc), m_nsUri(def ? zemTextOf(def->namespaceUri()) : std::u16string()) {}

// Null until an element has been appended to the document itself.
xercesc::DOMElement* ZemDomFiller::getRootElement() const { return m_doc->getDocumentElement(); }

// The argument stays where it is, so one finished element can serve as the template for many
// calls; the returned node is the copy.
xercesc::DOMNode* ZemDomFiller::addElement(xercesc::DOMNode* parent, const xercesc::DOMNode* node) {
  return parent->appendChild(node->cloneNode(true));
}

xercesc::DOMElement* ZemDomFiller::addElement(xercesc::DOMNode* parent,
                                              const VobSchElementDecl& decl) {
  return zemAddElem(parent, decl.getQName());
}

void ZemDomFiller::addContent(xercesc::DOMNode* parent, const xercesc::DOMNode* source,
                              uint32_t count) {
  if (!source) return;
  const xercesc::DOMNodeList* children = source->getChildNodes();
  // The child list is live. Taking its length once keeps the loop finite even if parent and source
  // are the same node. With children a and b and a count of 3, the parent receives a b a b a b.
  const XMLSize_t length = children->getLength();
  for (uint32_t round = 0; round < count; ++round)
    for (XMLSize_t i = 0; i < length; ++i) addElement(parent, children->item(i));
}

// A fragment has no parent and is not part of the document tree. Appending it directly would move
// its children out, whereas addContent copies them and leaves it reusable.
xercesc::DOMNode* ZemDomFiller::createTempNode() { return m_doc->createDocumentFragment(); }

void ZemDomFiller::removeNode(xercesc::DOMNode* node) { zemRemoveNode(node); }

void ZemDomFiller::cleanNode(xercesc::DOMNode* node) { zemCleanNode(node, false); }

void ZemDomFiller::setText(xercesc::DOMNode* node, const XMLCh* text) { zemAddText(node, text); }

void ZemDomFiller::setAttribute(xercesc::DOMElement* element, const XMLCh* name,
                                const XMLCh* value) {
  element->setAttribute(name, value);
}

void ZemDomFiller::setAttributeNS(xercesc::DOMElement* element, const XMLCh* uri,
                                  const XMLCh* qName, const XMLCh* value) {
  element->setAttributeNS(uri, qName, value);
}
