/*
 * Keeps the elements of a repeating field in a map ordered by index, making an element the first
 * time its index is asked for. A slot in the map does not make an element part of the array:
 * length_ decides that, and slots at or past it stay empty for reuse. Access by index passes a
 * range check and then createAt, while an element that gains a value reports its index back
 * through childStateChanged. The copying methods walk the map upwards and rely on its order to
 * stop at length_.
 */
#include "zemfmt/raw_array.h"

#include "vobutil/insert.h"
#include "zemdata/field_path.h"
#include "zemdata/options.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

#include "containers/raw_rc.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcraw";
}  // namespace

// The array owns its elements outright and deletes them directly, since outside references are
// counted on the root and not on the element.
void ZemDcRawArray::Slot::operator()(ZemDcRawField* element) const { delete element; }

ZemDcRawArray::ZemDcRawArray(const VobDataDef& def, const ZemDcRawFieldType* type, bool noDefHold)
    : ZemDcRawParent(def, type, noDefHold) {}

ZemDcRawArray::ZemDcRawArray(ZemDcRawParent& parent, const VobDataDef& def,
                             const VobGroupItem* item, int32_t arrayIndex,
                             const ZemDcRawFieldType* type)
    : ZemDcRawParent(parent, def, item, arrayIndex, type) {}

ZemDcRawArray::ZemDcRawArray(const ZemDcRawArray& source, ZemDcRawParent* parent,
                             int32_t arrayIndex, uint32_t options)
    : ZemDcRawParent(source, parent, arrayIndex, options) {}

ZemDcRawArray::~ZemDcRawArray() = default;

void* ZemDcRawArray::cast(ZemDcTypeId id) {
  if (id == ZEMDC_RAWARRAY) return this;
  // The pointer must become ZemDcArray before it turns into void, or the caller would get the
  // address of the wrong base part.
  if (id == ZEMDC_ARRAY) return static_cast<ZemDcArray*>(this);
  return ZemDcRawParent::cast(id);
}

const ZemDcComplexType& ZemDcRawArray::getComplexType() const {
  return getType()->getArrayComplexType();
}

VobFastHeapRef ZemDcRawArray::createDefaultHeap() const { return VobFastHeap::create(0); }

uint32_t ZemDcRawArray::getActualLen() const {
  // Searching from the highest index makes the first hit the last element with a value. With
  // length 5 and values at 0 and 2 the result is 3.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->first < length_ && it->second->hasActualValue()) return it->first + 1;
  return 0;
}

void ZemDcRawArray::setLen(uint32_t length) {
  // Growing makes no elements: going from 2 to 5 changes the number alone.
  if (length < length_) {
    // Clear from the end; the elements stay for later use.
    for (auto it = elements_.lower_bound(length); it != elements_.end(); ++it)
      if (it->first < length_) it->second->setNothing();
  }
  // Changed after the loop, which needs the old length to tell which elements are to be cleared.
  length_ = length;
}

void ZemDcRawArray::expand(int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) >= length_)
    setLen(static_cast<uint32_t>(index) + 1);
}

// Neither checks the index nor touches length_; callers with an index from outside run
// isValidIndex first. The element shares the group item of the array, which is null under a root
// array.
ZemDcRawField* ZemDcRawArray::createAt(uint32_t index) {
  auto& slot = elements_[index];
  if (!slot) {
    const VobGroupItem* item = getGroupItem();
    slot.reset(getType()->create(*this, getDataDef(), item, static_cast<int32_t>(index)));
  }
  return slot.get();
}

ZemDcRef<ZemDcRawField> ZemDcRawArray::getRawAt(uint32_t index) {
  return ZemDcRef<ZemDcRawField>(createAt(index));
}

bool ZemDcRawArray::isValidIndex(uint32_t index) const {
  return index <= static_cast<uint32_t>(ZemDcArray::MAX_INDEX) &&
         index <= getArrayLenRange().getMax();
}

ZemDcObjectRef ZemDcRawArray::getAt(VobRc& rc, uint32_t index, uint32_t options) {
  if (!isValidIndex(index)) {
    zemRawSetRc(rc, ZEMRC_INVALID_INDEX, !(options & ZemDcOptions::NO_INDEX_MESSAGE),
                [&] { return VobInsert::subst("Invalid array index: %s.", VobIntInsert(index)); });
    return ZemDcObjectRef();
  }
  // An index past length_ but within the range still yields an element, and the length stays as it
  // was.
  return ZemDcObjectRef(createAt(index));
}

void ZemDcRawArray::setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value,
                          uint32_t options) {
  if (!isValidIndex(index)) {
    zemRawSetRc(rc, ZEMRC_INVALID_INDEX, true,
                [&] { return VobInsert::subst("Invalid array index: %s.", VobIntInsert(index)); });
    return;
  }
  createAt(index)->set(rc, value, options);
}

ZemUtRange ZemDcRawArray::getArrayLenRange() const {
  // A root has no cardinality to obey. The base would answer 1 to 1, and isValidIndex would then
  // refuse index 2 and up.
  if (isRoot()) return ZemUtRange(0, ZemUtRange::kUnbounded);
  return ZemDcRawField::getArrayLenRange();
}

void ZemDcRawArray::write(VobRc& rc, ZemDataBuffer&, const ZemEncoding&, uint32_t) {
  zemRawSetRc(rc, ZEMRC_NOT_SUPPORTED, true,
              [] { return "Unsupported feature: writing a raw array field."; });
}

// Asking may add slot 0 even though the method is const, but length_ does not change.
bool ZemDcRawArray::hasValue() const {
  if (hasActualValue()) return true;
  // Whether a first element could stand from defaults alone.
  return const_cast<ZemDcRawArray*>(this)->createAt(0)->hasValue();
}

// An element is required below the lower bound, or when it or a later one within the length holds
// a value, so that no gap opens before it. With lower bound 1, length 5 and a value at 3 alone,
// elements 0 to 3 are required and 4 is not.
bool ZemDcRawArray::isRequiredElement(int32_t index) const {
  if (index < 0) return false;
  const auto position = static_cast<uint32_t>(index);
  if (position < getArrayLenRange().getMin()) return true;
  if (position >= length_) return false;
  for (auto it = elements_.lower_bound(position); it != elements_.end() && it->first < length_;
       ++it)
    if (it->second->hasActualValue()) return true;
  return false;
}

void ZemDcRawArray::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(this), value, options);
}

ZemDcRawField* ZemDcRawArray::import(ZemDcRawParent* parent, const VobFastHeapRef& heap,
                                     int32_t arrayIndex, uint32_t options) const {
  auto* copy = new (heap) ZemDcRawArray(*this, parent, arrayIndex, options);
  copy->setFastHeap(heap);
  copy->length_ = length_;
  // The copies arrive with their values in place and report nothing; the count of set children
  // came with the copied base.
  for (const auto& [index, element] : elements_) {
    if (index >= length_) break;
    copy->elements_[index].reset(element->import(copy, heap, static_cast<int32_t>(index), options));
  }
  return copy;
}

void ZemDcRawArray::copyValuesFrom(const ZemDcRawField& source, uint32_t options) {
  ZEM_CHECK(source.isArray(), kFile);
  const auto& from = static_cast<const ZemDcRawArray&>(source);
  // The old values go first, so the source must be another array. A source of length 4 with a
  // value at 1 alone makes this array use element 1, and the last setLen restores the empty tail.
  setLen(0);
  for (const auto& [index, element] : from.elements_) {
    if (index >= from.length_) break;
    if (element->hasActualValue()) createAt(index)->copyValuesFrom(*element, options);
  }
  setLen(from.length_);
}
