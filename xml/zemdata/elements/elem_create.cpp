// The element base: making a field's DOM element with its fixed, default
// and filter attributes.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "core/rc_set.h"
#include "elements/dom_append.h"
#include "namespaces/ns_dom.h"
#include "xmltypes/xml_text_check.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_base.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

using XERCES_CPP_NAMESPACE::DOMDocument;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";

DOMDocument& domOf(const ZemDcXmlField& field) {
  auto* doc = static_cast<ZemDcXmlDoc*>(field.getDoc()->cast(ZEMDC_XMLDOC));
  DOMDocument* dom = doc->getDocument();
  ZEM_CHECK(dom, UNIT);
  return *dom;
}

// An element whose filter or default attributes could not be added is not
// the field's element: it goes again, and the caller gets none.
DOMElement* keptUnlessFailed(bool failed, DOMElement* element) {
  if (!failed) return element;
  if (DOMNode* parent = element->getParentNode()) parent->removeChild(element);
  element->release();
  return nullptr;
}

// The prefix to write: none for a known empty URI.
VobUniString prefixToWrite(const ZemDcXmlName& name) {
  return name.getUri().isNoNamespace() ? VobUniString() : name.getPrefix();
}

}  // namespace

DOMElement* ZemDcXmlElemBase::createElement(VobRc& rc) {
  DOMDocument& dom = domOf(*this);
  const ZemDcXmlName& name = getId().getName();
  if (!zemDcCheckNodeName(rc, name, isNsEnabled())) return nullptr;
  DOMElement* element;
  if (!isNsEnabled()) {
    element = dom.createElement(name.getName().c_str());
  } else {
    ZEM_CHECK(!name.getUri().isUnknown(), UNIT);
    const VobUniString& uri = name.getUri().get();
    element = dom.createElementNS(uri.c_str(), name.getXmlName().c_str());
    const VobUniString prefix = name.getXmlPrefix();
    if (!prefix.empty() || !uri.empty()) addNsDecl(*element, prefix, uri);
  }
  const bool wasOk = rc.isOk();
  addFilterAndAttrs(rc, element);
  return keptUnlessFailed(wasOk && rc.isError(), element);
}

DOMElement* ZemDcXmlElemBase::addElement(VobRc& rc, DOMElement* parent) {
  DOMDocument& dom = domOf(*this);
  const ZemDcXmlId& id = getId();
  const ZemDcXmlName& name = id.getName();
  if (!zemDcCheckNodeName(rc, name, isNsEnabled())) return nullptr;
  DOMElement* element;
  if (!isNsEnabled()) {
    element = dom.createElement(name.getName().c_str());
  } else {
    VobUniString prefix = prefixToWrite(name);
    ZemDcXmlElem* parentElem = getParentElemField();
    bool declareHere = true;
    if (id.getNameDeclPos() != 0 && parentElem) {
      declareHere = !parentElem->createNsDecl(rc, name, id.getNameDeclPos(), prefix);
      if (rc.isError()) return nullptr;
    } else if (name.getUri().isNoNamespace() && parentElem) {
      declareHere = zemDcMustUndeclareDefault(parent);
    }
    const VobUniString& uri = name.getUri().get();
    element = dom.createElementNS(uri.c_str(),
                                  ZemDcXmlName::composeQName(prefix, name.getLocalPart()).c_str());
    if (declareHere) addNsDecl(*element, prefix, uri);
  }
  zemDcAppendNewChild(*parent, *element);
  const bool wasOk = rc.isOk();
  addFilterAndAttrs(rc, element);
  return keptUnlessFailed(wasOk && rc.isError(), element);
}

void ZemDcXmlElemBase::addFilterAndAttrs(VobRc& rc, DOMElement* element) {
  auto* type = const_cast<ZemSchTypeDef*>(getSchTypeDef());
  ZemSchComplexTypeDef* complexType = type ? type->toComplexTypeDef() : nullptr;
  if (complexType) {
    auto* doc = static_cast<ZemDcXmlDoc*>(getDoc()->cast(ZEMDC_XMLDOC));
    const bool xmlSchema = doc->getSchema().getSchemaType() == VobXmlSchema::XML_SCHEMA;
    for (const VobSchAttributeDecl* decl : complexType->getAttributes()) {
      const VobSchValueConstraint* constraint = decl->getValueConstraint();
      if (!constraint) continue;
      ZemDcXmlName name(VobUniString(decl->getQName()), isNsEnabled());
      if (xmlSchema) name.setUri(ZemDcUri(VobUniString(decl->getNamespaceUri())));
      addAttr(rc, element, name, -1, VobUniString(constraint->getDefaultValue()));
      if (rc.isError()) break;
    }
  }
  const ZemDcXmlId& id = getId();
  if (id.hasFilter()) {
    ZemDcXmlName filterName(id.getFilterName());
    addAttr(rc, element, filterName, id.getFilterDeclPos(), id.getFilterString());
  }
}

void ZemDcXmlElemBase::addAttr(VobRc& rc, DOMElement* element, ZemDcXmlName& name,
                               int32_t declLevel, const VobUniString& value) {
  // A filter value comes from path text: a character that XML cannot hold
  // would make a document that does not read back.
  if (!zemDcCheckXmlText(rc, value)) return;
  if (!isNsEnabled()) {
    if (zemDcCheckNodeName(rc, name, false))
      element->setAttribute(name.getXmlName().c_str(), value.c_str());
    return;
  }
  if (name.getUri().isUnknown()) {
    declLevel = resolveUriForName(name, false);
    if (declLevel == -1) {
      zemDcSetRcBuilt(rc, ZEMRC_UNKNOWN_FIELD, [&] {
        return "Cannot resolve namespace prefix for attribute " + name.getName().toString() + ".";
      });
      return;
    }
  }
  if (!zemDcCheckNodeName(rc, name, true)) return;
  VobUniString prefix;
  const VobUniString& uri = name.getUri().get();
  if (!name.getUri().isNoNamespace()) {
    prefix = name.getPrefix();
    ZemDcXmlElem* parentElem = getParentElemField();
    if (parentElem && declLevel != 1) {
      parentElem->createNsDecl(rc, name, declLevel - 1, prefix);
      if (rc.isError()) return;
    } else {
      prefix = zemDcDeclareOnElement(*element, prefix, uri);
    }
  }
  element->setAttributeNS(
      uri.c_str(), ZemDcXmlName::composeQName(prefix, name.getLocalPart()).c_str(), value.c_str());
}
