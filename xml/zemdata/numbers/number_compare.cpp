// Comparing numbers of any two classes: both are converted to a common
// type (MH_API, codes only) and compared there; a second common type is
// tried where the first cannot hold both.
#include <cmath>

#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"

namespace {

using H = ZemDcNumHelper;
using R = ZemDcComparable::CompareResult;

// Common types by (a, b): I64 U64 I32 U32 I16 U16 I8 U8 BI DE DB FL.
enum : uint8_t { I64, U64, I32, U32, I16, U16, I8, U8, BI, DE, DB, FL };
// The row is the type of a, the column that of b. Types and cells share the numbering of the enum
// above, which must match ZemDcNumHelper::TypeId, since compare() indexes with one and compareIn()
// casts back to the other. I32 with U32 gives I64, which holds both. The table is not symmetric:
// U64 with I16 goes straight to BI, while I16 with U64 tries I64 first.
const uint8_t kFirst[12][12] = {
    {I64, I64, I64, I64, I64, I64, I64, I64, BI, DE, DE, DE},
    {I64, U64, I64, U64, BI, U64, BI, U64, BI, DE, DE, DE},
    {I64, I64, I32, I64, I32, I32, I32, I32, BI, DE, DB, DB},
    {I64, U64, I64, U32, I64, U32, I64, U32, BI, DE, DB, DB},
    {I64, I64, I32, I64, I16, I32, I16, I16, BI, DE, DB, FL},
    {I64, U64, I32, U32, I32, U16, I32, U16, BI, DE, DB, FL},
    {I64, I64, I32, I64, I16, I32, I8, I16, BI, DE, DB, FL},
    {I64, U64, I32, U64, I16, U16, BI, U8, BI, DE, DB, FL},
    {BI, BI, BI, BI, BI, BI, BI, BI, BI, DE, DE, DE},
    {DE, DE, DE, DE, DE, DE, DE, DE, DE, DE, DE, DE},
    {DE, DE, DB, DB, DB, DB, DB, DB, DE, DE, DB, DB},
    {DE, DE, FL, DB, FL, FL, FL, FL, DE, DE, DB, FL},
};

// The second choice differs from the first in six cells only.
uint8_t secondChoice(int a, int b) {
  // I64 cannot hold 18446744073709551615, so comparing it with -1 fails in the first type and
  // succeeds as a big integer. Elsewhere the first choice is returned again.
  if ((a == I64 && b == U64) || (a == U64 && (b == I64 || b == I32)) ||
      ((a == I32 || a == I16 || a == I8) && b == U64))
    return BI;
  return kFirst[a][b];
}

template <typename T>
R order(T a, T b) {
  // Anything neither less nor greater counts as equal, which is why not-a-number has to be sorted
  // out before this point.
  return a < b ? ZemDcComparable::CMP_LESS
               : (b < a ? ZemDcComparable::CMP_GREATER : ZemDcComparable::CMP_EQUAL);
}

template <typename T>
R cmpAs(const ZemDcObjectRef& a, const ZemDcObjectRef& b) {
  // The objects were already converted by compareIn(), so this only views them as T; a mismatch
  // gives an empty reference.
  ZemDcRef<T> x(a, ZemDcOptions::NO_CONVERT);
  ZemDcRef<T> y(b, ZemDcOptions::NO_CONVERT);
  if (!x || !y) return ZemDcComparable::CMP_NOT_COMPARABLE;
  // Types that offer their number as text are compared digit by digit, without a machine type to
  // limit their size; the others compare by their plain values.
  if constexpr (requires { x->getText(); }) {
    return H::cmpNumber(x->getText(), y->getText());
  } else {
    return order(x->get(), y->get());
  }
}

R compareIn(const ZemDcRef<ZemDcNumber>& a, const ZemDcRef<ZemDcNumber>& b, uint8_t common) {
  const ZemDcTypeId id = H::dcTypeId(static_cast<H::TypeId>(common));
  // Each conversion has its own rc, so that a failure of one cannot be covered by the other.
  VobNullRc rcA, rcB;
  ZemDcObjectRef x =
      ZemDcObjectRef(a)->getObjectOfType(rcA, id, ZemDcOptions::MH_API, VobFastHeapRef());
  ZemDcObjectRef y =
      ZemDcObjectRef(b)->getObjectOfType(rcB, id, ZemDcOptions::MH_API, VobFastHeapRef());
  // A value that does not fit the common type ends here, and compare() takes that as the sign to
  // go on to its second choice.
  if (!x || !y || rcA.isError() || rcB.isError()) return ZemDcComparable::CMP_NOT_COMPARABLE;
  switch (common) {
    case I64:
      return cmpAs<ZemDcInt64>(x, y);
    case U64:
      return cmpAs<ZemDcUInt64>(x, y);
    case I32:
      return cmpAs<ZemDcInt32>(x, y);
    case U32:
      return cmpAs<ZemDcUInt32>(x, y);
    case I16:
      return cmpAs<ZemDcInt16>(x, y);
    case U16:
      return cmpAs<ZemDcUInt16>(x, y);
    case I8:
      return cmpAs<ZemDcInt8>(x, y);
    case U8:
      return cmpAs<ZemDcUInt8>(x, y);
    case BI:
      return cmpAs<ZemDcBigInteger>(x, y);
    case DE:
      return cmpAs<ZemDcDecimal>(x, y);
    case DB:
      return cmpAs<ZemDcDouble>(x, y);
    // Only FL is left for this branch.
    default:
      return cmpAs<ZemDcFloat>(x, y);
  }
}

// Not-a-number has no place in the order, not even against itself.
bool isNotANumber(const ZemDcRef<ZemDcNumber>& number) {
  // Conversion is switched off so that only real doubles and floats are looked at; integers and
  // decimals pass both tests and give false.
  if (ZemDcRef<ZemDcDouble> d{ZemDcObjectRef(number), ZemDcOptions::NO_CONVERT})
    return std::isnan(d->get());
  if (ZemDcRef<ZemDcFloat> f{ZemDcObjectRef(number), ZemDcOptions::NO_CONVERT})
    return std::isnan(f->get());
  return false;
}

}  // namespace

