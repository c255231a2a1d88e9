// The type information and the handler of XML union types.
#include "zemdata/xml_union.h"

#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

ZemDcXmlUnionTypeInfo::ZemDcXmlUnionTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type)
    : ZemDcXmlSimpleTypeInfo(type), valueLen_(0, 0), arrayLen_(1, 1) {
  for (const VobSchSimpleTypeDef* member : type.getItemType()) {
    ZemDcXmlTypeInfo& info =
        getTypeInfo(lock, ZemSchTypeDef::cast(const_cast<VobSchSimpleTypeDef&>(*member)));
    members_.push_back(&info);
    const ZemDcComplexType& value = info.getValueComplexType();
    // Each settable type once, in member order.
    const ZemDcTypeIdList& settable = value.getCanSetTypes();
    for (uint32_t i = 0; i < settable.size(); ++i)
      if (!canSet_.isMember(settable.at(i))) canSet_.add(settable.at(i));
    const ZemUtRange length = info.getValueLenRange();
    if (length.getMax() > valueLen_.getMax()) valueLen_ = ZemUtRange(0, length.getMax());
    arrayLen_.join(info.getArrayLenRange());
  }
  supported_.add(ZEMDC_XMLUNION);
  valueType_.set(ZEMDC_XMLUNION, ZEMDC_NONE, nullptr, &supported_, &canSet_);
}

ZemDcXmlTypeHandlerRef ZemDcXmlUnionTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlUnionTypeHandler>(heap, *this);
}

ZemDcObjectRef ZemDcXmlUnionTypeInfo::parseValue(VobRc& rc, const VobUniString& text,
                                                 uint32_t options) {
  for (ZemDcXmlTypeInfo* member : members_) {
    ZemDcObjectRef value = member->parseValue(rc, text, options);
    if (rc.isOk()) return value;
    rc.setOk();
  }
  rc.setRc(static_cast<int32_t>(ZEMRC_PARSE_ERROR),
           std::string("Can't parse default value for union."));
  return ZemDcObjectRef();
}

VobUniString ZemDcXmlUnionTypeInfo::getDefaultSampleValue(const VobUniString& name,
                                                          int32_t& counter) {
  return members_.empty() ? VobUniString() : members_.front()->getSampleValue(name, counter);
}

// ---- the handler ----

ZemDcXmlUnionTypeHandler::~ZemDcXmlUnionTypeHandler() {
  if (union_) union_->invalidate();
}

ZemDcXmlUnion& ZemDcXmlUnionTypeHandler::getUnion(ZemDcXmlTypeHandlerField& field) {
  if (!union_) {
    auto& info = static_cast<ZemDcXmlUnionTypeInfo&>(getTypeInfo());
    union_ = new (VobFastHeapRef{}) ZemDcXmlUnion(info, field);
  }
  return *union_;
}

void ZemDcXmlUnionTypeHandler::setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                        const ZemDcObjectRef& value, uint32_t options) {
  static_cast<ZemDcSettable&>(getUnion(*field)).set(rc, value, options);
}

ZemDcObjectRef ZemDcXmlUnionTypeHandler::getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                  ZemDcTypeId type, uint32_t options) {
  ZemDcXmlUnion& owner = getUnion(*field);
  if (type == ZEMDC_NONE) return ZemDcObjectRef(owner.getCurrentValue(rc));
  return static_cast<ZemDcSettable&>(owner).getObjectOfType(rc, type, options, VobFastHeapRef());
}

const ZemDcComplexType& ZemDcXmlUnionTypeHandler::getComplexType(
    const ZemDcXmlTypeHandlerField* field, FieldType kind,
    const ZemDcXmlComplexTypeInfo* complexInfo) {
  if (!field) return ZemDcXmlTypeHandler::getComplexType(field, kind, complexInfo);
  return getUnion(const_cast<ZemDcXmlTypeHandlerField&>(*field)).getComplexType(kind, complexInfo);
}

void ZemDcXmlUnionTypeHandler::reset() {
  if (union_) union_->setDirty();
}
