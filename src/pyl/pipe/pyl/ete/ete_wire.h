// The bytes of the end-to-end trailer and of its event records. Every
// number is fixed-width upper-case hexadecimal text, so the trailer reads
// alike in ASCII and EBCDIC; texts are raw characters whose lengths stand in
// the header. Readers check every length and offset against the bytes
// there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/hex_fields.h"

namespace pyl::ete {

inline constexpr uint32_t kTrailerSignature = 0x594C4554;  // "YLET"
inline constexpr uint32_t kHeaderV1 = 52;
inline constexpr uint32_t kHeaderV2 = 76;
inline constexpr uint32_t kVersion2Level = 300;  // release level that gets version 2
inline constexpr uint32_t kTrailerLimit = 60000;
inline constexpr uint32_t kComponentPrefix = 4;  // the length in front of a component
inline constexpr uint32_t kMaxName = 132;        // a name field without its terminator

inline constexpr uint32_t kEventHeader = 100;
inline constexpr uint32_t kEventHeaderOldest = 72;
inline constexpr uint32_t kEventHeaderTagged = 84;
inline constexpr uint32_t kNodeHead = 16;     // node characters held in the event header
inline constexpr uint32_t kNodeHeadAt = 40;   // where the event header holds them
inline constexpr uint32_t kEventTimeAt = 28;  // seconds and milliseconds of the event header
inline constexpr uint32_t kEventTimeLength = 12;
inline constexpr uint32_t kEnvironmentType = 0x01010000;

// The header of a trailer; fields of version 2 read 0 in version 1.
struct TrailerHeader {
  uint32_t version;
  uint32_t headerLength;
  uint32_t fixedLength;  // offset of the detail
  uint32_t totalLength;
  uint32_t catcherLength;  // string 1
  uint32_t tagLength;      // string 2
  uint32_t flags;
  uint32_t hopNumber;
  uint32_t eventCount;
  uint32_t componentCount;
  uint32_t componentsLength;
  uint32_t originId;
  uint32_t originSubId;
  uint32_t originElementLength;  // string 3
  uint32_t msgTextLength;        // string 4
  uint32_t componentOffset;
};

// Writes the header's digits in the code (kHexLocal or kHexEbcdic).
void writeTrailerHeader(char* trailer, const TrailerHeader& header, uint32_t code = kHexLocal);

// What reading a received header found wrong.
enum class HeaderFault { None, Version1Field, Version2Field };

// Reads the header of a trailer of length bytes; the version decides
// whether the version 2 fields are read.
HeaderFault readTrailerHeader(const char* trailer, uint32_t length, TrailerHeader& header);

// Copies text into a terminated field, cut to the field's size less one.
template <size_t N>
void copyText(char (&field)[N], std::string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  if (length) std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// Copies text to at; the place after it.
char* put(char* at, std::string_view text);

// A component: a 4-digit length and that many characters.
void writeComponent(char* at, std::string_view name);

// The numbers of an event record.
struct EventNumbers {
  int32_t type;
  uint32_t msgLength;
  int32_t formatNumber;
  int32_t seconds;
  uint32_t millis;
};

// The texts of an event record. nodeBuffer holds the node name and at
// least kNodeHead bytes, whatever follows the name's end.
struct EventTexts {
  std::string_view element;
  std::string_view component;
  const char* nodeBuffer;
  uint32_t nodeLength;
  std::string_view formatName;  // empty unless the format is given by name
  std::string_view tag;
  std::string_view businessService;
  std::string_view businessFlow;
  std::string_view operation;
};

// Bytes of the record of these texts.
uint32_t eventRecordLength(const EventTexts& texts);

// Writes the record (eventRecordLength bytes) at record.
void writeEventRecord(char* record, const EventNumbers& numbers, const EventTexts& texts);
// The parts of it: the time of the header, and the texts behind the header.
void writeEventTime(char* record, const EventNumbers& numbers);
void writeEventTexts(char* record, const EventTexts& texts);

// One event record as read from a detail.
struct EventView {
  uint32_t length;
  uint32_t headerLength;
  EventNumbers numbers;
  uint32_t environmentType;
  const char* nodeHead;  // kNodeHead raw characters
  EventTexts texts;      // nodeBuffer null: the node continues in nodeRest
  std::string_view nodeRest;
};

// Why an event record could not be read: the reasons of the invalid-trailer
// error.
enum class EventFault : uint32_t {
  None = 0,
  Record = 1,  // too short or unreadable
  TagOrEnvironment = 5,
  BusinessNames = 6,
  Lengths = 7,
  Header = 8,
};

EventFault readEventRecord(const char* record, uint32_t remaining, EventView& view);

}  // namespace pyl::ete
