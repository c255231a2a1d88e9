/*
 * Holds the fields of a group in slots that match the items of its definition by position. A slot
 * stays empty until its field is asked for, so walks over the children must expect null. Lookup by
 * name finds the item index first and then uses the same creation path as lookup by number.
 * Copying between groups clears the target and takes over actual values, not defaults. Whether an
 * empty but required group still counts as present is worked out from the definitions and
 * remembered.
 */
#include "zemfmt/raw_group.h"

#include "vobmf/primitive_def.h"
#include "vobutil/insert.h"
#include "zemdata/field_path.h"
#include "zemdata/options.h"
#include "zemfmt/raw_array.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

#include "containers/raw_rc.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcraw";
}  // namespace

void ZemDcRawGroup::Slot::operator()(ZemDcRawField* child) const { delete child; }

ZemDcRawGroup::ZemDcRawGroup(const VobGroupDef& def, const ZemDcRawFieldType* type, bool noDefHold,
                             const VobFastHeapRef&)
    : ZemDcRawParent(def, type, noDefHold), children_(def.numItems()) {}

ZemDcRawGroup::ZemDcRawGroup(ZemDcRawParent& parent, const VobDataDef& def,
                             const VobGroupItem* item, int32_t arrayIndex,
                             const ZemDcRawFieldType* type)
    : ZemDcRawParent(parent, def, item, arrayIndex, type), children_(getGroupDef().numItems()) {}

ZemDcRawGroup::ZemDcRawGroup(const ZemDcRawGroup& source, ZemDcRawParent* parent,
                             const VobFastHeapRef& heap, int32_t arrayIndex, uint32_t options)
    : ZemDcRawParent(source, parent, arrayIndex, options), children_(getGroupDef().numItems()) {
  setFastHeap(heap);
  // The definition may have been read again from the group item, so the smaller of the two counts
  // limits the loop. Fields not yet made in the source stay unmade here, and reqDefState_ is
  // worked out anew when needed.
  for (size_t i = 0; i < children_.size() && i < source.children_.size(); ++i)
    if (source.children_[i])
      children_[i].reset(source.children_[i]->import(this, heap, -1, options));
}

ZemDcRawGroup::~ZemDcRawGroup() = default;

void* ZemDcRawGroup::cast(ZemDcTypeId id) {
  if (id == ZEMDC_RAWGROUP) return this;
  if (id == ZEMDC_GROUP || id == ZEMDC_QUERIABLE) return ZemDcGroup::cast(id);
  return ZemDcRawParent::cast(id);
}

const VobGroupDef& ZemDcRawGroup::getGroupDef() const {
  return vobRefCast<VobGroupDef>(const_cast<VobDataDef&>(getDataDef()));
}

uint32_t ZemDcRawGroup::getNumOfFields(uint32_t) const {
  return static_cast<uint32_t>(children_.size());
}

// Repeated calls return the same field. An index out of range fails the check, unlike in
// getFieldAt, which reports it through rc.
ZemDcRawField* ZemDcRawGroup::createFieldAt(uint32_t index) {
  ZEM_CHECK(index < children_.size(), kFile);
  OwnedChild& slot = children_[index];
  if (!slot) slot.reset(ZemDcRawField::create(*this, getGroupDef().itemAt(index)));
  return slot.get();
}

// For callers that have already resolved the definition and type. It builds a single field and no
// array, so it suits items with an upper bound of 1. If the slot is filled, the other arguments
// are ignored.
ZemDcRawField* ZemDcRawGroup::createItemAt(uint32_t index, const VobGroupItem& item,
                                           const VobDataDef& def, const ZemDcRawFieldType& type) {
  ZEM_CHECK(index < children_.size(), kFile);
  OwnedChild& slot = children_[index];
  if (!slot) slot.reset(type.create(*this, def, &item, -1));
  return slot.get();
}

