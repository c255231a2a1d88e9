// The monitoring records by data type: the lengths the writer computes from
// a record's own count and the checks the reader makes before it passes a
// record on. The reader's walks never trust a count beyond the bytes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hoz {

enum : uint32_t {
  kRecordEte = 1,
  kRecordInflight = 2,
  kRecordPerformance = 3,
  kRecordAlert = 4,
  kRecordWorkflow = 5,
  kRecordWatch = 6,
};

inline constexpr uint32_t kEteHeaderBytes = 172;
inline constexpr uint32_t kEteEventBytes = 1020;
inline constexpr uint32_t kPerfHeaderBytes = 168;
inline constexpr uint32_t kPerfEntryBytes = 560;
inline constexpr uint32_t kAlertHeaderBytes = 36;
inline constexpr uint32_t kInflightRecordBytes = 1532;
inline constexpr uint32_t kWorkflowBytes = 812;
inline constexpr uint32_t kRouteBytes = 944;
inline constexpr uint32_t kWatchBytes = 24;
inline constexpr uint32_t kRecordText = 133;

// Writer lengths: header, the counted entries and the core's spare slot.
// 0 when the count would make a record no queue can carry.
uint32_t EteLength(uint32_t numEvents);
uint32_t PerformanceLength(uint32_t numEntries);
uint32_t WorkflowLength(uint32_t numRoutes);  // the workflow alone
uint32_t AlertLength(uint32_t dataLen, size_t textLen);

enum class RecordCheck { Accepted, TooShort, NotClient, NoWatch, Unrecognized };

// The reader's check of one item.
RecordCheck CheckRecord(uint32_t dataType, uint32_t length, bool fromClient, bool watchPresent);
// The trace note of a refused item, with the data type filled in.
std::string CheckNote(RecordCheck check, uint32_t dataType);

// A little-endian word of the record, 0 beyond its end.
uint32_t RecordWord(const unsigned char* record, uint32_t length, uint32_t offset);
// A text field, cut at its NUL, its width or the record's end.
std::string RecordText(const unsigned char* record, uint32_t length, uint32_t offset,
                       uint32_t width);
// The same text as a view of the record's bytes, for a reader that only
// compares it.
std::string_view RecordTextView(const unsigned char* record, uint32_t length, uint32_t offset,
                                uint32_t width);

// Counted entries that lie wholly within the record (the count read from
// the record, never more than the bytes hold).
uint32_t EteEventsWithin(const unsigned char* record, uint32_t length);
uint32_t PerformanceEntriesWithin(const unsigned char* record, uint32_t length);
// The workflow behind the in-flight part of a type-5 record.
uint32_t WorkflowRoutesWithin(const unsigned char* record, uint32_t length);
// The alert's data bytes as far as they are there, and its user text.
uint32_t AlertDataWithin(const unsigned char* record, uint32_t length);
std::string AlertUserText(const unsigned char* record, uint32_t length);

}  // namespace hoz
