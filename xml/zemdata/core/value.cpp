/*
 * Supplies the shared rules for comparing, casting and cloning values. The static comparisons
 * settle missing operands first and then hand over to the object's own method, while equality is
 * derived from ordering through small lookup tables. An operand that cannot be compared yields its
 * own result instead of an error.
 */
#include "zemdata/value.h"

ZemDcComparable::CompareResult ZemDcComparable::invert(CompareResult result) {
  // Indexed by the numeric value of the result, so the entries must follow the enumerator order.
  static const CompareResult kInverted[] = {CMP_EQUAL, CMP_GREATER, CMP_LESS, CMP_NOT_COMPARABLE};
  return kInverted[result];
}

ZemDcComparable::EqualResult ZemDcComparable::negate(EqualResult result) {
  // Not comparable stays as it is, so negating an equality test does not turn it into a match.
  static const EqualResult kNegated[] = {EQ_NOT_EQUAL, EQ_EQUAL, EQ_NOT_COMPARABLE};
  return kNegated[result];
}

ZemDcComparable::EqualResult ZemDcComparable::toEqualResult(CompareResult result) {
  static const EqualResult kEqual[] = {EQ_EQUAL, EQ_NOT_EQUAL, EQ_NOT_EQUAL, EQ_NOT_COMPARABLE};
  return kEqual[result];
}

ZemDcComparable::EqualResult ZemDcComparable::equal(const ZemDcObjectRef& other,
                                                    const ZemDcCompareParams* params) const {
  ZemDcRef<ZemDcComparable> comparable(other);
  // Another object that is no ZemDcComparable, or a null one, ends here before compare is called.
  if (!comparable) return EQ_NOT_COMPARABLE;
  return toEqualResult(compare(other, params));
}

// Missing values sort first: two are equal, and one alone is less than any value.
ZemDcComparable::CompareResult ZemDcComparable::compare(const ZemDcObjectRef& a,
                                                        const ZemDcObjectRef& b,
                                                        const ZemDcCompareParams* params) {
  const bool hasA = a.hasValue();
  const bool hasB = b.hasValue();
  if (!hasA || !hasB) return !hasA && !hasB ? CMP_EQUAL : (!hasA ? CMP_LESS : CMP_GREATER);
  ZemDcRef<ZemDcComparable> comparable(a);
  if (!comparable) return CMP_NOT_COMPARABLE;
  return comparable->compare(b, params);
}

// One missing operand means not equal, rather than not comparable.
ZemDcComparable::EqualResult ZemDcComparable::equal(const ZemDcObjectRef& a,
                                                    const ZemDcObjectRef& b,
                                                    const ZemDcCompareParams* params) {
  const bool hasA = a.hasValue();
  const bool hasB = b.hasValue();
  if (!hasA || !hasB) return !hasA && !hasB ? EQ_EQUAL : EQ_NOT_EQUAL;
  ZemDcRef<ZemDcComparable> comparable(a);
  if (!comparable) return EQ_NOT_COMPARABLE;
  return comparable->equal(b, params);
}

void* ZemDcComparable::cast(ZemDcTypeId id) {
  return id == ZEMDC_COMPARABLE ? this : ZemDcObject::cast(id);
}

void* ZemDcValue::cast(ZemDcTypeId id) { return id == ZEMDC_VALUE ? this : ZemDcObject::cast(id); }

// The share option wins whatever the heap. Without it, a null heap refuses sharing, and otherwise
// both must be the same heap.
bool ZemDcValue::canSharedOnClone(uint32_t options, const VobFastHeapRef& heap) const {
  if (options & ZemDcOptions::SHARE_ON_CLONE) return true;
  if (!heap) return false;
  return heap.get() == getFastHeap().get();
}

// Null in gives null out. The clone is asked for with options 0, so sharing is not requested.
ZemDcRef<ZemDcValue> zemDcCloneAsValue(const ZemDcRef<ZemDcValue>& value,
                                       const VobFastHeapRef& heap) {
  if (!value) return ZemDcRef<ZemDcValue>();
  VobNullRc rc;
  return ZemDcRef<ZemDcValue>(rc, value->clone(heap, 0));
}
