/*
 * Supplies the defaults for objects: the type table's name, a cast to ZEMDC_OBJECT alone, no text
 * form and no supported values. It also chooses the heap for clones and conversions and raises an
 * error when an empty reference is dereferenced.
 */
#include "zemdata/object.h"

#include "vobutil/ref_count.h"
#include "vobutil/text_conversion.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"
#include "zemutil/error_raise.h"

ZemDcObject::~ZemDcObject() = default;

void ZemDcObject::trace(std::ostream& os) const {
  os << ZemDcType::getType(getClassId()).getName();
  // Classes without a text form return an empty reference, and then the type name stands alone.
  ZemDcRef<ZemDcString> text = toString(VobFastHeapRef(), 0);
  if (text) {
    const VobUniString& value = text->getString();
    os << '(' << vobToMbcs(value.begin(), value.length(), false) << ')';
  }
}

// The field layer names definitions; without one the type's name serves.
VobUniString ZemDcObject::getComplexTypeName() const {
  return VobUniString(ZemDcType::getType(getClassId()).getName());
}

void* ZemDcObject::cast(ZemDcTypeId id) { return id == ZEMDC_OBJECT ? this : nullptr; }

// Asks the type table and not cast(), so a class's row and its cast override have to agree.
bool ZemDcObject::canCast(ZemDcTypeId id) const { return ZemDcType::canCast(getClassId(), id); }

VobFastHeapRef ZemDcObject::getFastHeapToClone(const VobFastHeapRef& heap, uint32_t options) const {
  if (heap) return heap;
  // A clone goes to the object's own heap only when sharing is asked for, and otherwise to a new
  // default heap. A conversion, below, prefers the own heap without being asked.
  if ((options & ZemDcOptions::SHARE_ON_CLONE) && getFastHeap()) return getFastHeap();
  return createDefaultHeap();
}

VobFastHeapRef ZemDcObject::getFastHeapToConvert(const VobFastHeapRef& heap) const {
  if (heap) return heap;
  if (getFastHeap()) return getFastHeap();
  return createDefaultHeap();
}

VobFastHeapRef ZemDcObject::getSelfFastHeap() const {
  if (getFastHeap()) return getFastHeap();
  return createDefaultHeap();
}

ZemDcRef<ZemDcString> ZemDcObject::toString(const VobFastHeapRef&, uint32_t) const {
  return ZemDcRef<ZemDcString>();
}

ZemDcObjectRef ZemDcObject::getSupportedType(VobRc&, ZemDcTypeId) const { return ZemDcObjectRef(); }

// Reached only when a class announces a conversion it does not implement.
ZemDcObjectRef ZemDcObject::convert(VobRc&, const VobFastHeapRef&, ZemDcTypeId, uint32_t) const {
  zemThrowCheck("0", 462, "zemdata/zemdcobj");
}

std::ostream& operator<<(std::ostream& os, const ZemDcObject& object) {
  object.trace(os);
  return os;
}

ZemDcObject* ZemDcObjectRef::operator->() const {
  if (!ptr_) zemDcRaiseNullRef(this);
  return ptr_;
}

void zemDcRaiseNullRef(const void* handle) { VobUtRefUtils::raiseError(handle, '>'); }
