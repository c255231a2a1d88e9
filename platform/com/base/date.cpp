// Automation dates from and to calendar parts (proleptic Gregorian).
#include "com/date.h"

#include <cmath>

namespace {

// Days since 1970-01-01 of a civil date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down to their
  // 400-year era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: five months from March span 153 days, and 1 March gives 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool leap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(unsigned y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

const int64_t kEpoch = daysFromCivil(1899, 12, 30);
constexpr double kFirstDate = -657434.0;        // 0100-01-01
constexpr double kLastDate = 2958465.99999999;  // 9999-12-31 23:59:59

}  // namespace

extern "C" {

int SystemTimeToVariantTime(const SYSTEMTIME* t, DATE* out) {
  if (!t || !out) return 0;
  // The month is tested before the day because daysInMonth indexes its table with it.
  if (t->wYear < 100 || t->wYear > 9999 || t->wMonth < 1 || t->wMonth > 12 || t->wDay < 1 ||
      t->wDay > daysInMonth(t->wYear, t->wMonth) || t->wHour > 23 || t->wMinute > 59 ||
      t->wSecond > 59)
    return 0;
  // The fraction is a time of day that runs forward whatever the sign, so it is subtracted on
  // negative days: 1899-12-29 06:00 is -1.25. Milliseconds are not used.
  const double days = static_cast<double>(daysFromCivil(t->wYear, t->wMonth, t->wDay) - kEpoch);
  const double time = (t->wHour * 3600.0 + t->wMinute * 60.0 + t->wSecond) / 86400.0;
  *out = days >= 0 ? days + time : days - time;
  return 1;
}

int VariantTimeToSystemTime(DATE date, SYSTEMTIME* out) {
  if (!out || !std::isfinite(date) || date < kFirstDate || date > kLastDate) return 0;
  double whole = std::trunc(date);
  int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
  int64_t day = static_cast<int64_t>(whole);
  // Rounding to seconds can reach a full day: 1.999999 becomes day 2 at midnight. The step is
  // forward for negative days too, as the fraction is time of day.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day;
  }
  int64_t y;
  unsigned m, d;
  civilFromDays(day + kEpoch, y, m, d);
  // The carry above can push the last day into year 10000.
  if (y < 100 || y > 9999) return 0;
  // Adding 7 keeps the remainder positive before 1970; 0 is Sunday, and day zero, 1899-12-30,
  // gives 6, a Saturday.
  const int64_t weekday = ((day + kEpoch) % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
  *out = SYSTEMTIME{static_cast<WORD>(y),
                    static_cast<WORD>(m),
                    static_cast<WORD>(weekday),
                    static_cast<WORD>(d),
                    static_cast<WORD>(seconds / 3600),
                    static_cast<WORD>(seconds / 60 % 60),
                    static_cast<WORD>(seconds % 60),
                    0};
  return 1;
}

}  // extern "C"
