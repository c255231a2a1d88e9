// The value interfaces: ZemDcComparable (ordering and equality) and
// ZemDcValue (the base of scalar values, with the rules for sharing a value
// instead of copying it on clone).
#pragma once
#include "zemdata/object.h"

class ZemDcCompareParams;

class ZEM_EXPORT ZemDcComparable : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_COMPARABLE;
  enum CompareResult { CMP_EQUAL = 0, CMP_LESS = 1, CMP_GREATER = 2, CMP_NOT_COMPARABLE = 3 };
  enum EqualResult { EQ_EQUAL = 0, EQ_NOT_EQUAL = 1, EQ_NOT_COMPARABLE = 2 };

  static CompareResult invert(CompareResult result);
  static EqualResult negate(EqualResult result);
  static EqualResult toEqualResult(CompareResult result);

  virtual CompareResult compare(const ZemDcObjectRef& other,
                                const ZemDcCompareParams* params) const = 0;
  // Not comparable when the other object has no Comparable part, else the
  // equal result of compare.
  virtual EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const;

  // Absent values first: both absent are equal, an absent one is less.
  static CompareResult compare(const ZemDcObjectRef& a, const ZemDcObjectRef& b,
                               const ZemDcCompareParams* params);
  static EqualResult equal(const ZemDcObjectRef& a, const ZemDcObjectRef& b,
                           const ZemDcCompareParams* params);

  void* cast(ZemDcTypeId id) override;
};

class ZEM_EXPORT ZemDcValue : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_VALUE;

  ZemDcTypeId getClassId() const override { return ZEMDC_VALUE; }
  void* cast(ZemDcTypeId id) override;
  bool hasActualValue() const override { return true; }
  bool shouldBeClonedOnSet() const override { return true; }
  // True with SHARE_ON_CLONE, or when the heap is this value's own heap.
  bool canSharedOnClone(uint32_t options, const VobFastHeapRef& heap) const;
  // A value of the type read from the text; a type without a text form
  // gives 20202 "Can not create %s from a string.".
  static ZemDcRef<ZemDcValue> fromString(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                         const VobUniString& text, uint32_t options);
};

// The clone pattern of every value class: the same object when it may be
// shared, else a copy made by `copy` on the heap chosen for the clone.
template <typename T, typename Copy>
ZemDcObjectRef zemDcCloneValue(const T& value, const VobFastHeapRef& heap, uint32_t options,
                               Copy copy) {
  if (value.canSharedOnClone(options, heap))
    return ZemDcObjectRef(static_cast<ZemDcObject*>(const_cast<T*>(&value)));
  return copy(value.getFastHeapToClone(heap, options));
}

// The cast of a class that is a ZemDcComparable and a ZemDcValue: its own
// id gives the object, 3 and 6 their parts, 1 the root.
template <typename T>
void* zemDcCastComparableValue(T* self, ZemDcTypeId id) {
  if (id == T::TYPE_ID) return self;
  if (id == ZEMDC_COMPARABLE) return static_cast<ZemDcComparable*>(self);
  if (id == ZEMDC_VALUE) return static_cast<ZemDcValue*>(self);
  return self->ZemDcObject::cast(id);
}

// A clone of the value on the heap with options 0, or null for null; for
// holders that must not share their value with their copies.
ZEM_EXPORT ZemDcRef<ZemDcValue> zemDcCloneAsValue(const ZemDcRef<ZemDcValue>& value,
                                                  const VobFastHeapRef& heap);
