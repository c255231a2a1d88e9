// Text out of record primitives, conversions of their value, and string
// values made from stored definition texts.
#include <type_traits>

#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kEmpty = "Field is empty.";

// The decimal text of an integer value of class T.
template <typename T>
VobUniString integerText(const VobFastHeapRef& heap, ZemDcValue& value) {
  // T::TYPE_ID must match the class id of the value: the result of cast is used without a null
  // check. The switch in getString picks T by that id.
  const auto n = static_cast<T*>(value.cast(T::TYPE_ID))->get();
  // Widening by signedness selects the matching toBigInteger overload. An INT8 of -128 keeps its
  // sign, and a UINT64 of 2^63 stays 9223372036854775808, where a cast to int64_t would make it
  // negative.
  if constexpr (std::is_signed_v<decltype(n)>)
    return ZemDcNumHelper::toBigInteger(heap, static_cast<int64_t>(n));
  else
    return ZemDcNumHelper::toBigInteger(heap, static_cast<uint64_t>(n));
}

}  // namespace

// Strings, big integers and decimals give the text they hold, and the other numbers are formatted
// on the field's own heap. An empty result can be a failure or a string value without characters,
// so rc has to be checked.
VobUniString ZemDcRawPrimitive::getString(VobRc& rc) const {
  const ZemDcRef<ZemDcValue> current = getValue();
  if (!current) {
    rc.setRc(static_cast<int32_t>(ZEMRC_EMPTY_FIELD), std::string(kEmpty));
    return VobUniString();
  }
  const VobFastHeapRef& heap = getFastHeap();
  ZemDcValue& value = *current;
  switch (value.getClassId()) {
    case ZEMDC_STRING:
      return static_cast<ZemDcString*>(value.cast(ZEMDC_STRING))->getString();
    case ZEMDC_INT8:
      return integerText<ZemDcInt8>(heap, value);
    case ZEMDC_UINT8:
      return integerText<ZemDcUInt8>(heap, value);
    case ZEMDC_INT16:
      return integerText<ZemDcInt16>(heap, value);
    case ZEMDC_UINT16:
      return integerText<ZemDcUInt16>(heap, value);
    case ZEMDC_INT32:
      return integerText<ZemDcInt32>(heap, value);
    case ZEMDC_UINT32:
      return integerText<ZemDcUInt32>(heap, value);
    case ZEMDC_INT64:
      return integerText<ZemDcInt64>(heap, value);
    case ZEMDC_UINT64:
      return integerText<ZemDcUInt64>(heap, value);
    case ZEMDC_BIGINTEGER:
      return static_cast<ZemDcBigInteger*>(value.cast(ZEMDC_BIGINTEGER))->getText();
    case ZEMDC_DECIMAL:
      return static_cast<ZemDcDecimal*>(value.cast(ZEMDC_DECIMAL))->getText();
    case ZEMDC_FLOAT:
      return ZemDcNumHelper::toString(
          heap, static_cast<double>(static_cast<ZemDcFloat*>(value.cast(ZEMDC_FLOAT))->get()));
    case ZEMDC_DOUBLE:
      return ZemDcNumHelper::toString(heap,
                                      static_cast<ZemDcDouble*>(value.cast(ZEMDC_DOUBLE))->get());
    default: {
      // Other classes are converted to a string value by the reference's constructor, which takes
      // rc for a failure; a null reference then becomes an empty text.
      const ZemDcRef<ZemDcString> text(rc, ZemDcObjectRef(current), 0, heap);
      return text ? text->getString() : VobUniString();
    }
  }
}

// Unlike getString, the result goes on the heap the caller passes, and the options are first
// mapped to text format options.
ZemDcObjectRef ZemDcRawPrimitive::convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                          uint32_t options) const {
  const ZemDcRef<ZemDcValue> current = getValue();
  if (!current) {
    // The message is set whatever the kind of rc.
    rc.setRc(static_cast<int32_t>(ZEMRC_EMPTY_FIELD), VobStaticString{kEmpty});
    return ZemDcObjectRef();
  }
  return current->getObjectOfType(rc, type, getTextFormatOpt(options), heap);
}

// Resolves the escapes in the text before making the value: a backslash followed by t becomes one
// tab character.
ZemDcRef<ZemDcValue> ZemDcRawPrimitive::createStringFromLDAP(VobRc& rc, const VobFastHeapRef& heap,
                                                             const std::u16string& text) {
  VobUniString resolved;
  zemScanString(rc, text, resolved);
  // Checked before the value is made, so a text that failed to scan, such as one ending in a lone
  // backslash, gives a null reference and not a partly resolved string.
  if (rc.isError()) return ZemDcRef<ZemDcValue>();
  return ZemDcRef<ZemDcValue>(zemDcCreate<ZemDcString>(heap, resolved));
}
