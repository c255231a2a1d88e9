// Integers into and out of record primitives, by the field's number type.
#include <cmath>
#include <limits>

#include "vobutil/insert.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/return_codes.h"

namespace {

// Chosen over the range message when the target type is unsigned, so -1 into a UINT8 field reports
// the sign and not the range.
constexpr const char* kNegative = "Negative number cannot be converted to an unsigned number.";

void notFit(VobRc& rc, const std::string& number, const char* type) {
  rc.setRc(
      static_cast<int32_t>(ZEMRC_CONVERSION_FAILED),
      VobInsert::subst("Number %s does not fit %s.", VobTextInsert(number), VobTextInsert(type)));
}

void failed(VobRc& rc, const char* message) {
  rc.setRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED), std::string(message));
}

// The range of a number type that cannot hold every 32-bit integer.
struct IntRange {
  ZemDcTypeId type;
  // A low of 0 also marks the type as unsigned: inRange picks the message for negative numbers by
  // it.
  int64_t low;
  // Inclusive. INT64_MAX in the UINT32 and UINT64 rows means there is no upper limit to hit, as
  // the number compared has just 32 bits.
  int64_t high;
  const char* name;
};
// FLOAT stops at 2^24 because its significand has 24 bits: 16777217 would be rounded to 16777216
// and read back changed.
constexpr IntRange kRanges[] = {
    {ZEMDC_INT8, -128, 127, "INT8"},
    {ZEMDC_UINT8, 0, 255, "UINT8"},
    {ZEMDC_INT16, -32768, 32767, "INT16"},
    {ZEMDC_UINT16, 0, 65535, "UINT16"},
    {ZEMDC_UINT32, 0, INT64_MAX, "UINT32"},
    {ZEMDC_UINT64, 0, INT64_MAX, "UINT64"},
    {ZEMDC_FLOAT, -16777216, 16777216, "FLOAT"},
};

bool inRange(VobRc& rc, ZemDcTypeId type, int32_t n) {
  for (const IntRange& range : kRanges) {
    if (range.type != type) continue;
    if (n >= range.low && n <= range.high) return true;
    if (n < 0 && range.low == 0)
      failed(rc, kNegative);
    else
      notFit(rc, std::to_string(n), range.name);
    return false;
  }
  // Types without a row pass unchecked. INT32, INT64, DOUBLE, BIGINTEGER and DECIMAL can hold any
  // 32-bit integer; a type that is no number gets through here too and is turned away by the null
  // result of made.
  return true;
}

// Expects n to have passed inRange for the same type, since the narrowing casts below do not
// check: 256 cast to uint8_t would quietly become 0. A null result means that the type is not a
// number type.
ZemDcRef<ZemDcValue> made(const VobFastHeapRef& heap, ZemDcTypeId type, int32_t n) {
  VobRc rc;
  switch (type) {
    case ZEMDC_INT8:
      return zemDcCreate<ZemDcInt8>(heap, static_cast<int8_t>(n));
    case ZEMDC_UINT8:
      return zemDcCreate<ZemDcUInt8>(heap, static_cast<uint8_t>(n));
    case ZEMDC_INT16:
      return zemDcCreate<ZemDcInt16>(heap, static_cast<int16_t>(n));
    case ZEMDC_UINT16:
      return zemDcCreate<ZemDcUInt16>(heap, static_cast<uint16_t>(n));
    case ZEMDC_INT32:
      return zemDcCreate<ZemDcInt32>(heap, n);
    case ZEMDC_UINT32:
      return zemDcCreate<ZemDcUInt32>(heap, static_cast<uint32_t>(n));
    case ZEMDC_INT64:
      return zemDcCreate<ZemDcInt64>(heap, static_cast<int64_t>(n));
    case ZEMDC_UINT64:
      return zemDcCreate<ZemDcUInt64>(heap, static_cast<uint64_t>(n));
    case ZEMDC_FLOAT:
      return zemDcCreate<ZemDcFloat>(heap, static_cast<float>(n));
    case ZEMDC_DOUBLE:
      return zemDcCreate<ZemDcDouble>(heap, static_cast<double>(n));
    case ZEMDC_BIGINTEGER:
      return ZemDcBigInteger::fromString(
          rc, heap, ZemDcNumHelper::toBigInteger(heap, static_cast<int64_t>(n)), 0);
    case ZEMDC_DECIMAL:
      return ZemDcDecimal::fromString(rc, heap,
                                      ZemDcNumHelper::toDecimal(heap, static_cast<int64_t>(n)), 0);
    default:
      return ZemDcRef<ZemDcValue>();
  }
}

