/*
 * Represents one position of an array as an object that can be read and set. It keeps the array
 * and the index but not the value, so each read looks up the present element and each write goes
 * to the array's setAt. A view may therefore exist for a position the array does not have yet.
 */
#include "zemdata/array.h"

ZemDcArrayElement::ZemDcArrayElement(const ZemDcRef<ZemDcArray>& array, uint32_t index)
    : array_(array), index_(index), type_(ZemDcComplexTypeHelper::getNothing()) {}

ZemDcArrayElement::ZemDcArrayElement(const ZemDcArrayElement& other)
    : ZemDcObject(),
      ZemDcSettable(),
      array_(other.array_),
      index_(other.index_),
      type_(other.type_) {}

ZemDcArrayElement::~ZemDcArrayElement() = default;

// Checks only the general index range, not the array's length. The cast turns 0xFFFFFFFF into -1,
// which is refused.
ZemDcObjectRef ZemDcArrayElement::getAt(VobRc& rc, const ZemDcRef<ZemDcArray>& array,
                                        uint32_t index, uint32_t options) {
  ZemDcArray::checkIndex(rc, static_cast<int32_t>(index), options);
  if (rc.isError()) return ZemDcObjectRef();
  const VobFastHeapRef& heap = array->getFastHeap();
  return ZemDcObjectRef(zemDcCreate<ZemDcArrayElement>(heap, array, index));
}

// Drops the lookup error, so that a position past the end reads as having no value.
ZemDcObjectRef ZemDcArrayElement::current() const {
  VobNullRc rc;
  return array_->getAt(rc, index_, 0);
}

// The proxied type is renewed on each call, because the element may have been replaced by one of
// another type.
const ZemDcComplexType& ZemDcArrayElement::getComplexType() const {
  ZemDcObjectRef value = current();
  type_.setProxiedType(value ? &value->getComplexType() : nullptr);
  return type_;
}

bool ZemDcArrayElement::hasValue() const {
  ZemDcObjectRef value = current();
  return value && value->hasValue();
}

bool ZemDcArrayElement::hasActualValue() const {
  ZemDcObjectRef value = current();
  return value && value->hasActualValue();
}

// Clones the element's value; the copy is no longer tied to the array.
ZemDcObjectRef ZemDcArrayElement::clone(const VobFastHeapRef& heap, uint32_t options) const {
  ZemDcObjectRef value = current();
  return value ? value->clone(heap, options) : ZemDcObjectRef();
}

void* ZemDcArrayElement::cast(ZemDcTypeId id) {
  return id == ZEMDC_ARRAYELEMENT ? this : ZemDcSettable::cast(id);
}

// Stores a null reference at the position; the array is not shortened.
void ZemDcArrayElement::setNothing() {
  VobNullRc rc;
  array_->setAt(rc, index_, ZemDcObjectRef(), 0);
}

void ZemDcArrayElement::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  array_->setAt(rc, index_, value, options);
}

ZemDcObjectRef ZemDcArrayElement::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  return convert(rc, getFastHeap(), type, 0);
}

ZemDcObjectRef ZemDcArrayElement::convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                          uint32_t options) const {
  // Unlike current(), this reports a failed lookup to the caller. A null element is returned as
  // null without an error.
  ZemDcObjectRef value = array_->getAt(rc, index_, 0);
  if (rc.isError() || !value) return value;
  return value->getObjectOfType(rc, type, options, heap);
}
