// The order of XML Schema durations: the two are added to each of four
// reference dateTimes and the resulting instants compared; a disagreement
// between the references leaves them unordered. Milliseconds are the
// precision of that order; the nanoseconds decide a tie.
#include <array>
#include <cstdint>

#include "zemdata/duration.h"

namespace {

using Result = ZemDcComparable::CompareResult;
// Instants in milliseconds: 32-bit year counts take them past 64 bits.
using Instant = __int128;

// The fields of a duration with its sign applied; seconds in milliseconds.
struct Fields {
  int64_t year, month, day, hour, minute, millis;
};

Fields signedFields(const ZemDcDuration& d) {
  const int64_t sign = d.isNegative() ? -1 : 1;
  return {
      sign * d.getYears(),   sign * d.getMonths(),
      sign * d.getDays(),    sign * d.getHours(),
      sign * d.getMinutes(), sign * (int64_t{d.getSeconds()} * 1000 + d.getNanosecs() / 1000000)};
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The instant, in milliseconds, of a reference dateTime (at midnight UTC)
// plus the duration: months first, then the time carrying into the days,
// then the days counted through the calendar.
Instant addToReference(int64_t year, int64_t month, const Fields& d) {
  const int64_t months = month - 1 + d.month;
  const int64_t endMonth = floorMod(months, 12) + 1;
  const int64_t endYear = year + d.year + floorDiv(months, 12);
  int64_t millis = d.millis;
  int64_t carry = floorDiv(millis, 60000);
  millis = floorMod(millis, 60000);
  int64_t minute = d.minute + carry;
  carry = floorDiv(minute, 60);
  minute = floorMod(minute, 60);
  int64_t hour = d.hour + carry;
  carry = floorDiv(hour, 24);
  hour = floorMod(hour, 24);
  // Every reference dateTime is the first of its month.
  const int64_t days = daysFromCivil(endYear, endMonth, 1) + d.day + carry;
  return Instant{days} * 86400000 + hour * 3600000 + minute * 60000 + millis;
}

template <typename Number>
Result order(Number a, Number b) {
  return a < b ? ZemDcComparable::CMP_LESS
               : (a > b ? ZemDcComparable::CMP_GREATER : ZemDcComparable::CMP_EQUAL);
}

bool sameFields(const Fields& a, const Fields& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.millis == b.millis;
}

Result orderAtMillis(const Fields& a, const Fields& b) {
  if (sameFields(a, b)) return ZemDcComparable::CMP_EQUAL;
  static const std::array<std::array<int64_t, 2>, 4> kReferences = {
      {{1696, 9}, {1697, 2}, {1903, 3}, {1903, 7}}};
  Result first = ZemDcComparable::CMP_EQUAL;
  for (size_t i = 0; i < kReferences.size(); ++i) {
    const auto& ref = kReferences[i];
    Result r = order(addToReference(ref[0], ref[1], a), addToReference(ref[0], ref[1], b));
    if (i == 0)
      first = r;
    else if (r != first)
      return ZemDcComparable::CMP_NOT_COMPARABLE;
  }
  return first;
}

}  // namespace

ZemDcComparable::CompareResult zemDcCompareDurations(const ZemDcDuration& a,
                                                     const ZemDcDuration& b) {
  Result atMillis = orderAtMillis(signedFields(a), signedFields(b));
  if (atMillis != ZemDcComparable::CMP_EQUAL) return atMillis;
  auto nanos = [](const ZemDcDuration& d) {
    return (d.isNegative() ? -1 : 1) * static_cast<int64_t>(d.getNanosecs());
  };
  return order(nanos(a), nanos(b));
}
