// Comparing date and time values: component by component in equal zones,
// otherwise both brought into UTC (poorer types as dateTimes at 00:00).
#include <optional>

#include "zemdata/compare_params.h"
#include "zemdata/date_time.h"

namespace {

using K = ZemDcGComponents;
using R = ZemDcComparable::CompareResult;

R orderComponents(const K& a, const K& b, uint32_t kind) {
  auto order = [](auto x, auto y) {
    return x < y ? ZemDcComparable::CMP_LESS
                 : (y < x ? ZemDcComparable::CMP_GREATER : ZemDcComparable::CMP_EQUAL);
  };
  const struct {
    uint32_t bit;
    int64_t x, y;
  } fields[] = {{K::YEAR, a.year, b.year},
                {K::MONTH, a.month, b.month},
                {K::DAY, a.day, b.day},
                {K::HOUR, a.hour, b.hour},
                {K::MINUTE, a.minute, b.minute},
                {K::SECOND, a.second, b.second},
                {K::NANOSEC, a.nanosec, b.nanosec}};
  for (const auto& f : fields) {
    if (!(kind & f.bit)) continue;
    const R r = order(f.x, f.y);
    if (r != ZemDcComparable::CMP_EQUAL) return r;
  }
  return ZemDcComparable::CMP_EQUAL;
}

bool sameZone(const ZemDcGBase& a, const ZemDcGBase& b, const ZemDcCompareParams* params) {
  const ZemDcRef<ZemDcTimeZone>& za = a.getTimeZone();
  const ZemDcRef<ZemDcTimeZone>& zb = b.getTimeZone();
  if (!za && !zb) return true;
  if (!za) return zb->compare(za, params) == ZemDcComparable::CMP_EQUAL;
  return za->compare(zb, params) == ZemDcComparable::CMP_EQUAL;
}

// Hour 24 and second 60 name the instant that the next day or minute
// starts with: components hold their order only without them.
bool hasEndOfDayOrLeapSecond(const K& c) { return c.hour == 24 || c.second == 60; }

// The value in UTC: times as times, dateTimes as they are, the poorer
// types as dateTimes at 00:00:00. Nothing when the year leaves the range.
std::optional<K> inUtc(const ZemDcGBase& value, const ZemDcTimeZone& defaultZone) {
  VobNullRc rc;
  if (value.getClassId() == ZEMDC_TIME) {
    ZemDcTime copy(rc, value.getComponents(), value.getTimeZone(), true);
    copy.normalize(defaultZone);
    return copy.getComponents();
  }
  ZemDcDateTime copy = value.getClassId() == ZEMDC_DATETIME
                           ? ZemDcDateTime(rc, value.getComponents(), value.getTimeZone(), true)
                           : ZemDcDateTime(value);
  if (!copy.normalize(defaultZone)) return std::nullopt;
  return copy.getComponents();
}

}  // namespace

ZemDcComparable::CompareResult ZemDcGBase::compareAs(const ZemDcObjectRef& other,
                                                     const ZemDcCompareParams* params) const {
  VobNullRc rc;
  ZemDcObjectRef same = ZemDcObjectRef(other)
                            ? other->getObjectOfType(rc, getClassId(), 0, VobFastHeapRef())
                            : ZemDcObjectRef();
  if (!same) return CMP_NOT_COMPARABLE;
  const auto* that = static_cast<const ZemDcGBase*>(same->cast(ZEMDC_GBASE));
  if (!that) return CMP_NOT_COMPARABLE;
  const uint32_t kind = getComponentsType();
  if (sameZone(*this, *that, params) && !hasEndOfDayOrLeapSecond(getComponents()) &&
      !hasEndOfDayOrLeapSecond(that->getComponents()))
    return orderComponents(getComponents(), that->getComponents(), kind);
  ZemDcRef<ZemDcTimeZone> fallback = ZemDcCompareParams::getActual(params).getDefaultTimeZone();
  if (!fallback) fallback = ZemDcTimeZone::getUnknown();
  const uint32_t compared = getClassId() == ZEMDC_TIME ? K::TIME_KIND : K::DATE_KIND | K::TIME_KIND;
  const std::optional<K> mine = inUtc(*this, *fallback);
  const std::optional<K> theirs = inUtc(*that, *fallback);
  if (!mine || !theirs) return CMP_NOT_COMPARABLE;
  return orderComponents(*mine, *theirs, compared);
}
