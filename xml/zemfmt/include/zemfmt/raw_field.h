// Record containers: a record held in memory as a tree that mirrors its
// definition. A group has one slot per item, an array one element per
// occurrence, a primitive one value. Outside references to any container
// keep the whole tree alive; the tree's own links are plain pointers.
// A tree belongs to one thread at a time.
#pragma once
#include <cstdint>

#include "vobcore/count_ref.h"
#include "vobmf/group_def.h"
#include "zemdata/interfaces.h"
#include "zemdom/schema_util.h"
#include "zemfmt/raw_field_type.h"
#include "zemmdr_export.h"

class ZemDcRawParent;

// The definition of a group item (inline or pinned); an unresolved
// reference fails the internal check.
ZEMMDR_EXPORT const VobDataDef& zemGroupItemDef(const VobGroupItem& item);

class ZEMMDR_EXPORT ZemDcRawField : public ZemDcField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_RAWFIELD;
  // Option of import: the copy of a root does not hold its definition.
  static constexpr uint32_t NO_DEF_HOLD = 0x200;

  ~ZemDcRawField() override;

  // The root of a new tree for the definition: an array root when asked,
  // else the field type's root. noDefHold: the caller keeps the definition
  // alive (the cached format does).
  static ZemDcRawField* create(const VobDataDef& def, const VobFastHeapRef& heap, bool asArray,
                               bool noDefHold);
  static const ZemDcRawFieldType* getType(const VobDataDef& def);

  ZemDcTypeId getClassId() const override { return ZEMDC_RAWFIELD; }
  const ZemDcComplexType& getComplexType() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void* cast(ZemDcTypeId id) override;
  // The definition bridge's definition of this field: its group item's
  // (an element of an array: the single form), or the root's definition.
  ZemRef<ZemDcDefinition> getDef() const override;

  ZemDcRef<ZemDcField> getParent() const override;
  // A named step with the item's name and the element index; a root's
  // name is empty.
  void getPathItem(ZemDcPathItem& item) const override;
  int32_t getArrayIndex() const override { return arrayIndex_; }
  ZemUtRange getValueLenRange() const override;
  ZemUtRange getArrayLenRange() const override;
  // Formats the tree under this container into out; formatting errors go
  // to rc, internal errors are raised.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  // Record containers hand out no heap of their own: fails the internal
  // check "0".
  virtual VobFastHeap& getHeap();
  // A deep copy under parent (null: a new root) on the heap.
  virtual ZemDcRawField* import(ZemDcRawParent* parent, const VobFastHeapRef& heap,
                                int32_t arrayIndex, uint32_t options) const = 0;
  // Copies the values of source (same definition) into this container and
  // the children it already has, so references into this tree stay valid.
  virtual void copyValuesFrom(const ZemDcRawField& source, uint32_t options) = 0;

  // The parent, except that an array element answers the array's parent.
  ZemDcRawParent* getRawParent() const;
  const VobGroupItem* getGroupItem() const { return groupItem_; }
  const VobDataDef& getDataDef() const { return *def_; }
  bool isRoot() const { return parent_ == nullptr; }
  bool isArrayElement() const { return arrayIndex_ != -1; }
  bool isArray() const { return canCast(ZEMDC_RAWARRAY); }
  bool isGroup() const { return canCast(ZEMDC_RAWGROUP); }
  bool isPrimitive() const { return canCast(ZEMDC_RAWPRIMITIVE); }
  bool isRequired() const;
  // Options with 0x10 set for a definition older than version 320.
  uint32_t getTextFormatOpt(uint32_t options) const;

  // Tells the parent that this field's actual-value state flipped.
  void stateChanged(bool set);

 protected:
  // A root.
  ZemDcRawField(const VobDataDef& def, const ZemDcRawFieldType* type, bool noDefHold);
  // A child of parent for the item (arrayIndex -1 unless an element).
  ZemDcRawField(ZemDcRawParent& parent, const VobDataDef& def, const VobGroupItem* item,
                int32_t arrayIndex, const ZemDcRawFieldType* type);
  // A copy of source under parent (null: a root).
  ZemDcRawField(const ZemDcRawField& source, ZemDcRawParent* parent, int32_t arrayIndex,
                uint32_t options);
  // The child container of one item: an array when it may repeat.
  static ZemDcRawField* create(ZemDcRawParent& parent, const VobGroupItem& item);

  ZemDcRawParent* parent() const { return parent_; }
  ZemDcRawParent* root() const { return root_; }
  const ZemDcRawFieldType* getType() const { return type_; }

  void referenced() override;
  void unreferenced() override;

 private:
  ZemDcRawParent* root_ = nullptr;
  ZemDcRawParent* parent_ = nullptr;
  VobCountRef<VobObject> defHold_;
  const VobDataDef* def_;
  const VobGroupItem* groupItem_ = nullptr;
  int32_t arrayIndex_ = -1;
  const ZemDcRawFieldType* type_;
  mutable VobUniString name_;
};

// The containers with children, which count those holding a value.
class ZEMMDR_EXPORT ZemDcRawParent : public ZemDcRawField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_RAWPARENT;

  ZemDcTypeId getClassId() const override { return ZEMDC_RAWPARENT; }
  bool hasActualValue() const override { return setCount_ != 0; }
  void* cast(ZemDcTypeId id) override;

  // A direct child's actual-value state flipped; the change travels up as
  // far as it changes the parents' states.
  void childStateChanged(bool set, int32_t index);
  int32_t getSetCount() const { return setCount_; }

 protected:
  using ZemDcRawField::ZemDcRawField;
  ZemDcRawParent(const ZemDcRawParent& source, ZemDcRawParent* parent, int32_t arrayIndex,
                 uint32_t options);
  // An array grows to cover a child that gained a value.
  virtual void coverIndex(int32_t) {}
  void addSetCount(int32_t delta) { setCount_ += delta; }

 private:
  int32_t setCount_ = 0;
};
