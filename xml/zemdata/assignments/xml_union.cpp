// The union object of a union-typed field: which member reads the text,
// writing through the members, member lookup and lifetime.
#include "zemdata/xml_union.h"

#include "zemdata/field_path.h"
#include "zemdata/xml_elem.h"
#include "zemdom/schema_type.h"
#include "zemutil/return_codes.h"

namespace {

void setInvalid(VobRc& rc) {
  rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD), std::string("Invalid union field."));
}

}  // namespace

// ---- the complex type of the current member ----

const ZemDcComplexType& ZemDcXmlUnionComplexType::current() const {
  ZemDcXmlUnionMember* member = union_.getCurrentValue();
  return member ? member->getComplexType() : union_.getTypeInfo().getValueComplexType();
}

ZemDcTypeId ZemDcXmlUnionComplexType::getValueType() const { return current().getValueType(); }
const ZemDcComplexType* ZemDcXmlUnionComplexType::getArrayElementType() const {
  return current().getArrayElementType();
}
const ZemDcTypeIdList& ZemDcXmlUnionComplexType::getSupportedTypes() const {
  return current().getSupportedTypes();
}
const ZemDcTypeIdList& ZemDcXmlUnionComplexType::getConvertToTypes() const {
  return current().getConvertToTypes();
}
const ZemDcTypeIdList& ZemDcXmlUnionComplexType::getCanSetTypes() const {
  return union_.getTypeInfo().getValueComplexType().getCanSetTypes();
}

// ---- construction and lifetime ----

ZemDcXmlUnion::ZemDcXmlUnion(ZemDcXmlUnionTypeInfo& info, ZemDcXmlTypeHandlerField& field)
    : info_(info), field_(field), type_(*this) {
  const std::vector<ZemDcXmlTypeInfo*>& types = info.getMemberTypeInfos();
  count_ = static_cast<uint32_t>(types.size());
  members_ = new ZemDcXmlUnionMember*[count_ > 0 ? count_ : 1];
  for (uint32_t i = 0; i < count_; ++i)
    members_[i] = new (VobFastHeapRef{}) ZemDcXmlUnionMember(*this, *types[i]);
}

ZemDcXmlUnion::~ZemDcXmlUnion() {
  releaseMembers();
  delete fieldType_;
}

void ZemDcXmlUnion::releaseMembers() {
  if (!members_) return;
  ZemDcXmlUnionMember** members = std::exchange(members_, nullptr);
  current_ = nullptr;
  for (uint32_t i = 0; i < count_; ++i) members[i]->invalidate();
  delete[] members;
}

void ZemDcXmlUnion::invalidate() {
  releaseMembers();
  // While the last release runs, that release deletes the union.
  if (getRefCount() == 0 && !releasing_) delete this;
}

void ZemDcXmlUnion::referenced() {
  if (!isValid() || holdsField_) return;
  if (ZemDcField* field = field_.getField()) {
    field->addRef();
    holdsField_ = true;
  }
}

void ZemDcXmlUnion::unreferenced() {
  // The field may hold the last reference to the handler, whose end
  // invalidates this union.
  releasing_ = true;
  if (std::exchange(holdsField_, false)) {
    if (ZemDcField* field = field_.getField()) field->delRef();
  }
  releasing_ = false;
  if (!isValid() && getRefCount() == 0) delete this;
}

bool ZemDcXmlUnion::checkValid(VobRc& rc) const {
  if (isValid()) return true;
  setInvalid(rc);
  return false;
}

// ---- the current member ----

void ZemDcXmlUnion::parse(VobRc& rc) {
  if (!checkValid(rc) || current_) return;
  for (uint32_t i = 0; i < count_; ++i) {
    if (members_[i]->hasActualValue()) {
      current_ = members_[i];
      return;
    }
  }
  rc.setRc(static_cast<int32_t>(ZEMRC_PARSE_ERROR), std::string("Can't parse union value."));
}

ZemDcXmlUnionMember* ZemDcXmlUnion::getCurrentValue() {
  VobRc dropped;
  return getCurrentValue(dropped);
}

ZemDcXmlUnionMember* ZemDcXmlUnion::getCurrentValue(VobRc& rc) {
  parse(rc);
  return current_;
}

void ZemDcXmlUnion::setDirty() {
  if (!isValid()) return;
  for (uint32_t i = 0; i < count_; ++i) members_[i]->setDirty();
  current_ = nullptr;
}

// ---- the data-core object ----

void* ZemDcXmlUnion::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLUNION) return this;
  if (id == ZEMDC_SETTABLE) return static_cast<ZemDcSettable*>(this);
  return ZemDcUnion::cast(id);
}

const ZemDcComplexType& ZemDcXmlUnion::getComplexType() const {
  auto* self = const_cast<ZemDcXmlUnion*>(this);
  if (self->getCurrentValue()) return type_;
  return info_.getValueComplexType();
}

