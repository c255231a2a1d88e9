// Conversions between the number classes: the target type picks the rule,
// the source class picks the road (binary value, canonical text or double),
// and the checks run in a fixed order: option, sign, value.
#include <cmath>
#include <limits>
#include <sstream>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

// Turns one number object into another number class. convert hands the source back as it is when
// its class already satisfies the target; otherwise view reads it once into a Source, a Cell
// carries the return code, heap and options, and convertChecked picks the routine for the target.
// cannotFail decides beforehand whether the call is traced, so its table must agree with the
// checks in those routines. A refused conversion sets the return code and yields an empty
// reference. Road, width and type name are computed from the class ids, so their order and parity
// must not change.
RAS1_DEFINE_UNIT("ZEM");

namespace {

using H = ZemDcNumHelper;

// What a conversion reads of its source.
struct Source {
  // Tells which of s, u, text and d holds the value; the other three keep their defaults.
  enum Road { SIGNED, UNSIGNED, TEXT, FLOATING } road;
  ZemDcTypeId id;
  int64_t s = 0;
  uint64_t u = 0;
  double d = 0;
  // Points at the text inside the source number, so a Source must not outlive that number.
  const VobUniString* text = nullptr;
};

// The static_cast holds only if T is the class the number's id names; view guarantees this by
// choosing T from the id.
template <typename T>
auto valueOf(ZemDcNumber* number) {
  return static_cast<T*>(number->cast(T::TYPE_ID))->get();
}

template <typename T>
const VobUniString* textOf(ZemDcNumber* number) {
  return &static_cast<T*>(number->cast(T::TYPE_ID))->getText();
}

Source view(const ZemDcNumber& n) {
  // The road starts as SIGNED and is corrected after the switch for the other classes.
  Source src{Source::SIGNED, n.getClassId()};
  auto* self = const_cast<ZemDcNumber*>(&n);
  switch (src.id) {
    case ZEMDC_INT64:
      src.s = valueOf<ZemDcInt64>(self);
      break;
    case ZEMDC_INT32:
      src.s = valueOf<ZemDcInt32>(self);
      break;
    case ZEMDC_INT16:
      src.s = valueOf<ZemDcInt16>(self);
      break;
    case ZEMDC_INT8:
      src.s = valueOf<ZemDcInt8>(self);
      break;
    case ZEMDC_UINT64:
      src.u = valueOf<ZemDcUInt64>(self);
      break;
    case ZEMDC_UINT32:
      src.u = valueOf<ZemDcUInt32>(self);
      break;
    case ZEMDC_UINT16:
      src.u = valueOf<ZemDcUInt16>(self);
      break;
    case ZEMDC_UINT8:
      src.u = valueOf<ZemDcUInt8>(self);
      break;
    case ZEMDC_BIGINTEGER:
      src.text = textOf<ZemDcBigInteger>(self);
      break;
    case ZEMDC_DECIMAL:
      src.text = textOf<ZemDcDecimal>(self);
      break;
    case ZEMDC_DOUBLE:
      src.d = valueOf<ZemDcDouble>(self);
      break;
    default:
      // Takes ZEMDC_FLOAT and also an id without a case above, so a new number class needs its own
      // case. widenFloat is used because a plain cast could change the bits of a not-a-number.
      src.d = H::widenFloat(valueOf<ZemDcFloat>(self));
      break;
  }
  // Ids 12 to 19 alternate signed and unsigned.
  if (src.id <= ZEMDC_UINT8 && src.id % 2 == 1) src.road = Source::UNSIGNED;
  if (src.text) src.road = Source::TEXT;
  if (src.id == ZEMDC_DOUBLE || src.id == ZEMDC_FLOAT) src.road = Source::FLOATING;
  return src;
}

// Relies on Int16, UInt16, Int8 and UInt8 having consecutive ids in that order.
bool isWidth8to16(ZemDcTypeId id) { return id >= ZEMDC_INT16 && id <= ZEMDC_UINT8; }

// Holds references, so it may live only as long as the convert call. Its failing methods set the
// code and return an empty reference, which lets a routine report and leave in one statement.
struct Cell {
  VobRc& rc;
  const VobFastHeapRef& heap;
  const ZemDcNumber& source;
  uint32_t options;

  ZemDcObjectRef fail(const char* message) {
    zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, message);
    return ZemDcObjectRef();
  }
  ZemDcObjectRef failSource(const char* format) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return VobInsert::subst(format, VobTextInsert(zemDcTraceForm(source)));
    });
    return ZemDcObjectRef();
  }
  ZemDcObjectRef noFit(H::TypeId target) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return VobInsert::subst("Number %s does not fit %s.", VobTextInsert(zemDcTraceForm(source)),
                              VobTextInsert(H::getTypeName(target)));
    });
    return ZemDcObjectRef();
  }
  // Under MH_API decimals and floating values are not turned into integers, and integers too large
  // for exact floating results are refused.
  bool refusedUnderMhApi() const { return options & ZemDcOptions::MH_API; }
  template <typename T, typename... Args>
  ZemDcObjectRef make(Args&&... args) {
    return ZemDcObjectRef(zemDcCreate<T>(heap, std::forward<Args>(args)...));
  }
};