ZemDcComparable::CompareResult ZemDcNumHelper::compare(const ZemDcRef<ZemDcNumber>& a,
                                                       const ZemDcRef<ZemDcNumber>& b,
                                                       bool forEquality) {
  const TypeId ta = typeId(a->getClassId());
  const TypeId tb = typeId(b->getClassId());
  // Types past FLOAT have no row in the tables, so this must come before the lookup.
  if (ta > FLOAT || tb > FLOAT) return ZemDcComparable::CMP_NOT_COMPARABLE;
  if (isNotANumber(a) || isNotANumber(b)) return ZemDcComparable::CMP_NOT_COMPARABLE;
  const R first = compareIn(a, b, kFirst[ta][tb]);
  if (first != ZemDcComparable::CMP_NOT_COMPARABLE) return first;
  // A value that does not fit the type found for both cannot equal the other one. CMP_LESS here
  // says only that they are unequal, not which is smaller, and it saves the second conversion.
  if (forEquality) return ZemDcComparable::CMP_LESS;
  return compareIn(a, b, secondChoice(ta, tb));
}

// By value: sign, integer length, integer digits, then the fraction digits
// with missing ones read as 0.
ZemDcComparable::CompareResult ZemDcNumHelper::cmpNumber(const VobUniString& a,
                                                         const VobUniString& b) {
  // The texts must be in plain form, with no plus sign, exponent or leading zeros, because the
  // length of the integer part decides: 007 would count as larger than 8.
  const bool negA = !a.empty() && a[0] == u'-';
  const bool negB = !b.empty() && b[0] == u'-';
  if (negA != negB) return negA ? ZemDcComparable::CMP_LESS : ZemDcComparable::CMP_GREATER;
  std::u16string x = a.toUString().substr(negA ? 1 : 0);
  std::u16string y = b.toUString().substr(negB ? 1 : 0);
  // Without a point the integer part is the whole text: 12 gives 2, and 3.5 gives 1.
  const size_t px = std::min(x.find(u'.'), x.size());
  const size_t py = std::min(y.find(u'.'), y.size());
  R magnitude = ZemDcComparable::CMP_EQUAL;
  if (px != py) {
    // More integer digits mean a larger magnitude: 100 against 99.5 is 3 against 2.
    magnitude = px < py ? ZemDcComparable::CMP_LESS : ZemDcComparable::CMP_GREATER;
  } else {
    const std::u16string fx = px < x.size() ? x.substr(px + 1) : std::u16string();
    const std::u16string fy = py < y.size() ? y.substr(py + 1) : std::u16string();
    // With integer parts of equal length the point can be dropped and the digits still line up.
    // For 1.5 and 1.25 this gives 15 and 125.
    std::u16string ix = x.substr(0, px) + fx, iy = y.substr(0, py) + fy;
    const size_t width = std::max(ix.size(), iy.size());
    // Zeros are added on the right, where fraction digits are missing: 15 becomes 150, which is
    // greater than 125. In the same way 1.5 equals 1.50.
    ix.resize(width, u'0');
    iy.resize(width, u'0');
    // For digit strings of the same length, the order of characters is the order of the numbers.
    magnitude = order(ix, iy);
  }
  // Below zero the larger magnitude is the smaller number: for -2 and -3 the magnitudes say less,
  // and the result is greater.
  return negA ? ZemDcComparable::invert(magnitude) : magnitude;
}
