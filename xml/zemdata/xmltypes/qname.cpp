// QName and NOTATION values: prefixes resolved at the field's element (or
// by the schema document outside any field), declarations made for the
// names written, and the xsi:type check against the document's schema.
#include <xercesc/dom/DOMElement.hpp>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "xmltypes/check.h"
#include "zemdata/conversion.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_handlers.h"
#include "zemdata/xml_type_infos.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

// Converts qualified names between text and values that carry a namespace URI. Reading text in a
// field looks the prefix up at the field's element, while parseValue uses the prefixes of the
// schema document. Writing goes the other way: toText finds the URI if it is still unknown, has
// the element declare it and builds the text from the prefix it gets back. Failures are mostly
// reported in rc with an empty result, but broken preconditions throw.
ZemDcXmlTypeHandlerRef ZemDcXmlQNameTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlQNameTypeHandler>(heap, *this);
}

// The QNAME entry is used whatever type definition this object describes.
const ZemDcComplexType& ZemDcXmlQNameTypeInfo::getValueComplexType() const {
  return ZemDcXmlBuiltinTypes::get().getEntry(ZemDcXmlBuiltinTypes::QNAME).getComplexType();
}

VobUniString ZemDcXmlQNameTypeInfo::getDefaultSampleValue(const VobUniString&, int32_t&) {
  return VobUniString(
      ZemDcXmlBuiltinTypes::get().getEntry(ZemDcXmlBuiltinTypes::QNAME).getSample());
}

bool ZemDcXmlQNameTypeInfo::isXsiType() const { return getSimpleTypeDef().isXsiType(); }

ZemDcObjectRef ZemDcXmlQNameTypeInfo::parseValue(VobRc& rc, const VobUniString& text, uint32_t) {
  const ZemXmlSchema* schema = getTypeDef().getSchema();
  if (!schema) zemThrowCheck("schema", __LINE__, kZemDcXmlTypesUnit);
  rc.setOk();
  ZemDcXmlName name(text, true);
  // The name is checked before its prefix is looked up, so malformed text ends here with its own
  // return code.
  name.validate(rc);
  if (!rc.isOk()) return ZemDcObjectRef();
  const ZemXmlSchema::PrefixMap& prefixes = schema->getSchemaPrefixMap();
  const auto found = prefixes.find(name.getPrefix());
  // A prefix the schema does not declare is no error here: the value is created without a URI
  // being set. fromText, in contrast, refuses such a name.
  if (found != prefixes.end()) name.setUri(ZemDcUri(found->second));
  return zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, name);
}

ZemDcObjectRef ZemDcXmlQNameTypeHandler::fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                  const VobUniString& text, ZemDcTypeId, uint32_t) {
  ZEMDC_XML_CHECK(field);
  ZemDcXmlName name(text, true);
  ZemDcXmlElem* element = field->getXmlElem();
  const xercesc::DOMElement* dom = element ? element->getElement() : nullptr;
  // A field without an element, an element without a DOM node and an undeclared prefix all leave
  // uri null and end in the same parse error. With p bound to urn:a at the element, "p:item"
  // becomes local name item with URI urn:a. A name without a prefix takes the same lookup.
  const XMLCh* uri = dom ? ZemXmlElemOrdering::getNsUri(dom, name.getPrefix()) : nullptr;
  if (!uri) {
    zemDcSetRc(rc, ZEMRC_PARSE_ERROR, "Can't resolve prefix for qname.");
    return ZemDcObjectRef();
  }
  name.setUri(ZemDcUri(VobUniString(uri)));
  return zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, name);
}

namespace {

// The document's XML Schema knows the type the name stands for; a
// document without XML Schema accepts every name.
bool isKnownType(VobRc& rc, ZemDcXmlTypeHandlerField& field, const ZemDcXmlName& name) {
  ZemDcXmlDoc* doc = field.getXmlDoc();
  ZEMDC_XML_CHECK(doc);
  const ZemXmlSchema& schema = doc->getSchema();
  // Decided before the lookup, which would find no types in such a document.
  if (!schema.isXmlSchema()) return true;
  const VobUniString& uri = name.getUri().get();
  if (schema.findSchTypeDef(name.getLocalPart().c_str(), uri.c_str())) return true;
  zemDcSetRcBuilt(rc, 20023, [&] {
    return VobInsert::subst(
        "Can't set xsi:type, XML Schema type is unknown: local name '%s',URI %s.",
        VobUniInsert(name.getLocalPart().toUString()), VobUniInsert(uri.toUString()));
  });
  return false;
}

}  // namespace

VobUniString ZemDcXmlQNameTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                              ZemDcObjectRef& value, uint32_t) {
  ZEMDC_XML_CHECK(field);
  ZemDcObjectRef qname = value->getObjectOfType(rc, ZEMDC_XMLQNAME, 0, VobFastHeapRef());
  if (!qname) zemThrowRcCore(rc);
  // Hands the converted value back to the caller, so a string passed in is replaced by the QName
  // made from it.
  value = qname;
  ZemDcXmlName name = static_cast<ZemDcXmlQName*>(qname->cast(ZEMDC_XMLQNAME))->getXmlName();
  ZemDcXmlElem* element = field->getXmlElem();
  ZEMDC_XML_CHECK(element);
  // Stays at the largest int32 when the URI is already known; otherwise the lookup supplies the
  // level that createNsDecl gets.
  int32_t level = 2147483647;
  if (name.getUri().isUnknown()) level = element->resolveUriForName(name, false);
  // Tested a second time because resolveUriForName may have filled in the URI of name.
  if (name.getUri().isUnknown()) {
    zemDcSetRcBuilt(rc, ZEMRC_INVALID_QNAME, [&] {
      return VobInsert::subst("Can't resolve prefix '%s' to URI.",
                              VobUniInsert(name.getPrefix().toUString()));
    });
    return VobUniString();
  }
  // Must precede createNsDecl, so that a refused type name leaves no new declaration on the
  // element.
  if (static_cast<const ZemDcXmlQNameTypeInfo&>(getTypeInfo()).isXsiType() &&
      !isKnownType(rc, *field, name))
    return VobUniString();
  VobUniString prefix;
  const bool declared = element->createNsDecl(rc, name, level, prefix);
  if (!rc.isOk()) return VobUniString();
  // A refusal without an error in rc is a case of its own and gets its return code here.
  if (!declared) {
    zemDcSetRc(rc, 20021,
               "Cannot create XML namespace declaration for QName, XML element uses different "
               "default namespace declaration.");
    return VobUniString();
  }
  // The prefix comes from createNsDecl and can differ from the one in the name: p:item is written
  // as q:item if the element gives q for that URI.
  return ZemDcXmlName::composeQName(prefix, name.getLocalPart());
}
