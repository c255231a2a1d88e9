// The base of the value handlers, and the handlers of complex types.
#include <xercesc/util/XMLChar.hpp>

#include "core/rc_set.h"
#include "xmltypes/check.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_type_handlers.h"

// The type information is held by plain pointer and not owned, so it must outlive the handler.
ZemDcXmlTypeHandler::ZemDcXmlTypeHandler(ZemDcXmlTypeInfo& typeInfo, const VobFastHeapRef& heap)
    : typeInfo_(&typeInfo), heap_(heap) {}

ZemDcXmlTypeHandler::~ZemDcXmlTypeHandler() = default;

// The handler deletes itself, so it must have been created with new and must not be touched after
// this call.
void ZemDcXmlTypeHandler::unreferenced() { delete this; }

// A handler working as the content of a complex type is given that type's information, which then
// wins over its own. A DATE handler inside a complex type thus reports the complex type's settable
// list, RAWGROUP included.
const ZemDcComplexType& ZemDcXmlTypeHandler::getComplexType(
    const ZemDcXmlTypeHandlerField*, FieldType kind, const ZemDcXmlComplexTypeInfo* complexInfo) {
  if (complexInfo) return complexInfo->getComplexType(kind);
  return typeInfo_->getComplexType(kind);
}

// ---- element-only content ----

void ZemDcXmlElemOnlyTypeHandler::setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                           const ZemDcObjectRef& value, uint32_t) {
  rc.setOk();
  // An empty reference clears the field instead of being converted.
  if (!value) {
    field->emptyField(rc);
    return;
  }
  ZemDcObjectRef text = value->getObjectOfType(rc, ZEMDC_STRING, 0, VobFastHeapRef());
  // When the conversion fails the field keeps its old text, and rc stays as the conversion left
  // it.
  if (!text) return;
  const VobUniString& chars = static_cast<ZemDcString*>(text->cast(ZEMDC_STRING))->getString();
  // Whitespace between child elements is legal here: a line break with indentation is stored
  // unchanged, while "x" ends with error 20021.
  if (!chars.empty() && !xercesc::XMLChar1_0::isAllSpaces(chars.data(), chars.length())) {
    zemDcSetRc(rc, 20021, "XML element does not allow character data.");
    return;
  }
  field->setFieldText(rc, chars);
}

// Element-only content has no typed value, so asking for one is a programming error and throws
// instead of setting rc.
ZemDcObjectRef ZemDcXmlElemOnlyTypeHandler::getValue(VobRc&, ZemDcXmlTypeHandlerField*, ZemDcTypeId,
                                                     uint32_t) {
  zemThrowCheck("0", __LINE__, kZemDcXmlTypesUnit);
}

const ZemDcComplexType& ZemDcXmlElemOnlyTypeHandler::getComplexType(
    const ZemDcXmlTypeHandlerField*, FieldType kind, const ZemDcXmlComplexTypeInfo*) {
  return getTypeInfo().getComplexType(kind);
}

// ---- simple or mixed content ----

ZemDcXmlComplexTypeHandler::ZemDcXmlComplexTypeHandler(ZemDcXmlComplexTypeInfo& info,
                                                       const VobFastHeapRef& heap)
    : ZemDcXmlTypeHandler(info, heap),
      content_(info.getContentTypeInfo().createTypeHandler(heap)) {}

// The content handler converts and writes directly to the caller's field; this class adds no step
// of its own.
void ZemDcXmlComplexTypeHandler::setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                          const ZemDcObjectRef& value, uint32_t options) {
  content_->setValue(rc, field, value, options);
}

ZemDcObjectRef ZemDcXmlComplexTypeHandler::getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                    ZemDcTypeId type, uint32_t options) {
  return content_->getValue(rc, field, type, options);
}

// Passes its own type information along so that the content handler answers for the complex type
// and not for the bare content. The cast holds because the constructor accepts only a
// ZemDcXmlComplexTypeInfo.
const ZemDcComplexType& ZemDcXmlComplexTypeHandler::getComplexType(
    const ZemDcXmlTypeHandlerField* field, FieldType kind, const ZemDcXmlComplexTypeInfo*) {
  return content_->getComplexType(field, kind,
                                  &static_cast<const ZemDcXmlComplexTypeInfo&>(getTypeInfo()));
}
