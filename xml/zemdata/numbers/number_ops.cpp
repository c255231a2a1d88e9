// What all numbers share: comparison, arithmetic in double, the bit
// operations of integers, and reading numbers from text.
#include <bit>
#include <cmath>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

// Implements what number objects do whatever their class. Comparison passes both operands to the
// helper, arithmetic turns them into doubles, and bit operations turn them into 64-bit patterns
// whose signedness selects the result class. Reading text starts in ZemDcNumber::fromString, which
// picks Double, BigInteger or Decimal from the spelling; the readers of the other classes convert
// that result. Several steps judge success by rc.isError(), so the return code must be free of
// errors on entry.
RAS1_DEFINE_UNIT("ZEM");

ZemDcComparable::CompareResult ZemDcNumber::compare(const ZemDcObjectRef& other,
                                                    const ZemDcCompareParams*) const {
  // NO_CONVERT lets only an operand that already is a number through; for another object the
  // result is "not comparable", with no return code set.
  ZemDcRef<ZemDcNumber> number(other, ZemDcOptions::NO_CONVERT);
  if (!number) return CMP_NOT_COMPARABLE;
  return ZemDcNumHelper::compare(ZemDcRef<ZemDcNumber>(const_cast<ZemDcNumber*>(this)), number,
                                 false);
}

ZemDcComparable::EqualResult ZemDcNumber::equal(const ZemDcObjectRef& other,
                                                const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcNumber> number(other, ZemDcOptions::NO_CONVERT);
  if (!number) return EQ_NOT_COMPARABLE;
  // Uses the same helper as compare, but with true as last argument, and maps its answer to the
  // equality results.
  return toEqualResult(
      ZemDcNumHelper::compare(ZemDcRef<ZemDcNumber>(const_cast<ZemDcNumber*>(this)), number, true));
}

bool ZemDcNumber::getDouble(VobRc& rc, const ZemDcRef<ZemDcNumber>& other, double& a,
                            double& b) const {
  // Each operand is converted separately and a and b are written only when both succeed. Integers
  // beyond 2^53 may be rounded on the way: 9007199254740993 becomes 9007199254740992.
  ZemDcRef<ZemDcDouble> x(rc, ZemDcObjectRef(const_cast<ZemDcNumber*>(this)));
  if (!x) return false;
  ZemDcRef<ZemDcDouble> y(rc, ZemDcObjectRef(other));
  if (!y) return false;
  a = x->get();
  b = y->get();
  return true;
}

namespace {

// Selects the operation inside the macro below. The template parameter Op of bitOp is unrelated
// and hides this name there.
enum class Op { ADD, SUB, MUL, DIV, REM };

}  // namespace

