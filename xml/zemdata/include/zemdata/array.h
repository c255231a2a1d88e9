// Arrays: the interface ZemDcArray with its default element write, copy,
// slice and index check; the settable view of one element
// (ZemDcArrayElement); and the general array of objects (ZemDcObjectArray).
#pragma once
#include <vector>

#include "zemdata/complex_type.h"
#include "zemdata/interfaces.h"
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcArray : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_ARRAY;
  // The largest valid index.
  static constexpr int32_t MAX_INDEX = 100000000;

  virtual uint32_t getLen() const = 0;
  virtual void setLen(uint32_t length) = 0;
  virtual ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) = 0;
  // Writes through the element's settable part (20305 when it has none).
  virtual void setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options);

  // 20203 "Invalid array index: %s." outside 0 to 100,000,000.
  static void checkIndex(VobRc& rc, int32_t index, uint32_t options);
  // Makes this array the source's length, then copies element by element.
  void assign(VobRc& rc, ZemDcArray& source, uint32_t options);
  // A new object array sharing the elements from begin up to end.
  ZemDcRef<ZemDcArray> slice(VobRc& rc, int32_t begin, int32_t end);

  void* cast(ZemDcTypeId id) override;
  VobFastHeapRef createDefaultHeap() const override;
};

class ZEM_EXPORT ZemDcSlice {
 public:
  // Negative positions count from the end; both end up within 0 to length.
  static void calcParams(int32_t& begin, int32_t& end, int32_t length);
};

class ZEM_EXPORT ZemDcArrayElement : public ZemDcSettable {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_ARRAYELEMENT;

  ZemDcArrayElement(const ZemDcRef<ZemDcArray>& array, uint32_t index);
  ZemDcArrayElement(const ZemDcArrayElement& other);
  ~ZemDcArrayElement() override;

  // A view of the element at the index, on the array's heap; null with
  // 20203 for an invalid index.
  static ZemDcObjectRef getAt(VobRc& rc, const ZemDcRef<ZemDcArray>& array, uint32_t index,
                              uint32_t options);

  ZemDcTypeId getClassId() const override { return ZEMDC_ARRAYELEMENT; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasValue() const override;
  bool hasActualValue() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void* cast(ZemDcTypeId id) override;
  void setNothing() override;

 protected:
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

 private:
  ZemDcObjectRef current() const;

  ZemDcRef<ZemDcArray> array_;
  uint32_t index_;
  mutable ZemDcArrayElementComplexType type_;
};

class ZEM_EXPORT ZemDcObjectArray : public ZemDcArray, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_OBJECTARRAY;

  ZemDcObjectArray() = default;
  // The same element objects, each with one more reference.
  ZemDcObjectArray(const ZemDcObjectArray& other);
  ~ZemDcObjectArray() override;
  // Room for n elements; the length does not change.
  void reserve(uint32_t n);

  uint32_t getLen() const override { return static_cast<uint32_t>(elements_.size()); }
  void setLen(uint32_t length) override { elements_.resize(length); }
  // 20312 "Array index out of bounds: %s." at or beyond the length.
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override;
  // Stores the handle as it is, growing the array to reach the index.
  void setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options) override;

  ZemDcTypeId getClassId() const override { return ZEMDC_OBJECTARRAY; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  bool shouldBeClonedOnSet() const override { return false; }
  VobFastHeapRef createDefaultHeap() const override { return ZemDcArray::createDefaultHeap(); }
  // A deep copy, or this array with SHARE_ON_CLONE.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;

 private:
  std::vector<ZemDcObjectRef> elements_;
};
