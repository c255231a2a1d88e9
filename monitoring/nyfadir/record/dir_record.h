// The monitor record (one NYF.DIRPERF row) and its arithmetic: the time
// stamp form, the wrapped interval delta and the pair of records that turns
// a server's running totals into the figures of one interval.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace nyf {

inline constexpr size_t kRecordSize = 312;
inline constexpr size_t kStampWidth = 16;

// Field offsets and widths of the record.
enum RecordField : uint16_t {
  kOriginNode = 0,
  kActThreads = 64,
  kOpenConn = 68,
  kNewConn = 72,
  kMaxConn = 76,
  kReadWait = 80,
  kWriteWait = 84,
  kOperInit = 88,
  kOperComplt = 92,
  kEntrySent = 96,
  kByteSent = 100,
  kSverInit = 104,
  kOpenDbase = 120,
  kIntsTime = 124,
  kInteTime = 140,
  kVersion = 156,
  kServer = 180,
};
inline constexpr size_t kOriginNodeWidth = 64;
inline constexpr size_t kVersionWidth = 24;
inline constexpr size_t kServerWidth = 132;

using DirRecord = std::array<char, kRecordSize>;

struct RecordPair {
  DirRecord previous{};
  DirRecord current{};
};

int32_t getField(const DirRecord& record, RecordField field);
void setField(DirRecord& record, RecordField field, int32_t value);

// Spaces from `length` up to `size`; nothing when length is not below size.
void blank_pad(char* text, size_t length, size_t size);
// Copies at most `width` characters of text and pads with spaces.
void copyBlankPadded(char* field, std::string_view text, size_t width);
// field -= old; a negative result has 0x7FFFFFFF added (a wrapped or
// reset total).
void compute_delta(int32_t* field, int32_t old);
// The server's generalized time "YYYYMMDDhhmmss..." as the 16-character
// stamp "%03d%.10s000" of year-1900; false (stamp untouched) for a text
// shorter than 14 characters or not made of digits there, or for a year
// outside 1900 to 2899, which the three-digit field cannot hold.
bool convert_timestamp(std::string_view time, char* stamp);

// The interval of pair.current against pair.previous. `sverinit` is the
// monitor's 16-character start time of the server run; it is set when the
// pair starts a new run. Afterwards current is the row to publish and
// previous the next baseline with raw totals.
void process_record(RecordPair& pair, char* sverinit);

}  // namespace nyf
