/*
 * Keeps the elements as references in a vector, where a null reference is a valid element. Reading
 * past the end is an error, while writing there lengthens the array. Copy construction shares the
 * element objects, whereas clone copies them unless sharing is asked for.
 */
#include "zemdata/array.h"

#include "vobutil/insert.h"
#include "zemutil/return_codes.h"

ZemDcObjectArray::ZemDcObjectArray(const ZemDcObjectArray& other)
    : ZemDcObject(), ZemDcArray(), ZemDcValue(), elements_(other.elements_) {}

ZemDcObjectArray::~ZemDcObjectArray() = default;

// Affects capacity only; the length stays, and a smaller request does nothing.
void ZemDcObjectArray::reserve(uint32_t n) {
  if (elements_.capacity() < n) elements_.reserve(n);
}

ZemDcObjectRef ZemDcObjectArray::getAt(VobRc& rc, uint32_t index, uint32_t) {
  if (index >= elements_.size()) {
    // Set with its text whatever the kind of the return code.
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_PARAM),
             VobInsert::subst("Array index out of bounds: %s.", VobIntInsert(index)));
    return ZemDcObjectRef();
  }
  return elements_[index];
}

void ZemDcObjectArray::setAt(VobRc&, uint32_t index, const ZemDcObjectRef& value, uint32_t) {
  // Setting index 5 of an empty array gives length 6, with nulls at 0 to 4. The sum is made in
  // size_t so that it is not cut to 32 bits.
  if (index >= elements_.size()) elements_.resize(static_cast<size_t>(index) + 1);
  elements_[index] = value;
}

const ZemDcComplexType& ZemDcObjectArray::getComplexType() const {
  return ZemDcComplexTypeHelper::getObjectArray();
}

void* ZemDcObjectArray::cast(ZemDcTypeId id) {
  switch (id) {
    case ZEMDC_OBJECTARRAY:
      return this;
    case ZEMDC_ARRAY:
      // The result travels as void*, so it must already point to the requested base; that base may
      // lie at another address than the object itself.
      return static_cast<ZemDcArray*>(this);
    case ZEMDC_VALUE:
      return static_cast<ZemDcValue*>(this);
    default:
      return ZemDcObject::cast(id);
  }
}

ZemDcObjectRef ZemDcObjectArray::clone(const VobFastHeapRef& heap, uint32_t options) const {
  // Sharing returns this same object and ignores the heap, so later changes show through both
  // references.
  if (options & ZemDcOptions::SHARE_ON_CLONE)
    return ZemDcObjectRef(static_cast<ZemDcObject*>(const_cast<ZemDcObjectArray*>(this)));
  ZemDcRef<ZemDcObjectArray> copy = zemDcCreate<ZemDcObjectArray>(heap);
  copy->elements_.resize(elements_.size());
  // A null element stays null in the copy.
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i]) copy->elements_[i] = elements_[i]->clone(heap, options);
  return copy;
}
