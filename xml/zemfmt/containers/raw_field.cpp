/*
 * Gives raw fields their place in a tree: definition, type, parent, root and index within an
 * array. The static create functions find the type for a definition and choose between a single
 * field and an array. Children add their references to the root, so holding one field keeps the
 * whole tree alive. A field that gains or loses its value tells its parent, and containers count
 * these reports and pass on the first and the last.
 */
#include "zemfmt/raw_field.h"

#include "vobcore/version.h"
#include "vobmf/primitive_def.h"
#include "zemdata/field_path.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/stored_error.h"
#include "zemutil/error_raise.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcraw";

// The two range classes have their own marker for no upper limit, so it is translated and not just
// cast.
uint32_t unboundedAsMax(int32_t bound) {
  return bound == VobRange::kUnbounded ? ZemUtRange::kUnbounded : static_cast<uint32_t>(bound);
}
}  // namespace

ZemDcRawField::ZemDcRawField(const VobDataDef& def, const ZemDcRawFieldType* type, bool noDefHold)
    : def_(&def), type_(type) {
  // With noDefHold the field has just the bare pointer in def_, and the caller must keep the
  // definition alive for as long as the tree.
  if (!noDefHold) defHold_ = const_cast<VobDataDef*>(&def);
}

ZemDcRawField::ZemDcRawField(ZemDcRawParent& parent, const VobDataDef& def,
                             const VobGroupItem* item, int32_t arrayIndex,
                             const ZemDcRawFieldType* type)
    : root_(parent.isRoot() ? &parent : parent.root()),
      parent_(&parent),
      def_(&def),
      groupItem_(item),
      arrayIndex_(arrayIndex),
      type_(type) {}

ZemDcRawField::ZemDcRawField(const ZemDcRawField& source, ZemDcRawParent* parent,
                             int32_t arrayIndex, uint32_t options)
    : parent_(parent),
      def_(source.def_),
      groupItem_(source.groupItem_),
      arrayIndex_(arrayIndex),
      type_(source.type_) {
  // Under a parent the definition is read again from the group item, which a root source may lack.
  // Without a parent the copy becomes a root and holds the definition itself, unless NO_DEF_HOLD
  // is given.
  if (parent) {
    ZEM_CHECK(!source.isRoot(), kFile);
    def_ = &zemGroupItemDef(*groupItem_);
    root_ = parent->isRoot() ? parent : parent->root();
  } else if (!(options & NO_DEF_HOLD)) {
    defHold_ = const_cast<VobDataDef*>(def_);
  }
}

ZemDcRawField::~ZemDcRawField() = default;

const VobDataDef& zemGroupItemDef(const VobGroupItem& item) {
  const VobDataDefRef& ref = item.definition().value();
  // The item either contains its definition or refers to it; both ways end in the same kind of
  // object.
  const VobDataDef* def = vobPtrCast<VobDataDef>(ref.isInline() ? ref.inlineObj() : ref.getPtr());
  ZEM_CHECK(def != nullptr, kFile);
  return *def;
}

const ZemDcRawFieldType* ZemDcRawField::getType(const VobDataDef& def) {
  return ZemDcRawFieldType::getType(def);
}

// Cardinality belongs to group items, so a root definition cannot say whether it repeats; the
// caller decides with asArray.
ZemDcRawField* ZemDcRawField::create(const VobDataDef& def, const VobFastHeapRef& heap,
                                     bool asArray, bool noDefHold) {
  const ZemDcRawFieldType* type = getType(def);
  ZEM_CHECK(type != nullptr, kFile);
  if (!asArray) return type->create(def, noDefHold, heap);
  auto* array = new (heap) ZemDcRawArray(def, type, noDefHold);
  array->setFastHeap(heap);
  return array;
}

ZemDcRawField* ZemDcRawField::create(ZemDcRawParent& parent, const VobGroupItem& item) {
  const VobDataDef& def = zemGroupItemDef(item);
  const ZemDcRawFieldType* type = getType(def);
  ZEM_CHECK(type != nullptr, kFile);
  // Cardinality 0 to 1 or 1 to 1 makes a plain field, 0 to 5 or an unbounded one an array. Index
  // -1 marks a field that is not an array element.
  if (item.cardinality().value().ubound() == 1) return type->create(parent, def, &item, -1);
  const VobFastHeapRef& heap = parent.getFastHeap();
  auto* array = new (heap) ZemDcRawArray(parent, def, &item, -1, type);
  array->setFastHeap(heap);
  return array;
}

const ZemDcComplexType& ZemDcRawField::getComplexType() const { return type_->getComplexType(); }

ZemDcObjectRef ZemDcRawField::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return ZemDcObjectRef(import(nullptr, heap, -1, options));
}

void* ZemDcRawField::cast(ZemDcTypeId id) {
  return id == ZEMDC_RAWFIELD ? this : ZemDcField::cast(id);
}

