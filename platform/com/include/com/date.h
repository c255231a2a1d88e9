// Automation dates: DATE counts days since 1899-12-30 00:00, the fraction
// being the time of day; before that day the whole part is negative and the
// fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
#pragma once

#include "com/types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 Sunday to 6 Saturday; ignored on input
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

extern "C" {

// Years 100 to 9999; a month, day, hour, minute or second out of its range
// is refused (0) and *out is untouched. Milliseconds are ignored, as the
// platform ignores them.
COM_EXPORT int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* out);
// The nearest second; 0 for a date outside years 100 to 9999.
COM_EXPORT int VariantTimeToSystemTime(DATE date, SYSTEMTIME* out);

}  // extern "C"