#define ZEMDC_ARITHMETIC(name, op)                                                               \
  ZemDcRef<ZemDcNumber> ZemDcNumber::name(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const { \
    double a = 0, b = 0;                                                                         \
    if (!getDouble(rc, other, a, b)) return ZemDcRef<ZemDcNumber>();                             \
    if ((op == Op::DIV || op == Op::REM) && b == 0) {                                            \
      zemDcSetRc(rc, ZEMRC_EVAL_ERROR, "Divide by 0.");                                          \
      return ZemDcRef<ZemDcNumber>();                                                            \
    }                                                                                            \
    const double r = op == Op::ADD   ? a + b                                                     \
                     : op == Op::SUB ? a - b                                                     \
                     : op == Op::MUL ? a * b                                                     \
                     : op == Op::DIV ? a / b                                                     \
                                     : std::fmod(a, b);                                          \
    return zemDcCreate<ZemDcDouble>(op == Op::MUL ? VobFastHeapRef() : getFastHeap(), r);        \
  }

ZEMDC_ARITHMETIC(add, Op::ADD)
ZEMDC_ARITHMETIC(sub, Op::SUB)
ZEMDC_ARITHMETIC(mul, Op::MUL)
ZEMDC_ARITHMETIC(div, Op::DIV)
ZEMDC_ARITHMETIC(rem, Op::REM)
#undef ZEMDC_ARITHMETIC

ZemDcRef<ZemDcNumber> ZemDcNumber::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                              const VobUniString& text, uint32_t options) {
  VOB_TRACE_ENTRY(<< "str(" << zemShown(vobToMbcs(text.begin(), text.length(), false)) << ") "
                  << zemDcOptionsText(options, "opt") << " ");
  const VobUniString trimmed = text.trimWs();
  // An exponent or a special value can be read only as a double, so "1e3" becomes Double 1000. A
  // word containing an e also comes here and fails in the reader. The names are matched in this
  // case only: "inf" goes on to normalizeNumber, which rejects its letters.
  if (trimmed.find_first_of(u"eE") != VobUniString::npos ||
      trimmed.find(u"INF") != VobUniString::npos || trimmed.find(u"NaN") != VobUniString::npos) {
    double value = 0;
    if (ZemDcNumHelper::fromString(trimmed, value)) return zemDcCreate<ZemDcDouble>(heap, value);
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return VobInsert::subst("String contains an invalid number: %s.",
                              VobUniInsert(text.toUString()));
    });
    return ZemDcRef<ZemDcNumber>();
  }
  // ANY_NUMBER leaves an integer without a point, and the choice of class below depends on that.
  const VobUniString normal =
      ZemDcNumHelper::normalizeNumber(rc, heap, trimmed, ZemDcNumHelper::ANY_NUMBER);
  if (rc.isError()) return ZemDcRef<ZemDcNumber>();
  VobNullRc made;
  // "5" becomes a BigInteger and "5.0" or "5." a Decimal. Zero is normalised to "0" in each
  // spelling, so "0.00" is a BigInteger too.
  if (normal.find_first_of(u'.') == VobUniString::npos)
    return zemDcCreate<ZemDcBigInteger>(heap, made, normal, true);
  return zemDcCreate<ZemDcDecimal>(heap, made, normal, true);
}

ZemDcRef<ZemDcDecimal> ZemDcDecimal::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                const VobUniString& text, uint32_t options) {
  ZemDcRef<ZemDcNumber> number = ZemDcNumber::fromString(rc, heap, text, options);
  if (rc.isError() || !number) return ZemDcRef<ZemDcDecimal>();
  // NO_CONVERT forbids only the step from scientific notation: "1e3" is refused, while "5", read
  // as a BigInteger, may still become a Decimal.
  if ((options & ZemDcOptions::NO_CONVERT) && number->getClassId() == ZEMDC_DOUBLE) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return VobInsert::subst(
          "Scientific number %s cannot be set to Decimal. Conversion disallowed.",
          VobUniInsert(text.toUString()));
    });
    return ZemDcRef<ZemDcDecimal>();
  }
  // The option is removed because the view would otherwise refuse that BigInteger.
  return ZemDcRef<ZemDcDecimal>(rc, ZemDcObjectRef(number), options & ~ZemDcOptions::NO_CONVERT);
}

namespace {

// Parses with Reader, then views the value as T with the given options.
template <typename T, typename Reader>
ZemDcRef<T> readAs(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                   uint32_t options, uint32_t viewOptions) {
  auto parsed = Reader::fromString(rc, heap, text, options);
  if (rc.isError()) return ZemDcRef<T>();
  return ZemDcRef<T>(rc, ZemDcObjectRef(parsed), viewOptions);
}

// Parsing yields a general class and hardly ever the one wanted, so the final view has to be
// allowed to convert even when the caller passed NO_CONVERT.
constexpr uint32_t convertible(uint32_t options) { return options & ~ZemDcOptions::NO_CONVERT; }

// A general number has no negative zero, an IEEE value has: "-0" and
// "-0.0" read as a float or double keep their sign, as a record's field
// written "-0" must come back with the bytes it had.
template <typename T>
ZemDcRef<T> withSignOfZero(const VobFastHeapRef& heap, const VobUniString& text,
                           ZemDcRef<T> value) {
  // Only a positive zero needs the repair; NaN differs from 0 and leaves here as well. For "-0"
  // the parse gives BigInteger "0" and the view 0.0, which is then replaced by -0.0.
  if (!value || value->get() != 0 || std::signbit(value->get())) return value;
  const VobUniString trimmed = text.trimWs();
  if (trimmed.length() == 0 || trimmed[0] != u'-') return value;
  return zemDcCreate<T>(heap, -value->get());
}

}  // namespace