bool ZemDcXmlUnion::hasActualValue() const {
  return const_cast<ZemDcXmlUnion*>(this)->getCurrentValue() != nullptr;
}

ZemDcObjectRef ZemDcXmlUnion::clone(const VobFastHeapRef& heap, uint32_t options) const {
  ZemDcXmlUnionMember* member = const_cast<ZemDcXmlUnion*>(this)->getCurrentValue();
  return member ? member->clone(heap, options) : ZemDcObjectRef();
}

ZemDcObjectRef ZemDcXmlUnion::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  ZemDcXmlUnionMember* member = const_cast<ZemDcXmlUnion*>(this)->getCurrentValue(rc);
  if (!member) return ZemDcObjectRef();
  return member->getObjectOfType(rc, type, 0, VobFastHeapRef());
}

ZemDcObjectRef ZemDcXmlUnion::convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                      uint32_t options) const {
  ZemDcXmlUnionMember* member = const_cast<ZemDcXmlUnion*>(this)->getCurrentValue(rc);
  if (!member) return ZemDcObjectRef();
  return member->getObjectOfType(rc, type, options, heap);
}

const ZemDcComplexType& ZemDcXmlUnion::getComplexType(ZemDcXmlTypeHandler::FieldType kind,
                                                      const ZemDcXmlComplexTypeInfo* complexInfo) {
  const ZemDcComplexType& ofKind =
      complexInfo ? complexInfo->getComplexType(kind) : info_.getComplexType(kind);
  ZemDcXmlUnionMember* member = getCurrentValue();
  if (!member) return ofKind;
  if (!fieldType_) fieldType_ = new ZemDcComplexTypeImpl(ofKind.getType(), ZEMDC_NONE, nullptr);
  const ZemDcComplexType& value = member->getComplexType();
  fieldSupported_.erase();
  fieldSupported_.add(value.getSupportedTypes());
  fieldSupported_.add(ZEMDC_XMLUNION);
  fieldType_->set(ofKind.getType(), value.getValueType(), value.getArrayElementType(),
                  &fieldSupported_, &ofKind.getCanSetTypes());
  fieldType_->setConvertToTypes(value.getConvertToTypes());
  return *fieldType_;
}

// ---- writing ----

void ZemDcXmlUnion::setNothing() {
  if (!isValid()) return;
  current_ = nullptr;
  VobRc dropped;
  field_.emptyField(dropped);
}

bool ZemDcXmlUnion::offer(const ZemDcObjectRef& value, uint32_t options) {
  for (uint32_t i = 0; i < count_ && isValid(); ++i) {
    VobRc own;
    static_cast<ZemDcSettable*>(members_[i])->set(own, value, options);
    if (own.isOk()) return true;
  }
  return false;
}

void ZemDcXmlUnion::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  if (!checkValid(rc)) return;
  if (offer(value, options | ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING)) return;
  if (offer(value, options)) return;
  rc.setRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED),
           std::string("Value can't be set to any of union members."));
}

// ---- members as fields ----

ZemDcRef<ZemDcField> ZemDcXmlUnion::getXmlField(VobRc& rc, const ZemDcXmlName& name) {
  if (!checkValid(rc)) return ZemDcRef<ZemDcField>();
  ZemDcXmlName resolved = name;
  if (ZemDcXmlElem* element = field_.getXmlElem()) element->resolveUriForName(resolved, false);
  if (resolved.getUri().isUnknown()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD),
             "Could not find URI for prefix:" + resolved.getPrefix().toString() + ".");
    return ZemDcRef<ZemDcField>();
  }
  for (uint32_t i = 0; i < count_; ++i) {
    const ZemSchTypeDef& type = members_[i]->getTypeInfo().getTypeDef();
    if (VobUniString(type.getNamespaceUri()).fastCompare(resolved.getUri().get()) == 0 &&
        VobUniString(type.getName()).fastCompare(resolved.getLocalPart()) == 0)
      return ZemDcRef<ZemDcField>(members_[i]);
  }
  rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD),
           "Unknown union member: " + name.getName().toString() + ";" +
               resolved.getUri().get().toString() + ".");
  return ZemDcRef<ZemDcField>();
}

ZemDcRef<ZemDcField> ZemDcXmlUnion::getField(VobRc& rc, const ZemDcPathItem& step, uint32_t) {
  return getXmlField(rc, ZemDcXmlName(step.getField(), true));
}

uint32_t ZemDcXmlUnion::getNumOfFields(uint32_t) const { return isValid() ? count_ : 0; }

ZemDcRef<ZemDcField> ZemDcXmlUnion::getFieldAt(VobRc& rc, uint32_t index, uint32_t) {
  if (!checkValid(rc)) return ZemDcRef<ZemDcField>();
  if (index >= count_) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_INDEX),
             zemFormatText1("Invalid array index: %s.", index));
    return ZemDcRef<ZemDcField>();
  }
  return ZemDcRef<ZemDcField>(members_[index]);
}
