// ZemDcRawArray: the container of a repeated item. Elements are kept by
// index in a sparse map, so an index far beyond the filled ones costs one
// element, never the gap.
#pragma once
#include <map>
#include <memory>

#include "zemdata/array.h"
#include "zemfmt/raw_field.h"

class ZEMMDR_EXPORT ZemDcRawArray : public ZemDcRawParent, public ZemDcArray {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_RAWARRAY;

  // A root array over the definition.
  ZemDcRawArray(const VobDataDef& def, const ZemDcRawFieldType* type, bool noDefHold);
  // The array of a repeated item of parent.
  ZemDcRawArray(ZemDcRawParent& parent, const VobDataDef& def, const VobGroupItem* item,
                int32_t arrayIndex, const ZemDcRawFieldType* type);
  ~ZemDcRawArray() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_RAWARRAY; }
  void* cast(ZemDcTypeId id) override;
  const ZemDcComplexType& getComplexType() const override;
  bool hasValue() const override;
  bool hasActualValue() const override { return ZemDcRawParent::hasActualValue(); }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override {
    return ZemDcRawField::clone(heap, options);
  }
  VobFastHeapRef createDefaultHeap() const override;

  uint32_t getLen() const override { return length_; }
  // Growing adds no element; shrinking clears the values beyond the new
  // length and keeps the elements.
  void setLen(uint32_t length) override;
  void expand(int32_t index);
  // The element at index, made when missing; the length is not changed.
  ZemDcRef<ZemDcRawField> getRawAt(uint32_t index);
  // Element access with the index test: 20203 "Invalid array index: %s."
  // above 100000000 or above the item's maximum occurrences.
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override;
  void setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options) override;

  ZemUtRange getArrayLenRange() const override;
  void setNothing() override { setLen(0); }
  // Arrays are not written on their own: 20315.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  // Elements below the item's minimum, and those before a later element
  // with a value, are required.
  bool isRequiredElement(int32_t index) const;
  // The number of elements made so far (at most the indexes asked for).
  size_t getElementCount() const { return elements_.size(); }
  // One past the highest index below the length whose element has an
  // actual value; 0 when none has one.
  uint32_t getActualLen() const;

  ZemDcRawField* import(ZemDcRawParent* parent, const VobFastHeapRef& heap, int32_t arrayIndex,
                        uint32_t options) const override;
  void copyValuesFrom(const ZemDcRawField& source, uint32_t options) override;

 protected:
  ZemDcRawArray(const ZemDcRawArray& source, ZemDcRawParent* parent, int32_t arrayIndex,
                uint32_t options);
  ZemDcRawField* createAt(uint32_t index);
  void coverIndex(int32_t index) override { expand(index); }
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;

 private:
  struct Slot {
    void operator()(ZemDcRawField* element) const;
  };
  bool isValidIndex(uint32_t index) const;

  std::map<uint32_t, std::unique_ptr<ZemDcRawField, Slot>> elements_;
  uint32_t length_ = 0;
};