ZemDcRef<ZemDcInteger> ZemDcInteger::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                const VobUniString& text, uint32_t options) {
  // The options go to the view unchanged, so NO_CONVERT still governs the step from a parsed
  // Decimal or Double to an integer.
  return readAs<ZemDcInteger, ZemDcNumber>(rc, heap, text, options, options);
}

ZemDcRef<ZemDcBigInteger> ZemDcBigInteger::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                      const VobUniString& text, uint32_t options) {
  return readAs<ZemDcBigInteger, ZemDcNumber>(rc, heap, text, options, options);
}

ZemDcRef<ZemDcDouble> ZemDcDouble::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                              const VobUniString& text, uint32_t options) {
  return withSignOfZero(
      heap, text, readAs<ZemDcDouble, ZemDcNumber>(rc, heap, text, options, convertible(options)));
}

ZemDcRef<ZemDcFloat> ZemDcFloat::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                            const VobUniString& text, uint32_t options) {
  // The sign is restored first, so that a negative zero already agrees with the direct reading
  // below and is kept.
  ZemDcRef<ZemDcFloat> value = withSignOfZero(
      heap, text, readAs<ZemDcFloat, ZemDcNumber>(rc, heap, text, options, convertible(options)));
  // The number read is a double or a decimal first; the float nearest to
  // the text itself is the one its record field must get.
  float nearest = 0;
  // Bits are compared because == would treat 0.0 and -0.0 as equal. The readings differ for
  // "1.0000000596046447753906251e0": as a double it is exactly 1 + 2^-24, which narrows to 1.0,
  // while the float nearest to the text is 1 + 2^-23. A text the float reader refuses, such as
  // "INF", keeps the first value.
  if (!value || !ZemDcNumHelper::fromString(text, nearest) ||
      std::bit_cast<uint32_t>(nearest) == std::bit_cast<uint32_t>(value->get()))
    return value;
  return zemDcCreate<ZemDcFloat>(heap, nearest);
}

// Reads a BigInteger first, under the caller's options, and then narrows it with conversion
// allowed. NO_CONVERT thus applies to a fraction or exponent in the text but not to the width. A
// fraction is rounded before the range check, so "127.5" becomes 128 and does not fit Int8.
#define ZEMDC_INTEGER_READER(Name)                                                                 \
  ZemDcRef<Name> Name::fromString(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text, \
                                  uint32_t options) {                                              \
    return readAs<Name, ZemDcBigInteger>(rc, heap, text, options, convertible(options));           \
  }
ZEMDC_INTEGER_READER(ZemDcInt64)
ZEMDC_INTEGER_READER(ZemDcUInt64)
ZEMDC_INTEGER_READER(ZemDcInt32)
ZEMDC_INTEGER_READER(ZemDcUInt32)
ZEMDC_INTEGER_READER(ZemDcInt16)
ZEMDC_INTEGER_READER(ZemDcUInt16)
ZEMDC_INTEGER_READER(ZemDcInt8)
ZEMDC_INTEGER_READER(ZemDcUInt8)
#undef ZEMDC_INTEGER_READER

