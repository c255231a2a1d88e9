// Packed and zoned field values, straight from the digits or through
// number text.
#include "zemfmt/decimal_value.h"

#include <algorithm>
#include <utility>

#include "vobutil/rc.h"
#include "zemdata/number_values.h"

namespace {

// The canonical text of the digits (leading and trailing zeros dropped, a
// zero unsigned), as the number classes hold it; tells whether it has a
// fraction.
template <typename Char>
size_t canonicalText(const ZemCblDecimal& decimal, const char* digits, bool negative, Char* out,
                     bool& fraction) {
  const int32_t count = decimal.getDigits();
  const int32_t point = decimal.getPointLocation();
  const int32_t scale = decimal.getScale();
  const char* end = digits + count;
  const char* first = std::find_if(digits, end, [](char c) { return c != '0'; });
  fraction = false;
  size_t length = 0;
  if (first == end) {
    out[length++] = Char('0');
    return length;
  }
  if (negative) out[length++] = Char('-');
  // Scale below zero: the digits follow that many zeros after the point.
  const char* integerEnd = scale < 0 ? digits : end - point;
  if (first < integerEnd) {
    length = std::copy(first, integerEnd, out + length) - out;
    if (scale > 0) length = std::fill_n(out + length, scale, Char('0')) - out;
  } else {
    out[length++] = Char('0');
  }
  const char* fractionEnd = end;
  while (fractionEnd > integerEnd && fractionEnd[-1] == '0') --fractionEnd;
  if (fractionEnd > integerEnd) {
    fraction = true;
    out[length++] = Char('.');
    if (scale < 0) length = std::fill_n(out + length, -scale, Char('0')) - out;
    length = std::copy(integerEnd, fractionEnd, out + length) - out;
  }
  return length;
}

template <typename Char>
size_t digitsText(const ZemCblDecimal& decimal, ZemDcTypeId type, const char* digits, bool negative,
                  Char* text) {
  if (type != ZEMDC_DECIMAL && type != ZEMDC_BIGINTEGER) return 0;
  bool fraction = false;
  size_t length = canonicalText(decimal, digits, negative, text, fraction);
  // A big integer rounds a fraction away; that road decides it.
  if (type == ZEMDC_BIGINTEGER) return fraction ? 0 : length;
  // A decimal's whole number other than zero shows its point.
  if (!fraction && !(length == 1 && text[0] == Char('0'))) {
    text[length++] = Char('.');
    text[length++] = Char('0');
  }
  return length;
}

}  // namespace

size_t zemDecimalText(const ZemCblDecimal& decimal, ZemDcTypeId type, const char* bytes,
                      uint32_t count, char16_t* text) {
  if (type != ZEMDC_DECIMAL && type != ZEMDC_BIGINTEGER) return 0;
  char digits[ZemCblDecimal::MAX_DIGITS];
  bool negative = false;
  if (decimal.readDigits(std::string_view(bytes, count), digits, negative).isError()) return 0;
  return digitsText(decimal, type, digits, negative, text);
}

size_t zemDecimalDigitsText(const ZemCblDecimal& decimal, ZemDcTypeId type, const char* digits,
                            bool negative, char* text) {
  return digitsText(decimal, type, digits, negative, text);
}

ZemDcRef<ZemDcValue> zemDecimalValueDirect(const ZemCblDecimal& decimal, ZemDcTypeId type,
                                           const VobFastHeapRef& heap, const char* bytes,
                                           uint32_t count) {
  char16_t text[kZemDecimalTextRoom];
  const size_t length = zemDecimalText(decimal, type, bytes, count, text);
  if (length == 0) return ZemDcRef<ZemDcValue>();
  // The values keep a copy of their text on the general heap, which a text
  // made there already is.
  VobNullRc made;
  VobUniString held(text, static_cast<uint32_t>(length));
  if (type == ZEMDC_BIGINTEGER)
    return ZemDcRef<ZemDcValue>(zemDcCreate<ZemDcBigInteger>(heap, made, std::move(held), true));
  return ZemDcRef<ZemDcValue>(zemDcCreate<ZemDcDecimal>(heap, made, std::move(held), true));
}

ZemDcRef<ZemDcValue> zemDecimalValueByText(const ZemCblDecimal& decimal, ZemDcTypeId type,
                                           const VobFastHeapRef& heap, const char* bytes,
                                           uint32_t count, std::string& error) {
  std::string text;
  const ZemErrorCode err = decimal.convertFromCobol(std::string(bytes, count), text);
  if (err.isError()) {
    error = err.getString();
    return ZemDcRef<ZemDcValue>();
  }
  VobRc rc;
  const ZemDcRef<ZemDcValue> value = ZemDcValue::fromString(
      rc, heap, type, VobUniString(std::u16string(text.begin(), text.end())), 0);
  if (rc.isError() || !value) {
    error = rc.getMsg() ? rc.getMsg() : "";
    return ZemDcRef<ZemDcValue>();
  }
  return value;
}
