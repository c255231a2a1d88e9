// The number values: eight fixed-width integers, big integers and decimals
// (held as canonical decimal text), doubles and floats. Numbers are
// immutable; every operation gives a new value.
#pragma once
#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemdata/number.h"

class ZemDcString;

// A number holding one native value of the C type T (the fixed-width
// integers over ZemDcInteger, doubles and floats over ZemDcNumber).
template <typename Self, typename Base, typename T, ZemDcTypeId ID>
class ZemDcNativeNumber : public Base {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ID;
  using ValueType = T;

  explicit ZemDcNativeNumber(T value) : value_(value) {}
  ZemDcNativeNumber(const ZemDcNativeNumber& other) : ZemDcObject(), Base(), value_(other.value_) {}

  T get() const { return value_; }
  ZemDcTypeId getClassId() const override { return ID; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override {
    return id == ID ? static_cast<Self*>(this) : Base::cast(id);
  }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // IEEE for floating values: -0 and NaN are not negative.
  bool isNegative() const override { return value_ < 0; }
  // Integers negate in 64 bits (null where that has no value of the type:
  // unsigned values above 0, the smallest Int64); floating values flip
  // their sign bit.
  ZemDcRef<ZemDcNumber> minus() const override;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

 private:
  T value_;
};

// The instances are made once in the library and exported, so that other
// libraries can make and read these values.
#define ZEMDC_NATIVE_INSTANCE(Name, Base, Type, Id) \
  class Name;                                       \
  extern template class ZEM_EXPORT ZemDcNativeNumber<Name, Base, Type, Id>

#define ZEMDC_FIXED_INTEGER(Name, Type, Id, Getter)                                \
  ZEMDC_NATIVE_INSTANCE(Name, ZemDcInteger, Type, Id);                             \
  class ZEM_EXPORT Name : public ZemDcNativeNumber<Name, ZemDcInteger, Type, Id> { \
   public:                                                                         \
    using ZemDcNativeNumber::ZemDcNativeNumber;                                    \
    Type Getter() const { return get(); }                                          \
    static ZemDcRef<Name> fromString(VobRc& rc, const VobFastHeapRef& heap,        \
                                     const VobUniString& text, uint32_t options);  \
  }

ZEMDC_FIXED_INTEGER(ZemDcInt64, int64_t, ZEMDC_INT64, getInt64);
ZEMDC_FIXED_INTEGER(ZemDcUInt64, uint64_t, ZEMDC_UINT64, getUInt64);
ZEMDC_FIXED_INTEGER(ZemDcInt32, int32_t, ZEMDC_INT32, getInt32);
ZEMDC_FIXED_INTEGER(ZemDcUInt32, uint32_t, ZEMDC_UINT32, getUInt32);
ZEMDC_FIXED_INTEGER(ZemDcInt16, int16_t, ZEMDC_INT16, getInt16);
ZEMDC_FIXED_INTEGER(ZemDcUInt16, uint16_t, ZEMDC_UINT16, getUInt16);
ZEMDC_FIXED_INTEGER(ZemDcInt8, int8_t, ZEMDC_INT8, getInt8);
ZEMDC_FIXED_INTEGER(ZemDcUInt8, uint8_t, ZEMDC_UINT8, getUInt8);
#undef ZEMDC_FIXED_INTEGER

// A number held as its canonical text (big integers and decimals).
template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
class ZemDcTextNumber : public Base {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ID;

  // Unless normalized, the text is made canonical; a bad text is reported
  // in rc and leaves the value empty.
  ZemDcTextNumber(VobRc& rc, const VobUniString& text, bool normalized);
  ZemDcTextNumber(const ZemDcTextNumber& other) : ZemDcObject(), Base(), text_(other.text_) {}

  const VobUniString& getText() const { return text_; }
  ZemDcTypeId getClassId() const override { return ID; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override {
    return id == ID ? static_cast<Self*>(this) : Base::cast(id);
  }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  bool isNegative() const override { return !text_.empty() && text_[0] == u'-'; }
  ZemDcRef<ZemDcNumber> minus() const override;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

 private:
  VobUniString text_;
};

// Made once in the library and exported, so that a reader that builds the
// canonical text itself can make these values without normalising again.
class ZemDcBigInteger;
class ZemDcDecimal;
extern template class ZEM_EXPORT
    ZemDcTextNumber<ZemDcBigInteger, ZemDcInteger, ZEMDC_BIGINTEGER, 2>;
extern template class ZEM_EXPORT ZemDcTextNumber<ZemDcDecimal, ZemDcNumber, ZEMDC_DECIMAL, 1>;

class ZEM_EXPORT ZemDcBigInteger
    : public ZemDcTextNumber<ZemDcBigInteger, ZemDcInteger, ZEMDC_BIGINTEGER, 2> {
 public:
  using ZemDcTextNumber::ZemDcTextNumber;
  const VobUniString& getInteger() const { return getText(); }
  static ZemDcRef<ZemDcBigInteger> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                              const VobUniString& text, uint32_t options);
};

class ZEM_EXPORT ZemDcDecimal
    : public ZemDcTextNumber<ZemDcDecimal, ZemDcNumber, ZEMDC_DECIMAL, 1> {
 public:
  using ZemDcTextNumber::ZemDcTextNumber;
  const VobUniString& getDecimal() const { return getText(); }
  // Refuses an exponent form under NO_CONVERT; otherwise converts the
  // number read.
  static ZemDcRef<ZemDcDecimal> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                           const VobUniString& text, uint32_t options);
};

ZEMDC_NATIVE_INSTANCE(ZemDcDouble, ZemDcNumber, double, ZEMDC_DOUBLE);
class ZEM_EXPORT ZemDcDouble
    : public ZemDcNativeNumber<ZemDcDouble, ZemDcNumber, double, ZEMDC_DOUBLE> {
 public:
  using ZemDcNativeNumber::ZemDcNativeNumber;
  double getDouble() const { return get(); }
  static ZemDcRef<ZemDcDouble> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                          const VobUniString& text, uint32_t options);
};

ZEMDC_NATIVE_INSTANCE(ZemDcFloat, ZemDcNumber, float, ZEMDC_FLOAT);
class ZEM_EXPORT ZemDcFloat
    : public ZemDcNativeNumber<ZemDcFloat, ZemDcNumber, float, ZEMDC_FLOAT> {
 public:
  using ZemDcNativeNumber::ZemDcNativeNumber;
  float getFloat() const { return get(); }
  static ZemDcRef<ZemDcFloat> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                         const VobUniString& text, uint32_t options);
};
#undef ZEMDC_NATIVE_INSTANCE
