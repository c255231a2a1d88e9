/*
 * Stores one value and, apart from it, a default parsed from the definition when first needed. The
 * setters convert what they are given and end in the same setValue, which tells the parent when
 * the field turns from empty to set or back. Reading falls back to the default, but just where the
 * containers around the field count as present. Copies and imports take the actual value and leave
 * the default to be parsed again.
 */
#include "zemfmt/raw_primitive.h"

#include "vobmf/primitive_def.h"
#include "zemdata/options.h"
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
  // Stored directly, without a report to the parent, whose count was already copied from its own
  // source.
  if (source.value_) value_ = ZemDcRef<ZemDcValue>(source.value_->clone(heap, options));
}

ZemDcRawPrimitive::~ZemDcRawPrimitive() = default;

ZemDcRef<ZemDcValue> ZemDcRawPrimitive::createValue(VobRc& rc, const VobUniString& text,
                                                    uint32_t options) const {
  return ZemDcValue::fromString(rc, getFastHeap(), getValueType(), text, options);
}

ZemDcRef<ZemDcValue> ZemDcRawPrimitive::createValueFromLDAP(VobRc& rc, const VobFastHeapRef& heap,
                                                            ZemDcTypeId type,
                                                            const std::u16string& text,
                                                            uint32_t options) {
  VobUniString resolved;
  // The text is scanned into its resolved form before it is parsed as the wanted type; a scan
  // error ends the call with null.
  zemScanString(rc, text, resolved);
  if (rc.isError()) return ZemDcRef<ZemDcValue>();
  return ZemDcValue::fromString(rc, heap, type, resolved, options);
}

ZemDcRef<ZemDcValue> ZemDcRawPrimitive::createValueFromLDAP(VobRc& rc, const std::u16string& text,
                                                            uint32_t options) const {
  // Parsing follows the version of the field's own definition, whatever compatibility bit the
  // caller passes.
  return createValueFromLDAP(rc, getFastHeap(), getValueType(), text, getTextFormatOpt(options));
}

void ZemDcRawPrimitive::setString(VobRc& rc, const VobUniString& text, uint32_t options) {
  ZemDcRef<ZemDcValue> made = createValue(rc, text, options);
  // A text that cannot be converted leaves the old value in place.
  if (rc.isOk()) setValue(made);
}

ZemDcObjectRef ZemDcRawPrimitive::getDefaultValue(VobRc&) const {
  if (!defaultValue_) {
    const auto& def = vobRefCast<VobPrimitiveDef>(const_cast<VobDataDef&>(getDataDef()));
    if (!def.defaultValue().hasValue()) return ZemDcObjectRef();
    VobRc rc;
    // Parsed once and then kept. The text comes from the definition and not from the caller, so a
    // failure trips the check and is not reported through rc.
    defaultValue_ = createValueFromLDAP(rc, def.defaultValue().value(), 0);
    ZEM_CHECK(rc.isOk(), kFile);
  }
  return ZemDcObjectRef(defaultValue_.get());
}

bool ZemDcRawPrimitive::hasValue() const {
  if (value_) return true;
  // An optional element gets no default; otherwise an array would seem to go on past its last
  // value.
  if (isArrayElement() && !isRequired()) return false;
  VobRc rc;
  if (!getDefaultValue(rc)) return false;
  // A default counts while the structure around the field is present.
  for (const ZemDcRawField* field = this; (field = field->getRawParent()) != nullptr;) {
    // A container with an actual value settles the matter. One that is present through defaults
    // passes the question to its own parent, and one that is absent hides the default, as with a
    // default inside an empty optional group.
    if (field->hasActualValue()) return true;
    if (!field->hasValue()) return false;
  }
  return true;
}

ZemDcRef<ZemDcValue> ZemDcRawPrimitive::getValue() const {
  if (value_) return value_;
  if (!hasValue()) return ZemDcRef<ZemDcValue>();
  // Already filled at this point: without value_, hasValue returns true only after getDefaultValue
  // has succeeded.
  return defaultValue_;
}

void* ZemDcRawPrimitive::cast(ZemDcTypeId id) {
  return id == ZEMDC_RAWPRIMITIVE ? this : ZemDcRawField::cast(id);
}

VobFastHeapRef ZemDcRawPrimitive::createDefaultHeap() const { return VobFastHeap::create(256); }

// Null clears the field, and another value must be of exactly the field's class.
void ZemDcRawPrimitive::setValue(const ZemDcRef<ZemDcValue>& value) {
  ZEM_CHECK(value.isNull() || value->getClassId() == getValueType(), kFile);
  const bool had = !value_.isNull();
  // The change is made first, then reported once per flip.
  value_ = value;
  // Replacing one value by another reports nothing. A second report of true would make the parent
  // count this child twice, and it would still seem set after being cleared.
  if (had != !value_.isNull()) stateChanged(!had);
}

void ZemDcRawPrimitive::setValue(VobRc& rc, const ZemDcObjectRef& object, uint32_t options) {
  ZemDcObjectRef converted;
  if (object) {
    // A text field takes any value in the text form a plain assignment
    // gives it, also where the caller asked for no conversion to text (a
    // new message of a map's "convert").
    const bool text = getValueType() == ZEMDC_STRING;
    // Other fields get no conversion to their own type here: the object's value must already have
    // the right class, which setValue checks.
    converted = text ? object->getObjectOfType(
                           rc, ZEMDC_STRING,
                           getTextFormatOpt(options) & ~ZemDcOptions::NO_TO_STRING, getFastHeap())
                     : object->getObjectOfType(rc, ZEMDC_VALUE, 0, getFastHeap());
    // Leaving here keeps the former value.
    if (rc.isError()) return;
    // A text field may get null from the conversion, and the call below then clears it.
    ZEM_CHECK(text || converted.get(), kFile);
  }
  setValue(ZemDcRef<ZemDcValue>(converted));
}

ZemDcObjectRef ZemDcRawPrimitive::getSupportedType(VobRc&, ZemDcTypeId) const {
  // The requested type is not looked at; the caller gets the value or default as it is, or null if
  // there is neither.
  return ZemDcObjectRef(getValue().get());
}

void ZemDcRawPrimitive::copyValuesFrom(const ZemDcRawField& source, uint32_t options) {
  ZEM_CHECK(source.isPrimitive(), kFile);
  const auto& from = static_cast<const ZemDcRawPrimitive&>(source);
  // Cloned into this field's heap so that the value does not depend on the source tree. A source
  // without an actual value clears this field, even if it has a default.
  setValue(from.value_ ? ZemDcRef<ZemDcValue>(from.value_->clone(getFastHeap(), options))
                       : ZemDcRef<ZemDcValue>());
}

ZemDcRawField* ZemDcRawPrimitive::import(ZemDcRawParent* parent, const VobFastHeapRef& heap,
                                         int32_t arrayIndex, uint32_t options) const {
  auto* copy = new (heap) ZemDcRawPrimitive(*this, parent, arrayIndex, options, heap);
  copy->setFastHeap(heap);
  return copy;
}
