// The number classes: clone, text form, conversion, sign and negation.
#include <limits>

#include "zemdata/complex_type.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

template <typename Self, typename T, ZemDcTypeId ID>
const ZemDcComplexType& ZemDcFixedInteger<Self, T, ID>::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ID);
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcObjectRef ZemDcFixedInteger<Self, T, ID>::clone(const VobFastHeapRef& heap,
                                                     uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    ZemDcObject* made = new (target) Self(static_cast<const Self&>(*this));
    made->setFastHeap(target);
    return ZemDcObjectRef(made);
  });
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcRef<ZemDcString> ZemDcFixedInteger<Self, T, ID>::toString(const VobFastHeapRef& heap,
                                                               uint32_t) const {
  VobUniString text = std::is_signed_v<T>
                          ? ZemDcNumHelper::toBigInteger(heap, static_cast<int64_t>(value_))
                          : ZemDcNumHelper::toBigInteger(heap, static_cast<uint64_t>(value_));
  return zemDcCreate<ZemDcString>(heap, text);
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcObjectRef ZemDcFixedInteger<Self, T, ID>::convert(VobRc& rc, const VobFastHeapRef& heap,
                                                       ZemDcTypeId type, uint32_t options) const {
  return ZemDcNumHelper::convert(rc, heap, *this, type, options);
}

// Signed values negate in 64 bits; the smallest Int64 and unsigned values
// above 0 have no negation of their type and give null.
template <typename Self, typename T, ZemDcTypeId ID>
ZemDcRef<ZemDcNumber> ZemDcFixedInteger<Self, T, ID>::minus() const {
  if constexpr (std::is_signed_v<T>) {
    const int64_t value = value_;
    if (value == std::numeric_limits<int64_t>::min()) return ZemDcRef<ZemDcNumber>();
    return zemDcCreate<ZemDcInt64>(VobFastHeapRef(), -value);
  } else {
    if (value_ != 0) return ZemDcRef<ZemDcNumber>();
    return zemDcCreate<ZemDcUInt64>(getFastHeap(), uint64_t{0});
  }
}

template class ZemDcFixedInteger<ZemDcInt64, int64_t, ZEMDC_INT64>;
template class ZemDcFixedInteger<ZemDcUInt64, uint64_t, ZEMDC_UINT64>;
template class ZemDcFixedInteger<ZemDcInt32, int32_t, ZEMDC_INT32>;
template class ZemDcFixedInteger<ZemDcUInt32, uint32_t, ZEMDC_UINT32>;
template class ZemDcFixedInteger<ZemDcInt16, int16_t, ZEMDC_INT16>;
template class ZemDcFixedInteger<ZemDcUInt16, uint16_t, ZEMDC_UINT16>;
template class ZemDcFixedInteger<ZemDcInt8, int8_t, ZEMDC_INT8>;
template class ZemDcFixedInteger<ZemDcUInt8, uint8_t, ZEMDC_UINT8>;

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
ZemDcTextNumber<Self, Base, ID, KIND>::ZemDcTextNumber(VobRc& rc, const VobUniString& text,
                                                       bool normalized)
    : text_(normalized
                ? text
                : ZemDcNumHelper::normalizeNumber(rc, VobFastHeapRef(), text,
                                                  static_cast<ZemDcNumHelper::TypeDecimal>(KIND))) {
}

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
const ZemDcComplexType& ZemDcTextNumber<Self, Base, ID, KIND>::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ID);
}

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
ZemDcObjectRef ZemDcTextNumber<Self, Base, ID, KIND>::clone(const VobFastHeapRef& heap,
                                                            uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    VobNullRc rc;
    ZemDcObject* made = new (target) Self(rc, VobUniString(target, text_), true);
    made->setFastHeap(target);
    return ZemDcObjectRef(made);
  });
}

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
ZemDcRef<ZemDcString> ZemDcTextNumber<Self, Base, ID, KIND>::toString(const VobFastHeapRef& heap,
                                                                      uint32_t) const {
  return zemDcCreate<ZemDcString>(heap, text_);
}

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
ZemDcObjectRef ZemDcTextNumber<Self, Base, ID, KIND>::convert(VobRc& rc, const VobFastHeapRef& heap,
                                                              ZemDcTypeId type,
                                                              uint32_t options) const {
  return ZemDcNumHelper::convert(rc, heap, *this, type, options);
}

template <typename Self, typename Base, ZemDcTypeId ID, int KIND>
ZemDcRef<ZemDcNumber> ZemDcTextNumber<Self, Base, ID, KIND>::minus() const {
  VobUniString text;
  if (this->isNegative())
    text = text_.substr(1);
  else if (text_ == u"0")
    text = text_;
  else
    text = VobUniString(u"-") + text_;
  VobNullRc rc;
  ZemDcObject* made = new (VobFastHeapRef()) Self(rc, text, true);
  return ZemDcRef<ZemDcNumber>(static_cast<ZemDcNumber*>(made->cast(ZEMDC_NUMBER)));
}

template class ZemDcTextNumber<ZemDcBigInteger, ZemDcInteger, ZEMDC_BIGINTEGER, 2>;
template class ZemDcTextNumber<ZemDcDecimal, ZemDcNumber, ZEMDC_DECIMAL, 1>;

template <typename Self, typename T, ZemDcTypeId ID>
const ZemDcComplexType& ZemDcFloating<Self, T, ID>::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ID);
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcObjectRef ZemDcFloating<Self, T, ID>::clone(const VobFastHeapRef& heap,
                                                 uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    ZemDcObject* made = new (target) Self(static_cast<const Self&>(*this));
    made->setFastHeap(target);
    return ZemDcObjectRef(made);
  });
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcRef<ZemDcString> ZemDcFloating<Self, T, ID>::toString(const VobFastHeapRef& heap,
                                                           uint32_t) const {
  return zemDcCreate<ZemDcString>(heap, ZemDcNumHelper::toString(heap, value_));
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcObjectRef ZemDcFloating<Self, T, ID>::convert(VobRc& rc, const VobFastHeapRef& heap,
                                                   ZemDcTypeId type, uint32_t options) const {
  return ZemDcNumHelper::convert(rc, heap, *this, type, options);
}

template <typename Self, typename T, ZemDcTypeId ID>
ZemDcRef<ZemDcNumber> ZemDcFloating<Self, T, ID>::minus() const {
  ZemDcObject* made = new (VobFastHeapRef()) Self(-value_);
  return ZemDcRef<ZemDcNumber>(static_cast<ZemDcNumber*>(made->cast(ZEMDC_NUMBER)));
}

template class ZemDcFloating<ZemDcDouble, double, ZEMDC_DOUBLE>;
template class ZemDcFloating<ZemDcFloat, float, ZEMDC_FLOAT>;