// An integer value of any width as a 32-bit result.
template <typename T>
int32_t narrowed(VobRc& rc, T value) {
  // The sign is tested first so that each side is compared in a 64-bit type that can hold it. A
  // uint64_t of 2^63 goes to the unsigned comparison and is refused; as an int64_t it would turn
  // negative. For unsigned T the first test is false for all values.
  if (value < static_cast<T>(0) ? static_cast<int64_t>(value) < INT32_MIN
                                : static_cast<uint64_t>(value) > static_cast<uint64_t>(INT32_MAX)) {
    notFit(rc, std::to_string(value), "INT32");
    return 0;
  }
  return static_cast<int32_t>(value);
}

int32_t truncated(VobRc& rc, double value) {
  const double whole = std::trunc(value);
  // Written as a negated "within range" so that NaN, for which both comparisons are false, is
  // refused as well. The fraction is dropped before the test, so 2147483647.9 still gives
  // 2147483647.
  if (!(whole >= INT32_MIN && whole <= INT32_MAX)) {
    std::string text = std::to_string(value);
    notFit(rc, text, "INT32");
    return 0;
  }
  return static_cast<int32_t>(whole);
}

int32_t fromText(VobRc& rc, const VobUniString& text) {
  int32_t value = 0;
  if (ZemDcNumHelper::fromString(text, value)) return value;
  notFit(rc, text.toString(), "INT32");
  return 0;
}

}  // namespace

// Checks the range, then builds the value, and stores it last, so a number that is refused leaves
// the field's present value alone.
void ZemDcRawPrimitive::setInt(VobRc& rc, int32_t n) {
  const ZemDcTypeId type = getValueType();
  ZemDcRef<ZemDcValue> value;
  if (!inRange(rc, type, n)) return;
  value = made(getFastHeap(), type, n);
  if (!value) {
    failed(rc, "Field is not a number.");
    return;
  }
  setValue(value);
}

// Picks the reader by the class of the value held, not by the field's declared type. Failures give
// 0, which is also a valid number, so callers must look at rc to tell them apart.
int32_t ZemDcRawPrimitive::getInt(VobRc& rc) const {
  const ZemDcRef<ZemDcValue> current = getValue();
  if (!current) {
    rc.setRc(static_cast<int32_t>(ZEMRC_EMPTY_FIELD), std::string("Field is empty."));
    return 0;
  }
  ZemDcValue* value = current.get();
  switch (value->getClassId()) {
    case ZEMDC_INT8:
      return static_cast<ZemDcInt8*>(value->cast(ZEMDC_INT8))->get();
    case ZEMDC_UINT8:
      return static_cast<ZemDcUInt8*>(value->cast(ZEMDC_UINT8))->get();
    case ZEMDC_INT16:
      return static_cast<ZemDcInt16*>(value->cast(ZEMDC_INT16))->get();
    case ZEMDC_UINT16:
      return static_cast<ZemDcUInt16*>(value->cast(ZEMDC_UINT16))->get();
    case ZEMDC_INT32:
      return static_cast<ZemDcInt32*>(value->cast(ZEMDC_INT32))->get();
    case ZEMDC_UINT32:
      // From UINT32 on, a value may exceed the result type, so these cases go through a checked
      // conversion; the 8- and 16-bit ones above always fit.
      return narrowed(rc, static_cast<ZemDcUInt32*>(value->cast(ZEMDC_UINT32))->get());
    case ZEMDC_INT64:
      return narrowed(rc, static_cast<ZemDcInt64*>(value->cast(ZEMDC_INT64))->get());
    case ZEMDC_UINT64:
      return narrowed(rc, static_cast<ZemDcUInt64*>(value->cast(ZEMDC_UINT64))->get());
    case ZEMDC_FLOAT:
      return truncated(rc, static_cast<ZemDcFloat*>(value->cast(ZEMDC_FLOAT))->get());
    case ZEMDC_DOUBLE:
      return truncated(rc, static_cast<ZemDcDouble*>(value->cast(ZEMDC_DOUBLE))->get());
    case ZEMDC_BIGINTEGER:
      return fromText(rc, static_cast<ZemDcBigInteger*>(value->cast(ZEMDC_BIGINTEGER))->getText());
    case ZEMDC_DECIMAL:
      return fromText(rc, static_cast<ZemDcDecimal*>(value->cast(ZEMDC_DECIMAL))->getText());
    default:
      failed(rc, "Field is not a number.");
      return 0;
  }
}