// Fixed-width integer targets.
template <typename Target>
ZemDcObjectRef toFixed(Cell& c, const Source& src) {
  using T = typename Target::ValueType;
  const H::TypeId target = H::typeId(Target::TYPE_ID);
  // A BigInteger is also on the TEXT road but is an integer already, so the option refuses only
  // Decimal, Double and Float.
  if (src.road == Source::FLOATING || src.id == ZEMDC_DECIMAL)
    if (c.refusedUnderMhApi()) return c.failSource("Cannot convert %s to integer.");
  // Comes before the range check so that a negative source gets this message and not the one of
  // noFit.
  if (std::is_unsigned_v<T> && c.source.isNegative())
    return c.fail("Negative number cannot be converted to an unsigned number.");
  T value{};
  bool fits = false;
  switch (src.road) {
    case Source::SIGNED:
      // The upper bound is compared as uint64_t because the maximum of uint64_t does not fit
      // int64_t. Testing src.s < 0 first keeps a negative value from being cast to a huge unsigned
      // one. For Int8, 300 passes the lower bound and fails 300 <= 127.
      fits = src.s >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
             (src.s < 0 ||
              static_cast<uint64_t>(src.s) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
      value = static_cast<T>(src.s);
      break;
    case Source::UNSIGNED:
      fits = src.u <= static_cast<uint64_t>(std::numeric_limits<T>::max());
      value = static_cast<T>(src.u);
      break;
    case Source::TEXT:
      // The reader rounds a fraction by its first digit, so the Decimal "2.5" becomes 3.
      fits = H::fromString(*src.text, value);
      break;
    case Source::FLOATING:
      // Rounding comes before the range test: 127.4 fits Int8 as 127, while 127.5 becomes 128 and
      // is refused.
      fits = H::doubleToInteger(src.d, value);
      break;
  }
  if (!fits) return c.noFit(target);
  return c.make<Target>(value);
}

ZemDcObjectRef bigIntegerCell(Cell& c, const Source& src) {
  // The texts are produced from a value here, so their construction reports to this local code and
  // leaves the caller's alone.
  VobNullRc made;
  switch (src.road) {
    case Source::SIGNED:
      return c.make<ZemDcBigInteger>(made, H::toBigInteger(c.heap, src.s), true);
    case Source::UNSIGNED:
      return c.make<ZemDcBigInteger>(made, H::toBigInteger(c.heap, src.u), true);
    case Source::TEXT:
      // Only a Decimal gets here: convert and toInteger return a BigInteger source before this
      // routine is called.
      if (c.refusedUnderMhApi()) return c.failSource("Cannot convert %s to integer.");
      return c.make<ZemDcBigInteger>(made, H::round(*src.text, c.heap), true);
    case Source::FLOATING:
      break;
  }
  if (c.refusedUnderMhApi()) return c.failSource("Cannot convert %s to integer.");
  VobUniString text = H::toBigInteger(c.heap, src.d);
  // NaN and the infinities have no digits, and toBigInteger answers them with an empty text.
  if (text.empty()) return c.noFit(H::BIGINTEGER);
  return c.make<ZemDcBigInteger>(made, text, true);
}

ZemDcObjectRef decimalCell(Cell& c, const Source& src) {
  VobNullRc made;
  switch (src.road) {
    case Source::SIGNED:
      return c.make<ZemDcDecimal>(made, H::toDecimal(c.heap, src.s), true);
    case Source::UNSIGNED:
      return c.make<ZemDcDecimal>(made, H::toDecimal(c.heap, src.u), true);
    case Source::TEXT:
      // A BigInteger text has no point, unlike the integer texts above that end in ".0". It is
      // therefore passed with false and the caller's code, as is the text of a double, where 5.0
      // gives "5".
      return c.make<ZemDcDecimal>(c.rc, *src.text, false);
    case Source::FLOATING:
      break;
  }
  VobUniString text = H::toDecimal(c.heap, src.d);
  if (text.empty()) return c.noFit(H::DECIMAL);
  return c.make<ZemDcDecimal>(c.rc, text, false);
}

// Integer sources under MH_API: magnitudes that the target cannot hold
// exactly are refused.
bool losesPrecision(const Source& src, bool toFloat) {
  // The test goes by magnitude, not by the bits in use: 2^30 is refused for a float although a
  // float holds it. The edges differ too: 2^24 itself passes for a float, 2^53 itself is refused
  // for a double.
  if (toFloat) {
    constexpr uint64_t kLimit = uint64_t{1} << 24;
    return src.road == Source::SIGNED
               ? (src.s > static_cast<int64_t>(kLimit) || src.s < -static_cast<int64_t>(kLimit))
               : src.u > kLimit;
  }
  constexpr uint64_t kLimit = uint64_t{1} << 53;
  return src.road == Source::SIGNED
             ? (src.s >= static_cast<int64_t>(kLimit) || src.s <= -static_cast<int64_t>(kLimit))
             : src.u >= kLimit;
}

// The upper part is below 2^53 and the lower below 2^11, so both casts and the scaling are exact
// and only the addition can round.
double exactOrNearest(const Source& src) {
  if (src.road == Source::SIGNED) return static_cast<double>(src.s);
  // Upper 53 bits scaled, lower 11 added: one rounding only.
  return static_cast<double>(src.u >> 11) * 2048.0 + static_cast<double>(src.u & 0x7FF);
}

ZemDcObjectRef toFloating(Cell& c, const Source& src, bool toFloat) {
  double value = src.d;
  if (src.road == Source::TEXT) {
    if (!H::fromString(*src.text, value))
      return c.failSource("String contains an invalid number: %s.");
  } else if (src.road != Source::FLOATING) {
    // Sources that always fit exactly skip the test: 8 and 16 bits lie below 2^24, and 32 bits lie
    // below 2^53.
    const bool checked =
        toFloat ? !isWidth8to16(src.id) : (src.id == ZEMDC_INT64 || src.id == ZEMDC_UINT64);
    if (checked && c.refusedUnderMhApi() && losesPrecision(src, toFloat))
      return c.fail("Precision loss during number conversion.");
    value = exactOrNearest(src);
  }
  if (!toFloat) return c.make<ZemDcDouble>(value);
  if (src.road == Source::TEXT || src.road == Source::FLOATING) {
    float narrowed = 0;
    // The range check must come first, since it refuses a magnitude too large for a float. If the
    // second reading of a text fails, it leaves narrowed alone and the value rounded from the
    // double stands.
    if (!H::checkFloatRange(value, narrowed)) return c.noFit(H::FLOAT);
    // A text is rounded once, to the float nearest to it, not through the
    // double read above.
    if (src.road == Source::TEXT) H::fromString(*src.text, narrowed);
    return c.make<ZemDcFloat>(narrowed);
  }
  // Going straight from int64_t to float rounds once; going through the double could round twice.
  if (src.road == Source::SIGNED) return c.make<ZemDcFloat>(static_cast<float>(src.s));
  return c.make<ZemDcFloat>(static_cast<float>(value));
}

ZemDcObjectRef toInteger(Cell& c, const Source& src) {
  // Integer stands for a whole family, so a member of it is returned as the same object, without a
  // copy.
  if (src.road == Source::SIGNED || src.road == Source::UNSIGNED || src.id == ZEMDC_BIGINTEGER)
    return ZemDcObjectRef(const_cast<ZemDcNumber*>(&c.source));
  if (c.refusedUnderMhApi()) return c.failSource("Cannot convert %s to integer.");
  int64_t value = 0;
  // Int64 is preferred and BigInteger takes what lies beyond it: 2.5 gives Int64 3, 1e20 a
  // BigInteger. NaN fails here and is then refused by bigIntegerCell.
  if (src.road == Source::FLOATING && H::doubleToInteger(src.d, value))
    return c.make<ZemDcInt64>(value);
  return bigIntegerCell(c, src);
}

// Bits of a fixed-width integer id (12 to 19), 0 for the others.
int widthOf(ZemDcTypeId id) {
  if (id < ZEMDC_INT64 || id > ZEMDC_UINT8) return 0;
  // Each signed and unsigned pair shares a width: UInt16 is id 17, (17 - 12) / 2 is 2, and 64 >> 2
  // is 16.
  return 64 >> ((static_cast<int>(id) - static_cast<int>(ZEMDC_INT64)) / 2);
}

// The cells that cannot fail: they neither check nor trace.
bool cannotFail(const Source& src, ZemDcTypeId target) {
  // The reverse, Double to Float, can overflow, and texts can be out of range, so widening a Float
  // is the one entry for these roads.
  if (src.road == Source::TEXT || src.road == Source::FLOATING)
    return src.id == ZEMDC_FLOAT && target == ZEMDC_DOUBLE;
  if (target == ZEMDC_BIGINTEGER || target == ZEMDC_DECIMAL || target == ZEMDC_INTEGER) return true;
  const int from = widthOf(src.id);
  if (target == ZEMDC_DOUBLE) return from <= 32;
  if (target == ZEMDC_FLOAT) return from <= 16;
  const int to = widthOf(target);
  const bool targetSigned = target % 2 == 0;
  // An unsigned source fits every wider target, as UInt8 in Int16. A signed one needs a wider
  // signed target, since -1 has no place in UInt16. A target that is not a number has width 0 and
  // so counts as one that can fail.
  return src.road == Source::UNSIGNED ? to > from : (targetSigned && to > from);
}

ZemDcObjectRef convertChecked(Cell& cell, const Source& src, ZemDcTypeId target) {
  switch (target) {
    case ZEMDC_INTEGER:
      return toInteger(cell, src);
    case ZEMDC_INT64:
      return toFixed<ZemDcInt64>(cell, src);
    case ZEMDC_UINT64:
      return toFixed<ZemDcUInt64>(cell, src);
    case ZEMDC_INT32:
      return toFixed<ZemDcInt32>(cell, src);
    case ZEMDC_UINT32:
      return toFixed<ZemDcUInt32>(cell, src);
    case ZEMDC_INT16:
      return toFixed<ZemDcInt16>(cell, src);
    case ZEMDC_UINT16:
      return toFixed<ZemDcUInt16>(cell, src);
    case ZEMDC_INT8:
      return toFixed<ZemDcInt8>(cell, src);
    case ZEMDC_UINT8:
      return toFixed<ZemDcUInt8>(cell, src);
    case ZEMDC_BIGINTEGER:
      return bigIntegerCell(cell, src);
    case ZEMDC_DECIMAL:
      return decimalCell(cell, src);
    case ZEMDC_DOUBLE:
      return toFloating(cell, src, false);
    case ZEMDC_FLOAT:
      return toFloating(cell, src, true);
    default:
      return cell.fail("Cannot convert number to a non-number.");
  }
}

// A cell that can fail traces its source and options.
ZemDcObjectRef convertTraced(Cell& cell, const Source& src, ZemDcTypeId target) {
  VOB_TRACE_ENTRY(<< "source(" << zemShown(zemDcTraceForm(cell.source)) << ") target(" << target
                  << ") " << zemDcOptionsText(cell.options, "opt") << " ");
  return convertChecked(cell, src, target);
}

}  // namespace

