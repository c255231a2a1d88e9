#include "http/stamp_text.h"

#include <cstdio>

namespace agentfw {
namespace {

bool digits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int field(std::string_view text, size_t at, size_t length) {
  int value = 0;
  for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::string> isoFromStamp(std::string_view stamp) {
  if (stamp.size() != kStampChars || !digits(stamp)) return std::nullopt;
  const int year = 1900 + field(stamp, 0, 3);
  const int month = field(stamp, 3, 2);
  const int day = field(stamp, 5, 2);
  const int hour = field(stamp, 7, 2);
  const int minute = field(stamp, 9, 2);
  const int second = field(stamp, 11, 2);
  const int millis = field(stamp, 13, 3);
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 ||
      second > 60)
    return std::nullopt;
  char text[96];  // room for any int, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hour,
                minute, second, millis);
  return std::string(text);
}

}  // namespace agentfw
