/*
 * Chooses the field type for a definition and builds fields of that type. The kind of definition
 * decides first; numbers are then sorted by their presentation and dates by the letters of their
 * pattern. The resulting id is looked up in a fixed table, whose entries fields refer to by
 * pointer. The two create functions turn an entry into a group or a primitive, either as the root
 * of a new tree or as a child in the heap of its parent.
 */
#include "zemfmt/raw_field_type.h"

#include <array>

#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemdata/zemdcrft";

// The table, in its fixed order; built on first use (a function-local
// static is the once-only guard).
const std::array<ZemDcRawFieldType, 18>& table() {
  // Fields keep bare pointers to these entries, so the array must stay in place once built.
  static const std::array<ZemDcRawFieldType, 18> types = {
      ZemDcRawFieldType(ZEMDC_RAWGROUP), ZemDcRawFieldType(ZEMDC_BIGINTEGER),
      ZemDcRawFieldType(ZEMDC_DECIMAL),  ZemDcRawFieldType(ZEMDC_FLOAT),
      ZemDcRawFieldType(ZEMDC_DOUBLE),   ZemDcRawFieldType(ZEMDC_INT64),
      ZemDcRawFieldType(ZEMDC_UINT64),   ZemDcRawFieldType(ZEMDC_INT32),
      ZemDcRawFieldType(ZEMDC_UINT32),   ZemDcRawFieldType(ZEMDC_INT16),
      ZemDcRawFieldType(ZEMDC_UINT16),   ZemDcRawFieldType(ZEMDC_INT8),
      ZemDcRawFieldType(ZEMDC_UINT8),    ZemDcRawFieldType(ZEMDC_DATE),
      ZemDcRawFieldType(ZEMDC_TIME),     ZemDcRawFieldType(ZEMDC_DATETIME),
      ZemDcRawFieldType(ZEMDC_STRING),   ZemDcRawFieldType(ZEMDC_BINARY)};
  return types;
}

const ZemDcRawFieldType* lookup(ZemDcTypeId id) {
  for (const ZemDcRawFieldType& type : table())
    if (type.getValueTypeId() == id) return &type;
  return nullptr;
}

ZemDcTypeId decimalOrInteger(const VobNumberDefImpl& def) {
  // A point location of 2 gives a decimal; 0 or a negative one gives an integer.
  return def.pointLocation().value() > 0 ? ZEMDC_DECIMAL : ZEMDC_BIGINTEGER;
}

// From the implementation: each property read through the definition
// resolves it again.
ZemDcTypeId numberType(const VobNumberDefImpl& def) {
  using N = VobNumberDefScope;
  // The text and binary presentations are separate properties, and the format tells which of them
  // applies.
  if (def.format().value() == VobPrimitiveDefScope::TEXT) {
    switch (def.textPresentation().value()) {
      case N::INTEGER:
        return ZEMDC_BIGINTEGER;
      case N::DECIMAL_IMPLICIT:
      case N::DECIMAL_EXPLICIT:
        return ZEMDC_DECIMAL;
      case N::SCIENTIFIC:
        return ZEMDC_DOUBLE;
      case N::ZONED_DECIMAL:
        return decimalOrInteger(def);
    }
    // No type fits this presentation. getType turns this into null, and the create functions of
    // ZemDcRawField then fail their check.
    return ZEMDC_NONE;
  }
  // The presentation number is the index: 0 gives UINT8 and 3 gives INT16. The order must follow
  // the enumeration, with one entry for each value below PACKED_DECIMAL.
  static const ZemDcTypeId binary[] = {ZEMDC_UINT8,  ZEMDC_INT8,  ZEMDC_UINT16, ZEMDC_INT16,
                                       ZEMDC_UINT32, ZEMDC_INT32, ZEMDC_UINT64, ZEMDC_INT64,
                                       ZEMDC_FLOAT,  ZEMDC_DOUBLE};
  const int32_t presentation = def.binaryPresentation().value();
  // Tested before the lookup, because PACKED_DECIMAL itself lies outside the table and needs the
  // point location.
  if (presentation == N::PACKED_DECIMAL) return decimalOrInteger(def);
  return presentation >= 0 && presentation < N::PACKED_DECIMAL ? binary[presentation] : ZEMDC_NONE;
}

