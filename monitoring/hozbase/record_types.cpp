/*
 * Works out how many bytes each kind of record needs, and reads received records within the bytes
 * that really arrived. The length functions calculate in 64 bits and share one cap, with 0
 * standing for a record too large to send. For a received record, CheckRecord compares type and
 * length with the minimum for that type and CheckNote turns the verdict into text. The functions
 * ending in Within then cut a count stored in the record to what its length can hold. No state is
 * kept and no record is changed.
 */
#include "hozbase/record_types.h"

#include <cstdio>
#include <cstring>

namespace hoz {
namespace {

// No record may pass what one segmented write can carry to the reader.
constexpr uint64_t kLargestRecord = 16u << 20;

// Exactly 16 MiB still passes; one byte more gives 0. The cap lies far below 2^32, so the cast
// cannot drop bits.
uint32_t bounded(uint64_t length) {
  return length > kLargestRecord ? 0 : static_cast<uint32_t>(length);
}

// Only whole entries count: length 100, header 40 and entry 16 leave room for 3, so a stored count
// of 5 becomes 3 and a count of 2 stays 2. Without the first test the unsigned subtraction would
// wrap to a huge room.
uint32_t within(uint32_t counted, uint32_t length, uint32_t header, uint32_t entry) {
  if (length < header) return 0;
  const uint32_t room = (length - header) / entry;
  return counted < room ? counted : room;
}

}  // namespace

uint32_t EteLength(uint32_t numEvents) {
  // One event more than numEvents is sized, so even 0 events reach the minimum CheckRecord asks
  // for. Widening before the addition keeps 0xFFFFFFFF + 1 from wrapping to 0.
  return bounded(kEteHeaderBytes + kEteEventBytes * (static_cast<uint64_t>(numEvents) + 1));
}

uint32_t PerformanceLength(uint32_t numEntries) {
  return bounded(kPerfHeaderBytes + kPerfEntryBytes * (static_cast<uint64_t>(numEntries) + 1));
}

uint32_t WorkflowLength(uint32_t numRoutes) {
  // Unlike the two lengths above, no extra route is added, and the inflight part that CheckRecord
  // expects in front is not included.
  return bounded(kWorkflowBytes + kRouteBytes * static_cast<uint64_t>(numRoutes));
}

uint32_t AlertLength(uint32_t dataLen, size_t textLen) {
  return bounded(kAlertHeaderBytes + static_cast<uint64_t>(dataLen) + textLen + 1);
}

RecordCheck CheckRecord(uint32_t dataType, uint32_t length, bool fromClient, bool watchPresent) {
  switch (dataType) {
    case kRecordEte:
      if (length < kEteHeaderBytes + kEteEventBytes) return RecordCheck::TooShort;
      return fromClient ? RecordCheck::Accepted : RecordCheck::NotClient;
    case kRecordInflight:
      return length < kInflightRecordBytes ? RecordCheck::TooShort : RecordCheck::Accepted;
    case kRecordPerformance:
      return length < kPerfHeaderBytes + kPerfEntryBytes ? RecordCheck::TooShort
                                                         : RecordCheck::Accepted;
    case kRecordAlert:
      return length < kAlertHeaderBytes ? RecordCheck::TooShort : RecordCheck::Accepted;
    case kRecordWorkflow:
      return length < kInflightRecordBytes + kWorkflowBytes ? RecordCheck::TooShort
                                                            : RecordCheck::Accepted;
    case kRecordWatch:
      // The size must match exactly here; a longer record is turned down with the same verdict as
      // a shorter one.
      if (length != kWatchBytes) return RecordCheck::TooShort;
      return fromClient && watchPresent ? RecordCheck::Accepted : RecordCheck::NoWatch;
    default:
      return RecordCheck::Unrecognized;
  }
}

std::string CheckNote(RecordCheck check, uint32_t dataType) {
  char note[80];
  switch (check) {
    case RecordCheck::Accepted:
      return "";
    case RecordCheck::TooShort:
      std::snprintf(note, sizeof note, "Too little data for data type %X", dataType);
      return note;
    case RecordCheck::NotClient:
      return "Not a client, ete data ignored";
    case RecordCheck::NoWatch:
      return "Not a client or lumetra not present, lumetra data ignored";
    case RecordCheck::Unrecognized:
      break;
  }
  std::snprintf(note, sizeof note, "Unrecognized data type %X", dataType);
  return note;
}

uint32_t RecordWord(const unsigned char* record, uint32_t length, uint32_t offset) {
  // The offset is compared first so that the subtraction cannot wrap. With length 34 and offset 32
  // only 2 bytes are left, and the word reads as 0.
  if (offset > length || length - offset < 4) return 0;
  const unsigned char* at = record + offset;
  // Put together byte by byte, lowest first, so neither alignment nor the host's byte order
  // matters: 2C 01 00 00 gives 300.
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The view points into the record and is good only as long as those bytes are. It ends at the
// first zero byte, the field's width or the record's end, whichever comes first, so a field
// without a terminator is fine.
std::string_view RecordTextView(const unsigned char* record, uint32_t length, uint32_t offset,
                                uint32_t width) {
  if (offset >= length) return {};
  const uint32_t limit = length - offset < width ? length - offset : width;
  const auto* text = reinterpret_cast<const char*>(record + offset);
  const void* end = std::memchr(text, 0, limit);
  return std::string_view(text, end ? static_cast<const char*>(end) - text : limit);
}

std::string RecordText(const unsigned char* record, uint32_t length, uint32_t offset,
                       uint32_t width) {
  return std::string(RecordTextView(record, length, offset, width));
}

uint32_t EteEventsWithin(const unsigned char* record, uint32_t length) {
  return within(RecordWord(record, length, 32), length, kEteHeaderBytes, kEteEventBytes);
}

uint32_t PerformanceEntriesWithin(const unsigned char* record, uint32_t length) {
  return within(RecordWord(record, length, 28), length, kPerfHeaderBytes, kPerfEntryBytes);
}

uint32_t WorkflowRoutesWithin(const unsigned char* record, uint32_t length) {
  // The route count sits 4 bytes into the workflow part, which follows the inflight part; both are
  // therefore counted as header.
  return within(RecordWord(record, length, kInflightRecordBytes + 4), length,
                kInflightRecordBytes + kWorkflowBytes, kRouteBytes);
}

uint32_t AlertDataWithin(const unsigned char* record, uint32_t length) {
  if (length < kAlertHeaderBytes) return 0;
  const uint32_t counted = RecordWord(record, length, 32);
  const uint32_t room = length - kAlertHeaderBytes;
  return counted < room ? counted : room;
}

std::string AlertUserText(const unsigned char* record, uint32_t length) {
  const uint32_t data = AlertDataWithin(record, length);
  // The text starts behind the data. Passing length as the width leaves a zero byte or the
  // record's end as the only stops; data that fill the record give an empty text.
  return RecordText(record, length, kAlertHeaderBytes + data, length);
}

}  // namespace hoz