ZemDcRef<ZemDcRawField> ZemDcRawGroup::getRawFieldAt(uint32_t index) {
  return ZemDcRef<ZemDcRawField>(createFieldAt(index));
}

ZemDcRef<ZemDcField> ZemDcRawGroup::getFieldAt(VobRc& rc, uint32_t index, uint32_t) {
  if (index >= children_.size()) {
    zemRawSetRc(rc, ZEMRC_INVALID_INDEX, true, [&] {
      return VobInsert::subst("Invalid group item number: %s.", VobIntInsert(index));
    });
    return ZemDcRef<ZemDcField>();
  }
  return ZemDcRef<ZemDcField>(createFieldAt(index));
}

ZemDcRef<ZemDcField> ZemDcRawGroup::getField(VobRc& rc, const ZemDcPathItem& step,
                                             uint32_t options) {
  const auto stepText = [&] { return step.toString(0).toString(); };
  if (step.getType() != ZemDcPathItem::TYPE_FIELD)
    zemRawSetRc(rc, ZEMRC_NOT_SUPPORTED, true, [&] {
      return VobInsert::subst("Unsupported pathItem type: %s.", VobTextInsert(stepText()));
    });
  if (step.hasFilter())
    zemRawSetRc(rc, ZEMRC_NOT_SUPPORTED, true, [&] {
      return VobInsert::subst("Filter is not supported for raw field: %s.",
                              VobTextInsert(stepText()));
    });
  const std::string name = step.getField().toString();
  const bool withMessage = !(options & ZemDcOptions::NO_INDEX_MESSAGE);
  const uint32_t index = getGroupDef().findItemIndex(step.getField().toUString());
  if (index == VobGroupDefImpl::kNoItem) {
    zemRawSetRc(rc, ZEMRC_UNKNOWN_FIELD, withMessage,
                [&] { return VobInsert::subst("Unknown field: %s.", VobTextInsert(name)); });
    return ZemDcRef<ZemDcField>();
  }
  ZemDcRawField* child = createFieldAt(index);
  // Without an index, a repeating field is returned as the array itself.
  if (!step.hasIndex()) return ZemDcRef<ZemDcField>(child);
  if (child->isArray()) {
    ZemDcObjectRef element =
        static_cast<ZemDcRawArray*>(child)->getAt(rc, static_cast<uint32_t>(step.getIndex()), 0);
    // The object is null when getAt refused the index. Otherwise cast returns an untyped pointer
    // that already fits ZemDcField.
    return ZemDcRef<ZemDcField>(element ? static_cast<ZemDcField*>(element->cast(ZEMDC_FIELD))
                                        : nullptr);
  }
  // With ZERO_IS_SCALAR, index 0 on a single field means the field itself; index 1 is still an
  // error.
  if (step.getIndex() == 0 && (options & ZemDcOptions::ZERO_IS_SCALAR))
    return ZemDcRef<ZemDcField>(child);
  zemRawSetRc(rc, ZEMRC_NOT_ARRAY, withMessage,
              [&] { return VobInsert::subst("Field %s is not an array.", VobTextInsert(name)); });
  return ZemDcRef<ZemDcField>();
}

// The children report their own loss of value, which brings the count down, so no report is made
// here.
void ZemDcRawGroup::setNothing() {
  if (!hasActualValue()) return;
  for (OwnedChild& child : children_)
    if (child) child->setNothing();
}

void ZemDcRawGroup::setSameGroup(const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) {
  ZEM_CHECK(&getGroupDef() == &source->getGroupDef(), kFile);
  // Copying onto itself has to stop here, because copyValuesFrom would clear the values before
  // reading them.
  if (source.get() == this) return;
  // Clearing this group would clear a source inside it: copy from a copy.
  for (const ZemDcRawField* field = source.get(); field; field = field->getRawParent()) {
    // Reached when the source lies below this group, as when a group is given the value of a
    // nested field with the same definition.
    if (field != this) continue;
    // The copy is a separate tree, so setNothing on this group cannot reach it, and the reference
    // keeps it until the values are taken.
    const ZemDcRef<ZemDcRawField> copy(source->import(nullptr, getFastHeap(), -1, options));
    copyValuesFrom(*copy, options);
    return;
  }
  copyValuesFrom(*source, options);
}