ZemDcInteger::BResultType ZemDcInteger::getInteger(VobRc& rc, uint64_t& value) const {
  const ZemDcObjectRef self(const_cast<ZemDcInteger*>(this));
  const ZemDcTypeId id = getClassId();
  // A BigInteger counts as signed only when negative. That opens the whole range from -2^63 to
  // 2^64 - 1, since positive values go through UInt64.
  const bool isSigned = id == ZEMDC_INT64 || id == ZEMDC_INT32 || id == ZEMDC_INT16 ||
                        id == ZEMDC_INT8 || (id == ZEMDC_BIGINTEGER && isNegative());
  // Only the ids from Int64 to BigInteger have a 64-bit reading; another class is a programming
  // error and raises.
  if (id < ZEMDC_INT64 || id > ZEMDC_BIGINTEGER) zemThrowCheck("0", __LINE__, "zemdata/zemdcnum");
  if (isSigned) {
    ZemDcRef<ZemDcInt64> v(rc, self);
    // A value that does not fit becomes 0 and the kind is returned all the same, so callers must
    // look at rc. Int8 -1 arrives sign-extended, with all 64 bits set.
    value = v ? static_cast<uint64_t>(v->get()) : 0;
    return B_SIGNED;
  }
  ZemDcRef<ZemDcUInt64> v(rc, self);
  value = v ? v->get() : 0;
  return B_UNSIGNED;
}

ZemDcInteger::BResultType ZemDcInteger::getIntegers(VobRc& rc, const ZemDcRef<ZemDcInteger>& other,
                                                    uint64_t& a, uint64_t& b) const {
  auto failed = [&rc](const char* which) {
    // The message is copied first because setting the code again replaces it; the new one names
    // the operand and appends the old text.
    const std::string inner = rc.getMsg() ? rc.getMsg() : "";
    zemDcSetRcBuilt(rc, static_cast<uint32_t>(rc.getRc()), [&] {
      return VobInsert::subst("The %s operand cannot be used as a 64-bit integer. %s",
                              VobTextInsert(which), VobTextInsert(inner));
    });
    return B_NONE;
  };
  // Gives b a defined value for the returns that come before the second operand is read.
  b = 0;
  const BResultType ka = getInteger(rc, a);
  if (rc.isError()) return failed("first");
  if (!other) return B_NONE;
  const BResultType kb = other->getInteger(rc, b);
  if (rc.isError()) return failed("second");
  // Operands of different kinds give an unsigned result: Int8 -1 and UInt8 255 combine under band
  // to UInt64 255.
  return ka == kb ? ka : B_UNSIGNED;
}

ZemDcRef<ZemDcInteger> ZemDcInteger::createResult(BResultType kind, uint64_t bits) const {
  // The result is 64 bits wide whatever the operands were, so two Int8 values give an Int64.
  // B_NONE becomes an empty reference.
  if (kind == B_SIGNED) return zemDcCreate<ZemDcInt64>(getFastHeap(), static_cast<int64_t>(bits));
  if (kind == B_UNSIGNED) return zemDcCreate<ZemDcUInt64>(getFastHeap(), bits);
  return ZemDcRef<ZemDcInteger>();
}

template <typename Op>
ZemDcRef<ZemDcInteger> ZemDcInteger::bitOp(VobRc& rc, const ZemDcRef<ZemDcInteger>& other,
                                           Op op) const {
  uint64_t a = 0, b = 0;
  const BResultType kind = getIntegers(rc, other, a, b);
  // op also runs after a failure, on whatever a and b then hold; the kind is B_NONE in that case
  // and createResult drops the bits.
  return createResult(kind, op(a, b));
}

ZemDcRef<ZemDcInteger> ZemDcInteger::band(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const {
  return bitOp(rc, other, [](uint64_t a, uint64_t b) { return a & b; });
}

ZemDcRef<ZemDcInteger> ZemDcInteger::bor(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const {
  return bitOp(rc, other, [](uint64_t a, uint64_t b) { return a | b; });
}

ZemDcRef<ZemDcInteger> ZemDcInteger::bxor(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const {
  return bitOp(rc, other, [](uint64_t a, uint64_t b) { return a ^ b; });
}

ZemDcRef<ZemDcInteger> ZemDcInteger::bneg(VobRc& rc) const {
  uint64_t a = 0;
  const BResultType kind = getInteger(rc, a);
  // Needed because getInteger returns a usable kind even when it fails; without it a failed
  // operand would give the complement of 0.
  if (rc.isError()) return ZemDcRef<ZemDcInteger>();
  // All 64 bits are inverted: Int8 5 gives -6, UInt8 5 gives 18446744073709551610.
  return createResult(kind, ~a);
}
