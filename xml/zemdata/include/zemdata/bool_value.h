// ZemDcBool: the boolean value (type id 9). There are exactly two boolean
// objects in a process, shared by every handle and never deleted.
#pragma once
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcBool : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_BOOLEAN;

  ZemDcBool(const ZemDcBool& other)
      : ZemDcObject(), ZemDcComparable(), ZemDcValue(), value_(other.value_) {}
  ~ZemDcBool() override;

  // The shared object of the value.
  static ZemDcRef<ZemDcBool> get(bool value);
  bool getBool() const { return value_ != 0; }
  ZemDcRef<ZemDcBool> unaryNot() const { return get(!getBool()); }
  // "0", "false", "1", "true" (either case with COMPAT_FORMATS), trimmed.
  static ZemDcRef<ZemDcBool> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                        const VobUniString& text, uint32_t options);

  ZemDcTypeId getClassId() const override { return ZEMDC_BOOLEAN; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;
  EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const override;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;
  void unreferenced() override {}

 private:
  friend struct ZemDcBoolPool;
  explicit ZemDcBool(bool value) : value_(value ? 1 : 0) {}

  uint8_t value_;
};
