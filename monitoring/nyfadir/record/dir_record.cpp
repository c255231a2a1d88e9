#include "record/dir_record.h"

#include <cstdio>
#include <cstring>

namespace nyf {
namespace {

constexpr RecordField kTotals[] = {kNewConn, kOperInit, kOperComplt, kEntrySent, kByteSent};

}  // namespace

int32_t getField(const DirRecord& record, RecordField field) {
  int32_t value = 0;
  std::memcpy(&value, record.data() + field, sizeof value);
  return value;
}

void setField(DirRecord& record, RecordField field, int32_t value) {
  std::memcpy(record.data() + field, &value, sizeof value);
}

void blank_pad(char* text, size_t length, size_t size) {
  if (length < size) std::memset(text + length, ' ', size - length);
}

void copyBlankPadded(char* field, std::string_view text, size_t width) {
  const size_t length = text.size() < width ? text.size() : width;
  std::memcpy(field, text.data(), length);
  blank_pad(field, length, width);
}

void compute_delta(int32_t* field, int32_t old) {
  // The difference of two 32-bit totals, taken without overflow.
  int64_t delta = static_cast<int64_t>(*field) - old;
  if (delta < 0) delta += 0x7FFFFFFF;
  *field = static_cast<int32_t>(delta);
}

bool convert_timestamp(std::string_view time, char* stamp) {
  constexpr size_t kDigits = 14;
  if (time.size() < kDigits) return false;
  for (size_t i = 0; i < kDigits; ++i)
    if (time[i] < '0' || time[i] > '9') return false;
  const int year =
      (time[0] - '0') * 1000 + (time[1] - '0') * 100 + (time[2] - '0') * 10 + (time[3] - '0');
  // The year field holds three digits: 1900 to 2899. Any other year would
  // widen it and shift every field after it.
  if (year < 1900 || year > 2899) return false;
  char text[kStampWidth + 8];
  std::snprintf(text, sizeof text, "%03d%.10s000", year - 1900, time.data() + 4);
  std::memcpy(stamp, text, kStampWidth);
  return true;
}

void process_record(RecordPair& pair, char* sverinit) {
  char* current = pair.current.data();
  const char* previous = pair.previous.data();
  if (previous[kSverInit] == '\0' ||
      std::memcmp(previous + kSverInit, sverinit, kStampWidth) != 0) {
    std::memcpy(current + kIntsTime, current + kSverInit, kStampWidth);
    std::memcpy(sverinit, current + kSverInit, kStampWidth);
  } else {
    std::memcpy(current + kIntsTime, previous + kInteTime, kStampWidth);
  }
  int32_t raw[std::size(kTotals)];
  for (size_t i = 0; i < std::size(kTotals); ++i) {
    raw[i] = getField(pair.current, kTotals[i]);
    int32_t delta = raw[i];
    compute_delta(&delta, getField(pair.previous, kTotals[i]));
    setField(pair.current, kTotals[i], delta);
  }
  pair.previous = pair.current;
  for (size_t i = 0; i < std::size(kTotals); ++i) setField(pair.previous, kTotals[i], raw[i]);
}

}  // namespace nyf
