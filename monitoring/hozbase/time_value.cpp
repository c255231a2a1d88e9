#include "hozbase/time_value.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hozbase/trace_note.h"
#include "oslayer/clock.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr uint32_t kUnset = UINT32_MAX;

}  // namespace

TimeValue CurrentTime() {
  const osl::WallTime now = osl::wallClock();
  return TimeValue{static_cast<uint32_t>(now.seconds), now.milliseconds};
}

void GetTimeNow(TimeValue* out) { *out = CurrentTime(); }

uint32_t ElapsedMilliseconds() {
  static const uint32_t firstSeconds = CurrentTime().seconds;
  const TimeValue now = CurrentTime();
  return (now.seconds - firstSeconds) * 1000 + now.millis;
}

int EqualTime(TimeValue a, TimeValue b) {
  return a.seconds == b.seconds && a.millis == b.millis ? 1 : 0;
}

int CompareTime(TimeValue a, TimeValue b) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds ? -1 : 1;
  if (a.millis != b.millis) return a.millis < b.millis ? -1 : 1;
  return 0;
}

TimeValue SubtractTime(TimeValue a, TimeValue b) {
  const uint32_t borrow = a.millis < b.millis ? 1 : 0;
  return TimeValue{a.seconds - b.seconds - borrow, a.millis + borrow * 1000 - b.millis};
}

TimeValue SpanTime(TimeValue end, TimeValue start) {
  return CompareTime(end, start) < 0 ? ZeroTime() : SubtractTime(end, start);
}

int32_t DiffSeconds(TimeValue a, TimeValue b) {
  return static_cast<int32_t>(SubtractTime(a, b).seconds);
}

uint32_t ElapsedSeconds(TimeValue now, TimeValue since) { return SpanTime(now, since).seconds; }

TimeValue AddTime(TimeValue a, TimeValue b) {
  const uint32_t millis = a.millis + b.millis;
  const uint32_t carry = millis >= 1000 ? 1 : 0;
  return TimeValue{a.seconds + b.seconds + carry, carry ? millis % 1000 : millis};
}

int AddTimeOverflows(TimeValue a, TimeValue b) { return AddTime(a, b).seconds < a.seconds ? 1 : 0; }

TimeValue MinTime(TimeValue a, TimeValue b) {
  if (a.seconds == b.seconds)
    return TimeValue{a.seconds, a.millis < b.millis ? a.millis : b.millis};
  return a.seconds < b.seconds ? a : b;
}

TimeValue MaxTime(TimeValue a, TimeValue b) {
  if (a.seconds == b.seconds)
    return TimeValue{a.seconds, a.millis > b.millis ? a.millis : b.millis};
  return a.seconds > b.seconds ? a : b;
}

TimeValue ZeroTime() { return TimeValue{0, 0}; }
TimeValue MaxTimeValue() { return TimeValue{kUnset, 999}; }

uint32_t TimeToHundredths(TimeValue a) {
  if (a.seconds == kUnset) return 0;
  return a.seconds * 100 + a.millis / 10 + (a.millis % 10 >= 5 ? 1 : 0);
}

uint32_t TimeToMilliseconds(TimeValue a) {
  if (a.seconds == kUnset) return 0;
  return a.seconds * 1000 + a.millis;
}

uint32_t AverageHundredths(TimeValue a, uint32_t n) {
  if (n == 0) return 0;
  // The remainder times 100 outgrows 32 bits once n passes about 43 million.
  const uint64_t rest = (uint64_t{a.seconds % n} * 100 + a.millis / 10) / n;
  return (a.seconds / n) * 100 + static_cast<uint32_t>(rest);
}

TimeValue DivideTime(TimeValue a, uint32_t n) {
  if (n == 0) return ZeroTime();
  // The remainder times 1000 outgrows 32 bits once n passes about 4 million.
  const uint64_t millis = (uint64_t{a.seconds % n} * 1000 + a.millis) / n;
  return TimeValue{a.seconds / n, static_cast<uint32_t>(millis)};
}

uint32_t ComputeRate(uint32_t count, uint32_t seconds, uint32_t milliseconds) {
  const float x = milliseconds == 0
                      ? 0.0f
                      : static_cast<float>(static_cast<double>(count) / milliseconds / 100000.0);
  if (seconds == 0) return static_cast<uint32_t>(x);
  return static_cast<uint32_t>(static_cast<double>(count) / seconds * 100.0 + x);
}

void FormatTimeStamp16(char* field, TimeValue time) {
  const time_t seconds = static_cast<time_t>(time.seconds);
  tm calendar{};
  char text[64];
  if (!gmtime_r(&seconds, &calendar)) {
    std::memset(field, '0', 16);
    return;
  }
  std::snprintf(text, sizeof text, "%03d%02d%02d%02d%02d%02d%03d", calendar.tm_year,
                calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec, static_cast<int>(time.millis));
  std::memcpy(field, text, 16);
}

void BlankTimeStamp16(char* field) { std::memset(field, ' ', 16); }

std::string TimeStamp(TimeValue time) {
  char field[16];
  FormatTimeStamp16(field, time);
  return std::string(field, sizeof field);
}

void TimePrint(const char* format, TimeValue time) {
  RAS1_DEFINE_FUNCTION(block);
  if (traceWants(block, 0x10u)) RAS1_Printf(&block, __LINE__, format, TimeStamp(time).c_str());
}

}  // namespace hoz
