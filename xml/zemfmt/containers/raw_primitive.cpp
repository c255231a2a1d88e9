#include "zemfmt/raw_primitive.h"

#include "zemutil/error_raise.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcraw";
}  // namespace

ZemDcRawPrimitive::ZemDcRawPrimitive(const VobDataDef& def, const ZemDcRawFieldType* type,
                                     bool noDefHold, const VobFastHeapRef&)
    : ZemDcRawField(def, type, noDefHold) {}

ZemDcRawPrimitive::ZemDcRawPrimitive(ZemDcRawParent& parent, const VobDataDef& def,
                                     const VobGroupItem* item, int32_t arrayIndex,
                                     const ZemDcRawFieldType* type)
    : ZemDcRawField(parent, def, item, arrayIndex, type) {}

ZemDcRawPrimitive::ZemDcRawPrimitive(const ZemDcRawPrimitive& source, ZemDcRawParent* parent,
                                     int32_t arrayIndex, uint32_t options,
                                     const VobFastHeapRef& heap)
    : ZemDcRawField(source, parent, arrayIndex, options) {
  if (source.value_)
    value_ = ZemDcRef<ZemDcValue>(source.value_->clone(heap, options));
}

ZemDcRawPrimitive::~ZemDcRawPrimitive() = default;

void* ZemDcRawPrimitive::cast(ZemDcTypeId id) {
  return id == ZEMDC_RAWPRIMITIVE ? this : ZemDcRawField::cast(id);
}

VobFastHeapRef ZemDcRawPrimitive::createDefaultHeap() const { return VobFastHeap::create(256); }

void ZemDcRawPrimitive::setValue(const ZemDcRef<ZemDcValue>& value) {
  ZEM_CHECK(value.isNull() || value->getClassId() == getValueType(), kFile);
  const bool had = !value_.isNull();
  // The change is made first, then reported once per flip.
  value_ = value;
  if (had != !value_.isNull()) stateChanged(!had);
}

void ZemDcRawPrimitive::setValue(VobRc&, const ZemDcObjectRef& object, uint32_t options) {
  VobRc rc;
  ZemDcObjectRef converted;
  if (getValueType() == ZEMDC_STRING) {
    if (object) {
      converted = object->getObjectOfType(rc, ZEMDC_STRING, getTextFormatOpt(options),
                                          getFastHeap());
      ZEM_CHECK(rc.isOk(), kFile);
    }
  } else {
    if (object) converted = object->getObjectOfType(rc, ZEMDC_VALUE, 0, getFastHeap());
    ZEM_CHECK(rc.isOk() && converted.get(), kFile);
  }
  setValue(ZemDcRef<ZemDcValue>(converted));
}

ZemDcObjectRef ZemDcRawPrimitive::getSupportedType(VobRc&, ZemDcTypeId) const {
  return ZemDcObjectRef(value_.get());
}

ZemDcRawField* ZemDcRawPrimitive::import(ZemDcRawParent* parent, const VobFastHeapRef& heap,
                                         int32_t arrayIndex, uint32_t options) const {
  auto* copy = new (heap) ZemDcRawPrimitive(*this, parent, arrayIndex, options, heap);
  copy->setFastHeap(heap);
  return copy;
}