void ZemDcRawGroup::copyValuesFrom(const ZemDcRawField& source, uint32_t options) {
  ZEM_CHECK(source.isGroup(), kFile);
  const auto& from = static_cast<const ZemDcRawGroup&>(source);
  ZEM_CHECK(&getGroupDef() == &from.getGroupDef(), kFile);
  // Fields without a value in the source must end up without one here too, and the loop below
  // skips them.
  setNothing();
  for (size_t i = 0; i < children_.size(); ++i) {
    const OwnedChild& child = from.children_[i];
    if (child && child->hasActualValue())
      createFieldAt(static_cast<uint32_t>(i))->copyValuesFrom(*child, options);
  }
}

void ZemDcRawGroup::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(this), value, options);
}

bool ZemDcRawGroup::hasValue() const {
  // HRD_NO_DEFAULTS is not enough: a group with nothing but optional fields and no defaults stays
  // absent.
  return hasActualValue() || (isRequired() && hasReqDef() == HRD_FROM_DEFAULTS);
}

// Tells whether defaults alone could fill the group. A required field with a default gives
// HRD_FROM_DEFAULTS, adding a required field without one gives HRD_MISSING, and optional fields
// without defaults alone give HRD_NO_DEFAULTS.
ZemDcRawGroup::HRDType ZemDcRawGroup::hasReqDef() const {
  // The answer depends on definitions and not on values, so it is not reset when fields change. 0
  // stands for not yet known.
  if (reqDefState_ != 0) return static_cast<HRDType>(reqDefState_);
  auto* self = const_cast<ZemDcRawGroup*>(this);
  const VobGroupDef& def = getGroupDef();
  bool found = false;
  HRDType result = HRD_NO_DEFAULTS;
  for (uint32_t i = 0; i < def.numItems() && result != HRD_MISSING; ++i) {
    const VobGroupItem& item = def.itemAt(i);
    const VobDataDef& itemDefinition = zemGroupItemDef(item);
    const bool required = item.cardinality().value().lbound() > 0;
    if (itemDefinition.typeId() != VOB_DEF_GROUP) {
      const auto& primitive = vobRefCast<VobPrimitiveDef>(const_cast<VobDataDef&>(itemDefinition));
      // The default of an optional field counts as well, but its absence does no harm.
      if (primitive.defaultValue().hasValue())
        found = true;
      else if (required)
        result = HRD_MISSING;
      continue;
    }
    // Skipping optional groups also keeps a definition that optionally contains itself from
    // recursing without end.
    if (!required) continue;
    // A repeating subgroup is judged by its element 0. Making these fields gives them no value.
    ZemDcRawField* child = self->createFieldAt(i);
    if (child->isArray()) child = static_cast<ZemDcRawArray*>(child)->getRawAt(0).get();
    ZEM_CHECK(child->isGroup(), kFile);
    const HRDType inner = static_cast<ZemDcRawGroup*>(child)->hasReqDef();
    // HRD_MISSING ends the loop through its condition, since later items cannot make up for it.
    if (inner == HRD_MISSING) result = HRD_MISSING;
    if (inner == HRD_FROM_DEFAULTS) found = true;
  }
  if (result != HRD_MISSING) result = found ? HRD_FROM_DEFAULTS : HRD_NO_DEFAULTS;
  reqDefState_ = result;
  return result;
}

ZemDcRawField* ZemDcRawGroup::import(ZemDcRawParent* parent, const VobFastHeapRef& heap,
                                     int32_t arrayIndex, uint32_t options) const {
  auto* copy = new (heap) ZemDcRawGroup(*this, parent, heap, arrayIndex, options);
  copy->setFastHeap(heap);
  return copy;
}