// Steps over the array, so the parent of an element is the group around the array, or null if the
// array is the root.
ZemDcRawParent* ZemDcRawField::getRawParent() const {
  if (parent_ && parent_->isArray()) return parent_->parent();
  return parent_;
}

ZemDcRef<ZemDcField> ZemDcRawField::getParent() const {
  return ZemDcRef<ZemDcField>(getRawParent());
}

void ZemDcRawField::getPathItem(ZemDcPathItem& item) const {
  // Filled on the first request. A clone of a child keeps the group item but has no parent, and so
  // stays without a name.
  if (name_.empty() && parent_ && groupItem_) name_ = VobUniString(groupItem_->itemName());
  item.set(ZemDcPathItem::TYPE_FIELD, name_, arrayIndex_, VobUniString(), ZemDcRef<ZemDcValue>());
}

ZemUtRange ZemDcRawField::getValueLenRange() const {
  if (!def_->isPrimitiveDef()) return ZemUtRange(0, ZemUtRange::kUnbounded);
  const VobRange& width =
      vobRefCast<VobPrimitiveDef>(const_cast<VobDataDef&>(*def_)).width().value();
  return ZemUtRange(static_cast<uint32_t>(width.lbound()), unboundedAsMax(width.ubound()));
}

ZemUtRange ZemDcRawField::getArrayLenRange() const {
  // The root test comes first because a clone without a parent may still carry the group item of
  // its source.
  if (isRoot() || !groupItem_) return ZemUtRange(1, 1);
  const VobRange& cardinality = groupItem_->cardinality().value();
  // With cardinality 2 to 5, element 1 answers 1 to 1 and element 2 answers 0 to 1, while the
  // array itself answers 2 to 5.
  if (isArrayElement()) return ZemUtRange(arrayIndex_ < cardinality.lbound() ? 1 : 0, 1);
  return ZemUtRange(static_cast<uint32_t>(cardinality.lbound()),
                    unboundedAsMax(cardinality.ubound()));
}

// A VobErrorFull thrown while formatting is turned into rc; other exceptions pass to the caller.
void ZemDcRawField::write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t) {
  // The caller's options are not the formatter's.
  try {
    ZemFormatHandling::format(ZemDcRef<ZemDcRawField>(this), out, encoding, 0);
  } catch (const VobErrorFull& error) {
    zemStoreFullError(rc, error);
  }
}

VobFastHeap& ZemDcRawField::getHeap() { zemThrowCheck("0", __LINE__, kFile); }

bool ZemDcRawField::isRequired() const {
  // Whether an element is required depends on its later siblings, which the array alone can see.
  if (isArrayElement()) {
    ZEM_CHECK(parent_ && parent_->isArray(), kFile);
    return static_cast<const ZemDcRawArray*>(parent_)->isRequiredElement(arrayIndex_);
  }
  return getArrayLenRange().getMin() != 0;
}

// The age of the definition decides, and the bit passed by the caller is overridden both ways.
uint32_t ZemDcRawField::getTextFormatOpt(uint32_t options) const {
  if (def_->version() < VobVersion::v320()) return options | ZemDcOptions::COMPAT_FORMATS;
  return options & ~ZemDcOptions::COMPAT_FORMATS;
}

void ZemDcRawField::stateChanged(bool set) {
  if (parent_) parent_->childStateChanged(set, arrayIndex_);
}

// Outside references to any container keep the root, and so the tree.
void ZemDcRawField::referenced() {
  if (root_) root_->addRef();
}

// A child just releases its hold on the root and is deleted by the container that owns it. The
// root, which has no root_, deletes itself and its children with it.
void ZemDcRawField::unreferenced() {
  if (root_)
    root_->delRef();
  else
    delete this;
}

// The count is copied because imported children do not report their values; starting from 0 would
// make a filled copy look empty.
ZemDcRawParent::ZemDcRawParent(const ZemDcRawParent& source, ZemDcRawParent* parent,
                               int32_t arrayIndex, uint32_t options)
    : ZemDcRawField(source, parent, arrayIndex, options), setCount_(source.setCount_) {}

void* ZemDcRawParent::cast(ZemDcTypeId id) {
  return id == ZEMDC_RAWPARENT ? this : ZemDcRawField::cast(id);
}

// Counts the children that have a value and tells the parent when the count leaves or reaches 0.
// With two set fields, clearing one goes from 2 to 1 silently, and clearing the other reports
// false. A child must therefore report once per change.
void ZemDcRawParent::childStateChanged(bool set, int32_t index) {
  if (set) {
    if (++setCount_ == 1) stateChanged(true);
    coverIndex(index);
    return;
  }
  if (--setCount_ == 0) stateChanged(false);
}

ZemRef<ZemDcDefinition> ZemDcRawField::getDef() const {
  if (groupItem_) return ZemDcMdrDefinition::get(*groupItem_, isArrayElement());
  // An element of a root array has no group item either, so it must be kept apart from the array
  // here.
  return ZemDcMdrDefinition::get(*def_, !isArrayElement() && isArray());
}
