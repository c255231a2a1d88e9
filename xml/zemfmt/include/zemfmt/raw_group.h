// ZemDcRawGroup: the container of a group definition, one slot per item.
// Slots are filled the first time they are asked for.
#pragma once
#include <memory>
#include <vector>

#include "zemfmt/raw_field.h"

class ZEMMDR_EXPORT ZemDcRawGroup : public ZemDcRawParent, public ZemDcGroup {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_RAWGROUP;
  // What the required content of a group can be made from.
  enum HRDType : int32_t {
    HRD_FROM_DEFAULTS = 1,  // defaults supply every required primitive
    HRD_MISSING = 2,        // a required primitive has no default
    HRD_NO_DEFAULTS = 3     // no primitive has a default, none is required
  };

  // A root on the heap.
  ZemDcRawGroup(const VobGroupDef& def, const ZemDcRawFieldType* type, bool noDefHold,
                const VobFastHeapRef& heap);
  // A child.
  ZemDcRawGroup(ZemDcRawParent& parent, const VobDataDef& def, const VobGroupItem* item,
                int32_t arrayIndex, const ZemDcRawFieldType* type);
  ~ZemDcRawGroup() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_RAWGROUP; }
  void* cast(ZemDcTypeId id) override;
  bool hasValue() const override;
  bool hasActualValue() const override { return ZemDcRawParent::hasActualValue(); }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcRawField::getComplexType();
  }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override {
    return ZemDcRawField::clone(heap, options);
  }

  const VobGroupDef& getGroupDef() const;
  uint32_t getNumOfFields(uint32_t options) const override;
  // The child of the item at index (below getNumOfFields), made on first
  // access.
  ZemDcRef<ZemDcRawField> getRawFieldAt(uint32_t index);
  // The child at index made from what the caller resolved once: the
  // item, its definition and its field type (an item occurring once).
  ZemDcRawField* createItemAt(uint32_t index, const VobGroupItem& item, const VobDataDef& def,
                              const ZemDcRawFieldType& type);
  // The same with an index test: 20203 "Invalid group item number: %s.".
  ZemDcRef<ZemDcField> getFieldAt(VobRc& rc, uint32_t index, uint32_t options) override;
  using ZemDcQueriable::getField;
  // One named step of a field path.
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override;

  void setNothing() override;
  // Clears this group, then copies the children of source (same group
  // definition) that hold a value.
  void setSameGroup(const ZemDcRef<ZemDcRawGroup>& source, uint32_t options);

  ZemDcRawField* import(ZemDcRawParent* parent, const VobFastHeapRef& heap, int32_t arrayIndex,
                        uint32_t options) const override;
  void copyValuesFrom(const ZemDcRawField& source, uint32_t options) override;

 protected:
  ZemDcRawGroup(const ZemDcRawGroup& source, ZemDcRawParent* parent, const VobFastHeapRef& heap,
                int32_t arrayIndex, uint32_t options);
  ZemDcRawField* createFieldAt(uint32_t index);
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;

 private:
  struct Slot {
    void operator()(ZemDcRawField* child) const;
  };
  using OwnedChild = std::unique_ptr<ZemDcRawField, Slot>;

  HRDType hasReqDef() const;

  std::vector<OwnedChild> children_;
  mutable int32_t reqDefState_ = 0;
};
