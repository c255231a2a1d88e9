// XML elements: typed values through the type handler, structural
// assignment, and the switch of the schema type by xsi:type.
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "core/rc_set.h"
#include "vobutil/error.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::SchemaSymbols;

namespace {
// Values that are copied into the element structure by structure.
bool isStructured(const ZemDcObject& value) {
  return value.canCast(ZEMDC_XMLDOC) || value.canCast(ZEMDC_RAWGROUP) ||
         value.canCast(ZEMDC_XMLELEM);
}
}  // namespace

void ZemDcXmlElem::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  if (value && isStructured(*value)) {
    ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(static_cast<ZemDcField*>(this)), value,
                                     options);
    return;
  }
  getTypeHandler().setValue(rc, this, value,
                            getXmlDoc()->getBinOption(options, ZemDcOptions::OPT_BINARY_BASE64));
}

ZemDcObjectRef ZemDcXmlElem::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  auto* self = const_cast<ZemDcXmlElem*>(this);
  return getTypeHandler().getValue(
      rc, self, type, self->getXmlDoc()->getBinOption(0, ZemDcOptions::OPT_BINARY_BASE64));
}

ZemDcObjectRef ZemDcXmlElem::convert(VobRc& rc, const VobFastHeapRef&, ZemDcTypeId type,
                                     uint32_t options) const {
  auto* self = const_cast<ZemDcXmlElem*>(this);
  return getTypeHandler().getValue(
      rc, self, type, self->getXmlDoc()->getBinOption(options, ZemDcOptions::OPT_BINARY_BASE64));
}

const ZemDcComplexType& ZemDcXmlElem::getComplexType() const {
  VobNullRc ignored;
  const_cast<ZemDcXmlElem*>(this)->checkXsiType(ignored);
  return getTypeHandler().getComplexType(this, ZemDcXmlTypeHandler::FT_SINGLE_ELEM, nullptr);
}

void ZemDcXmlElem::checkXsiType(VobRc& rc) {
  if (xsiTypeChecked_) return;
  if (getXmlDoc()->getSchema().getSchemaType() != VobXmlSchema::XML_SCHEMA) return;
  const DOMElement* element = getElement();
  const char16_t* value =
      element ? element->getAttributeNS(SchemaSymbols::fgURI_XSI, SchemaSymbols::fgXSI_TYPE)
              : nullptr;
  if (value && *value) {
    ZemDcXmlName name;
    try {
      name = ZemDcXmlName(VobUniString(value), true);
      name.validate(rc);
    } catch (const VobError& error) {  // a malformed "uri(" form
      rc.setRc(static_cast<int32_t>(error.getReturnCode()), error.getErrorMessage(), 0);
    }
    if (rc.isError()) {
      const std::string reason = rc.getMsg() ? rc.getMsg() : "";
      zemDcSetRcBuilt(rc, ZEMRC_INVALID_QNAME,
                      [&] { return "xsi:type contains wrong QName: " + reason + "."; });
      return;
    }
    const char16_t* uri = ZemXmlElemOrdering::getNsUri(element, name.getPrefix());
    if (!uri) {
      zemDcSetRcBuilt(rc, ZEMRC_INVALID_QNAME, [&] {
        return "xsi:type contains wrong QName: cannot resolve " + name.getPrefix().toString() +
               " prefix to URI.";
      });
      return;
    }
    setType(rc, name.getLocalPart(), VobUniString(uri));
    if (rc.isError()) return;
    // The handler of the old type goes; the new one is made on first use.
    typeHandler_ = ZemDcXmlTypeHandlerRef();
  }
  xsiTypeChecked_ = true;
}
