// The monitoring programs' time value: two unsigned words, seconds since
// 1970 (UTC) and milliseconds; seconds with all bits set mean unset.
#pragma once

#include <cstdint>
#include <string>

namespace hoz {

struct TimeValue {
  uint32_t seconds = 0;
  uint32_t millis = 0;  // 0 to 999
};

// The current time of the process clock.
TimeValue CurrentTime();
void GetTimeNow(TimeValue* out);
// Milliseconds since the first call in the process (32-bit).
uint32_t ElapsedMilliseconds();

int EqualTime(TimeValue a, TimeValue b);
// -1, 0 or 1: seconds first, then milliseconds.
int CompareTime(TimeValue a, TimeValue b);
// a - b, borrowing 1000 milliseconds.
TimeValue SubtractTime(TimeValue a, TimeValue b);
// The span from `start` to `end` of two wall-clock times: zero when `end`
// lies before `start` (a clock set back, or another process's clock
// ahead), where SubtractTime would wrap to some 136 years.
TimeValue SpanTime(TimeValue end, TimeValue start);
int32_t DiffSeconds(TimeValue a, TimeValue b);
// Whole seconds from `since` to `now`, never negative: zero when `since`
// lies ahead (a clock set back), where DiffSeconds compared unsigned
// would read as some 136 years.
uint32_t ElapsedSeconds(TimeValue now, TimeValue since);
TimeValue AddTime(TimeValue a, TimeValue b);
int AddTimeOverflows(TimeValue a, TimeValue b);
TimeValue MinTime(TimeValue a, TimeValue b);
TimeValue MaxTime(TimeValue a, TimeValue b);
TimeValue ZeroTime();
TimeValue MaxTimeValue();
uint32_t TimeToHundredths(TimeValue a);
uint32_t TimeToMilliseconds(TimeValue a);
uint32_t AverageHundredths(TimeValue a, uint32_t n);
TimeValue DivideTime(TimeValue a, uint32_t n);
// count per (seconds, milliseconds) in hundredths per second.
uint32_t ComputeRate(uint32_t count, uint32_t seconds, uint32_t milliseconds);

// The 16-character UTC stamp: years since 1900 (3 digits), month, day,
// hour, minute, second (2 each), milliseconds (3); all zeros when the
// seconds make no calendar time. Exactly 16 characters, no NUL.
void FormatTimeStamp16(char* field, TimeValue time);
void BlankTimeStamp16(char* field);
std::string TimeStamp(TimeValue time);
// Traces the format (one "%s") applied to the time's stamp.
void TimePrint(const char* format, TimeValue time);

}  // namespace hoz
