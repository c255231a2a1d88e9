// XML elements: text, the type handler's view of the element, and nil.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <string_view>

#include "core/rc_set.h"
#include "elements/dom_append.h"
#include "vobdom/dom_helpers.h"
#include "xmltypes/xml_text_check.h"
#include "zemdata/bool_value.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;
using XERCES_CPP_NAMESPACE::SchemaSymbols;

namespace {
// The identifier of the xsi:nil attribute.
zemauto_ptr<ZemDcXmlId> xsiNilId() {
  return zemauto_ptr<ZemDcXmlId>(
      new ZemDcXmlId(ZemDcXmlId::ID_ATTR,
                     ZemDcXmlName(VobUniString(u"xsi"), VobUniString(u"nil"),
                                  ZemDcUri(VobUniString(SchemaSymbols::fgURI_XSI))),
                     -1));
}
// Replaces the element's text and CDATA children by one text node where the
// first of them stood (first child otherwise); child elements, comments and
// attributes stay. An empty text leaves no text node.
bool isText(const DOMNode* node) {
  return node->getNodeType() == DOMNode::TEXT_NODE ||
         node->getNodeType() == DOMNode::CDATA_SECTION_NODE;
}

void replaceText(DOMElement* element, const VobUniString& text) {
  DOMNode* first = element->getFirstChild();
  while (first && !isText(first)) first = first->getNextSibling();
  // The new text goes before the first other node after the old text.
  DOMNode* position = first ? first : element->getFirstChild();
  while (position && isText(position)) position = position->getNextSibling();
  for (DOMNode* child = first; child;) {
    DOMNode* next = child->getNextSibling();
    if (isText(child)) element->removeChild(child);
    child = next;
  }
  if (text.empty()) return;
  DOMNode* node = element->getOwnerDocument()->createTextNode(text.c_str());
  if (position)
    element->insertBefore(node, position);
  else
    zemDcAppendNewChild(*element, *node);
}
}  // namespace

void ZemDcXmlElem::setFieldText(VobRc& rc, const VobUniString& text) {
  DOMElement* element = createElement(rc);
  if (!element || rc.isError()) return;
  replaceText(element, text);
  if (getXmlDoc()->getSchema().getSchemaType() == VobXmlSchema::XML_SCHEMA) {
    zemauto_ptr<ZemDcXmlId> id = xsiNilId();
    ZemDcRef<ZemDcField> nil = getXmlField(rc, id, 0);
    if (rc.isOk() && nil) nil->setNothing();
  }
  setChildrenDirty();
}

VobUniString ZemDcXmlElem::getFieldText(VobRc& rc) {
  const DOMElement* element = getElement();
  if (!element) {
    zemDcSetRc(rc, ZEMRC_EMPTY_FIELD, "Empty field.");
    return VobUniString();
  }
  VobUniString text(getHeap(), static_cast<uint32_t>(0));
  zemGetText(element, text);
  return text;
}

VobUniString ZemDcXmlElem::getCharData(VobRc& rc) const {
  if (!hasActualValue()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
    return VobUniString();
  }
  return getText(getElement());
}

// Text XML cannot hold is refused, as a string value is: stored, it would
// be written out as a document no parser reads back.
void ZemDcXmlElem::setCharData(VobRc& rc, const VobUniString& text) {
  if (!zemDcCheckXmlText(rc, text)) return;
  setFieldText(rc, text);
  if (typeHandler_) typeHandler_->setDirty();
}

void ZemDcXmlElem::emptyField(VobRc&) { setNothing(); }

bool ZemDcXmlElem::isNil() const {
  const DOMElement* element = getElement();
  if (!element) return false;
  const char16_t* value = element->getAttributeNS(SchemaSymbols::fgURI_XSI, u"nil");
  return value && std::u16string_view(value) == u"true";
}

void ZemDcXmlElem::setNil(VobRc& rc) {
  DOMElement* element = createElement(rc);
  if (!element || rc.isError()) return;
  replaceText(element, VobUniString());
  zemauto_ptr<ZemDcXmlId> id = xsiNilId();
  ZemDcRef<ZemDcXmlField> nil(ZemDcObjectRef(getXmlField(rc, id, 0)));
  if (rc.isOk() && nil) nil->set(rc, ZemDcBool::get(true), 0);
}
