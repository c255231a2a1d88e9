// One member type of a union field: the field's text read and written under
// that type.
#include "xmltypes/check.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_type.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

ZemDcXmlUnionMember::ZemDcXmlUnionMember(ZemDcXmlUnion& owner, ZemDcXmlTypeInfo& info)
    : union_(owner), info_(info), handler_(info.createTypeHandler(VobFastHeapRef())) {}

ZemDcXmlUnionMember::~ZemDcXmlUnionMember() = default;

bool ZemDcXmlUnionMember::checkValid(VobRc& rc) const {
  if (!invalid_) return true;
  rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD), std::string("Union object is invalid."));
  return false;
}

void ZemDcXmlUnionMember::invalidate() {
  invalid_ = true;
  if (getRefCount() == 0) {
    delete this;
    return;
  }
  handler_ = ZemDcXmlTypeHandlerRef();
}

void ZemDcXmlUnionMember::setDirty() {
  if (handler_) handler_->reset();
}

void ZemDcXmlUnionMember::referenced() {
  if (invalid_) zemThrowCheck("isValid()", __LINE__, kZemDcXmlTypesUnit);
  union_.addRef();
}

void ZemDcXmlUnionMember::unreferenced() {
  const bool invalid = invalid_;
  // The union may go with this reference; it is not touched afterwards.
  union_.delRef();
  if (invalid && getRefCount() == 0) delete this;
}

// ---- reading ----

bool ZemDcXmlUnionMember::hasActualValue() const {
  if (invalid_) return false;
  VobRc own;
  ZemDcObjectRef value = handler_->getValue(own, &union_.getField(), ZEMDC_NONE, 0);
  return own.isOk();
}

const ZemDcComplexType& ZemDcXmlUnionMember::getComplexType() const {
  if (invalid_) return info_.getComplexType(ZemDcXmlTypeHandler::FT_UNION_MEMBER);
  return handler_->getComplexType(&union_.getField(), ZemDcXmlTypeHandler::FT_UNION_MEMBER,
                                  nullptr);
}

ZemDcObjectRef ZemDcXmlUnionMember::clone(const VobFastHeapRef& heap, uint32_t options) const {
  if (invalid_) return ZemDcObjectRef();
  VobRc own;
  ZemDcObjectRef value = handler_->getValue(own, &union_.getField(), ZEMDC_NONE, options);
  if (own.isError() || !value) return ZemDcObjectRef();
  return value->clone(heap, options);
}

ZemDcObjectRef ZemDcXmlUnionMember::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  if (!checkValid(rc)) return ZemDcObjectRef();
  return handler_->getValue(rc, &union_.getField(), type, 0);
}

ZemDcObjectRef ZemDcXmlUnionMember::convert(VobRc& rc, const VobFastHeapRef&, ZemDcTypeId type,
                                            uint32_t) const {
  return getSupportedType(rc, type);
}

ZemRef<ZemDcDefinition> ZemDcXmlUnionMember::getDef() const {
  return ZemDataCore::get().getUnionMemberDef(*this);
}

// ---- writing ----

void ZemDcXmlUnionMember::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  if (!checkValid(rc)) return;
  handler_->setValue(rc, &union_.getField(), value, options);
  if (rc.isOk()) union_.setCurrentMember(this);
}

void ZemDcXmlUnionMember::setNothing() {
  if (!invalid_ && hasActualValue()) union_.setNothing();
}

void ZemDcXmlUnionMember::write(VobRc& rc, ZemDataBuffer&, const ZemEncoding&, uint32_t) {
  rc.setRc(static_cast<int32_t>(ZEMRC_FORMAT_ERROR), std::string("Can't write union member."));
}

// ---- as a field ----

ZemDcRef<ZemDcField> ZemDcXmlUnionMember::getParent() const {
  if (invalid_) return ZemDcRef<ZemDcField>();
  return ZemDcRef<ZemDcField>(union_.getField().getField());
}

void ZemDcXmlUnionMember::getPathItem(ZemDcPathItem& item) const {
  const ZemSchTypeDef& type = info_.getTypeDef();
  ZemDcXmlName name(VobUniString(type.getQName()), true);
  name.setUri(ZemDcUri(VobUniString(type.getNamespaceUri())));
  if (!invalid_) {
    if (ZemDcXmlElem* element = union_.getField().getXmlElem())
      name.setPrefix(element->getTranslPrefix(name, false));
  }
  item.set(ZemDcPathItem::TYPE_FIELD, name.getName(), -1, VobUniString(), ZemDcRef<ZemDcValue>());
}