ZemDcObjectRef ZemDcNumHelper::convert(VobRc& rc, const VobFastHeapRef& heap,
                                       const ZemDcNumber& source, ZemDcTypeId target,
                                       uint32_t options) {
  // Nothing is created here: the caller receives the source object itself.
  if (target == source.getClassId() || target == ZEMDC_NUMBER)
    return ZemDcObjectRef(const_cast<ZemDcNumber*>(&source));
  Cell cell{rc, heap, source, options};
  const Source src = view(source);
  // Both ways run the same checks. A wrong entry in cannotFail would therefore not let a bad value
  // through, but its failure would leave no trace entry.
  if (cannotFail(src, target)) return convertChecked(cell, src, target);
  return convertTraced(cell, src, target);
}

ZemDcNumHelper::TypeId ZemDcNumHelper::typeId(ZemDcTypeId id) {
  // Depends on TypeId listing the classes from Int64 to Float in the same order as the class ids.
  if (id >= ZEMDC_INT64 && id <= ZEMDC_FLOAT)
    return static_cast<TypeId>(static_cast<int>(id) - static_cast<int>(ZEMDC_INT64));
  if (id == ZEMDC_INTEGER) return INTEGER;
  if (id == ZEMDC_NUMBER) return NUMBER;
  return NOT_NUMBER;
}

ZemDcTypeId ZemDcNumHelper::dcTypeId(TypeId id) {
  if (id <= FLOAT)
    return static_cast<ZemDcTypeId>(static_cast<int>(ZEMDC_INT64) + static_cast<int>(id));
  // Not a full inverse of typeId: NOT_NUMBER comes back as ZEMDC_NUMBER.
  return id == INTEGER ? ZEMDC_INTEGER : ZEMDC_NUMBER;
}

const char* ZemDcNumHelper::getTypeName(TypeId id) {
  // Indexed by TypeId, so a new enumerator needs its name at the same position. Values past the
  // end share the last entry.
  static const char* const kNames[] = {"Int64",  "UInt64", "Int32",   "UInt32",     "Int16",
                                       "UInt16", "Int8",   "UInt8",   "BigInteger", "Decimal",
                                       "double", "float",  "Integer", "Number",     "NOT_NUMBER"};
  return kNames[id <= NOT_NUMBER ? id : NOT_NUMBER];
}

std::string zemDcTraceForm(const ZemDcObject& object) {
  std::ostringstream out;
  object.trace(out);
  return out.str();
}
