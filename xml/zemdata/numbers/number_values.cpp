// The number classes: clone, text form, conversion, sign and negation.
#include <limits>

#include "zemdata/complex_type.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

// Self is the concrete class deriving from the template, T the C++ type of value_, and ID the type
// id that getComplexType looks up.
#define ZEMDC_NATIVE template <typename Self, typename Base, typename T, ZemDcTypeId ID>

ZEMDC_NATIVE
const ZemDcComplexType& ZemDcNativeNumber<Self, Base, T, ID>::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ID);
}

ZEMDC_NATIVE
ZemDcObjectRef ZemDcNativeNumber<Self, Base, T, ID>::clone(const VobFastHeapRef& heap,
                                                           uint32_t options) const {
  // The lambda builds the copy in the heap it is handed. The cast down to Self picks the concrete
  // copy constructor, so the clone keeps its class.
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    ZemDcObject* made = new (target) Self(static_cast<const Self&>(*this));
    made->setFastHeap(target);
    return ZemDcObjectRef(made);
  });
}

ZEMDC_NATIVE
ZemDcRef<ZemDcString> ZemDcNativeNumber<Self, Base, T, ID>::toString(const VobFastHeapRef& heap,
                                                                     uint32_t) const {
  VobUniString text;
  // A float goes in as a float, so 0.1f becomes 1.0E-1 and not the longer digits of its double
  // value. Integers are widened to 64 bits first, because a plain int8_t would match the
  // toBigInteger overloads equally well and not compile.
  if constexpr (std::is_floating_point_v<T>)
    text = ZemDcNumHelper::toString(heap, value_);
  else if constexpr (std::is_signed_v<T>)
    text = ZemDcNumHelper::toBigInteger(heap, static_cast<int64_t>(value_));
  else
    text = ZemDcNumHelper::toBigInteger(heap, static_cast<uint64_t>(value_));
  return zemDcCreate<ZemDcString>(heap, text);
}

// The result can be this very object when it already has the wanted type, so a caller must not
// take it for a fresh copy.
ZEMDC_NATIVE
ZemDcObjectRef ZemDcNativeNumber<Self, Base, T, ID>::convert(VobRc& rc, const VobFastHeapRef& heap,
                                                             ZemDcTypeId type,
                                                             uint32_t options) const {
  return ZemDcNumHelper::convert(rc, heap, *this, type, options);
}

// Floating types keep their class. Signed ones all answer with an Int64, so Int8(-128) gives
// Int64(128), which its own width could not hold. An empty reference means the negated value has
// no native form, and callers have to test for it.
ZEMDC_NATIVE
ZemDcRef<ZemDcNumber> ZemDcNativeNumber<Self, Base, T, ID>::minus() const {
  if constexpr (std::is_floating_point_v<T>) {
    return zemDcCreate<Self>(VobFastHeapRef(), -value_);
  } else if constexpr (std::is_signed_v<T>) {
    const int64_t value = value_;
    // The lowest int64_t has no positive counterpart, and negating it would be undefined
    // behaviour.
    if (value == std::numeric_limits<int64_t>::min()) return ZemDcRef<ZemDcNumber>();
    return zemDcCreate<ZemDcInt64>(VobFastHeapRef(), -value);
  } else {
    if (value_ != 0) return ZemDcRef<ZemDcNumber>();
    return zemDcCreate<ZemDcUInt64>(this->getFastHeap(), uint64_t{0});
  }
}
#undef ZEMDC_NATIVE

// The member bodies are in this .cpp, so other sources can link only against the classes
// instantiated here. A new native class needs its own line.
template class ZemDcNativeNumber<ZemDcInt64, ZemDcInteger, int64_t, ZEMDC_INT64>;
template class ZemDcNativeNumber<ZemDcUInt64, ZemDcInteger, uint64_t, ZEMDC_UINT64>;
template class ZemDcNativeNumber<ZemDcInt32, ZemDcInteger, int32_t, ZEMDC_INT32>;
template class ZemDcNativeNumber<ZemDcUInt32, ZemDcInteger, uint32_t, ZEMDC_UINT32>;
template class ZemDcNativeNumber<ZemDcInt16, ZemDcInteger, int16_t, ZEMDC_INT16>;
template class ZemDcNativeNumber<ZemDcUInt16, ZemDcInteger, uint16_t, ZEMDC_UINT16>;
template class ZemDcNativeNumber<ZemDcInt8, ZemDcInteger, int8_t, ZEMDC_INT8>;
template class ZemDcNativeNumber<ZemDcUInt8, ZemDcInteger, uint8_t, ZEMDC_UINT8>;
template class ZemDcNativeNumber<ZemDcDouble, ZemDcNumber, double, ZEMDC_DOUBLE>;
template class ZemDcNativeNumber<ZemDcFloat, ZemDcNumber, float, ZEMDC_FLOAT>;

// With normalized set, the text is taken unchecked and must already be canonical. Otherwise
// normalizeNumber brings it into that form by the rules of KIND. On bad input it sets rc and
// returns an empty text, so rc has to be tested before the number is used.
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
    // A code-only rc is enough, as text_ is passed on as normalized and nothing is parsed again.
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
  // Works on the canonical text alone: "-129" loses its sign and "300.5" gains one. Zero is left
  // as it is, because "-0" is not canonical. The single test for "0" serves decimals too, since
  // their zero is normalized to "0" and not "0.0".
  VobUniString text;
  if (this->isNegative())
    text = text_.substr(1);
  else if (text_ == u"0")
    text = text_;
  else
    text = VobUniString(u"-") + text_;
  VobNullRc rc;
  ZemDcObject* made = new (VobFastHeapRef{}) Self(rc, text, true);
  return ZemDcRef<ZemDcNumber>(static_cast<ZemDcNumber*>(made->cast(ZEMDC_NUMBER)));
}

template class ZemDcTextNumber<ZemDcBigInteger, ZemDcInteger, ZEMDC_BIGINTEGER, 2>;
template class ZemDcTextNumber<ZemDcDecimal, ZemDcNumber, ZEMDC_DECIMAL, 1>;
