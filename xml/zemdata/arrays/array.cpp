/*
 * Provides the array operations that need no knowledge of how elements are stored: checking an
 * index, writing into an element, copying and slicing. They work through getLen, setLen, getAt and
 * setAt, so a derived array that replaces these changes the shared operations too. Failures are
 * left in the return code, and the loops stop at the first one.
 */
#include "zemdata/array.h"

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemutil/return_codes.h"

void* ZemDcArray::cast(ZemDcTypeId id) { return id == ZEMDC_ARRAY ? this : ZemDcObject::cast(id); }

VobFastHeapRef ZemDcArray::createDefaultHeap() const { return VobFastHeap::create(0); }

// Both ends of the range 0 to MAX_INDEX are valid. NO_INDEX_MESSAGE keeps the code but drops the
// text.
void ZemDcArray::checkIndex(VobRc& rc, int32_t index, uint32_t options) {
  if (index >= 0 && index <= MAX_INDEX) return;
  if (options & ZemDcOptions::NO_INDEX_MESSAGE) {
    zemDcSetRc(rc, ZEMRC_INVALID_INDEX, "");
    return;
  }
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_INDEX, [&] {
    return VobInsert::subst("Invalid array index: %s.", VobIntInsert(index));
  });
}

// Writes into the existing element and does not replace it, so the element must exist and offer a
// settable view.
void ZemDcArray::setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options) {
  ZemDcObjectRef element = getAt(rc, index, options);
  if (rc.isError()) return;
  ZemDcRef<ZemDcSettable> settable(element);
  if (!settable) {
    zemDcSetRcBuilt(rc, ZEMRC_READ_ONLY, [] { return "Array element is read only."; });
    return;
  }
  settable->set(rc, value, options);
}

// The length is set first, so surplus elements are gone even if a later copy fails.
void ZemDcArray::assign(VobRc& rc, ZemDcArray& source, uint32_t options) {
  const uint32_t n = source.getLen();
  setLen(n);
  for (uint32_t i = 0; i < n && rc.isOk(); ++i) {
    ZemDcObjectRef element = source.getAt(rc, i, 0);
    if (rc.isError()) break;
    setAt(rc, i, element, options);
  }
}

// The new array refers to the same element objects, without cloning them. A begin at or after end
// gives an empty array.
ZemDcRef<ZemDcArray> ZemDcArray::slice(VobRc& rc, int32_t begin, int32_t end) {
  ZemDcRef<ZemDcObjectArray> result = zemDcCreate<ZemDcObjectArray>(getSelfFastHeap());
  ZemDcSlice::calcParams(begin, end, static_cast<int32_t>(getLen()));
  VobNullRc dropped;
  for (int32_t i = begin, j = 0; i < end; ++i, ++j) {
    ZemDcObjectRef element = getAt(rc, static_cast<uint32_t>(i), 0);
    if (rc.isError()) return ZemDcRef<ZemDcArray>();
    result->setAt(dropped, static_cast<uint32_t>(j), element, 0);
  }
  return result;
}

// Negative positions count from the end, then both are clamped to 0..length: -2 of 5 becomes 3,
// -10 becomes 0, 9 becomes 5. The two are not put in order.
void ZemDcSlice::calcParams(int32_t& begin, int32_t& end, int32_t length) {
  auto normalise = [length](int32_t& position) {
    if (position < 0) {
      position = static_cast<int32_t>(static_cast<int64_t>(position) + length);
      if (position < 0) position = 0;
    }
    if (position > length) position = length;
  };
  normalise(begin);
  normalise(end);
}