// Looks for the letters Y and m, with case mattering: YYYY-MM-DD is a date because M is not m,
// HH:mm is a time, and a pattern with both letters is a date and time. One with neither, such as
// HH, fails the check.
ZemDcTypeId dateTimeType(const VobDateTimeDefImpl& def) {
  const std::u16string& pattern = def.textPresentation().value();
  const bool year = pattern.find(u'Y') != std::u16string::npos;
  const bool minute = pattern.find(u'm') != std::u16string::npos;
  if (year && minute) return ZEMDC_DATETIME;
  if (year) return ZEMDC_DATE;
  if (minute) return ZEMDC_TIME;
  zemThrowCheck("0", __LINE__, kFile);
}

template <typename T>
const T& as(const VobDataDef& def) {
  // The cast helper is given a non-const reference, so const is dropped for the call and put back
  // by the return type.
  return vobRefCast<T>(const_cast<VobDataDef&>(def));
}

}  // namespace

ZemDcRawFieldType::ZemDcRawFieldType(ZemDcTypeId id)
    : typeId_(id),
      complexType_(id == ZEMDC_RAWGROUP ? &ZemDcComplexTypeHelper::getRawGroup()
                                        : &ZemDcComplexTypeHelper::getRawPrimitive(id)),
      arrayComplexType_(&ZemDcComplexTypeHelper::getRawArray(id)) {}

// Null comes back for a number without a matching type, so callers have to test for it. An unknown
// kind of definition fails the check instead.
const ZemDcRawFieldType* ZemDcRawFieldType::getType(const VobDataDef& def) {
  switch (def.typeId()) {
    case VOB_DEF_GROUP:
      return lookup(ZEMDC_RAWGROUP);
    case VOB_DEF_NUMBER: {
      const ZemDcTypeId id = numberType(as<VobNumberDef>(def).numberImpl());
      return id == ZEMDC_NONE ? nullptr : lookup(id);
    }
    case VOB_DEF_STRING:
      return lookup(ZEMDC_STRING);
    case VOB_DEF_BINARY:
      return lookup(ZEMDC_BINARY);
    case VOB_DEF_DATE_TIME: {
      const VobPrimitiveDefImpl& impl = as<VobDateTimeDef>(def).primitiveImpl();
      // The kind tested by the switch is what makes this downcast valid.
      return lookup(dateTimeType(static_cast<const VobDateTimeDefImpl&>(impl)));
    }
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
}

ZemDcRawField* ZemDcRawFieldType::create(const VobDataDef& def, bool noDefHold,
                                         const VobFastHeapRef& heap) const {
  // A new tree without a heap gets one of its own, which its root keeps.
  const VobFastHeapRef own = heap ? heap : VobFastHeap::create(isGroup() ? 0 : 256);
  ZemDcRawField* root;
  if (isGroup())
    root = new (own) ZemDcRawGroup(as<VobGroupDef>(def), this, noDefHold, own);
  else
    root = new (own) ZemDcRawPrimitive(def, this, noDefHold, own);
  // Children created later take their heap from their parent, so it must be set before the root is
  // handed out.
  root->setFastHeap(own);
  return root;
}

// The child knows its parent from here on, but the parent does not own it yet: the caller has to
// put the pointer into its slot.
ZemDcRawField* ZemDcRawFieldType::create(ZemDcRawParent& parent, const VobDataDef& def,
                                         const VobGroupItem* item, int32_t arrayIndex) const {
  const VobFastHeapRef& heap = parent.getFastHeap();
  ZemDcRawField* child;
  if (isGroup())
    child = new (heap) ZemDcRawGroup(parent, def, item, arrayIndex, this);
  else
    child = new (heap) ZemDcRawPrimitive(parent, def, item, arrayIndex, this);
  child->setFastHeap(heap);
  return child;
}
