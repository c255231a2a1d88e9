// The fields the performance model reads of one performance record (data
// type 3): the header, the first entry (names) and the last (class, time,
// sizes). Every entry read lies wholly within the record's bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "hozbase/time_value.h"

namespace hoz {

// Message-type bits of an entry.
inline constexpr uint32_t kPerfRequestBit = 1;
inline constexpr uint32_t kPerfResponseBit = 2;
inline constexpr uint32_t kPerfNotifyBit = 4;

// The core's call types in progress that send a datagram.
inline constexpr uint32_t kCallPutRequest = 1;
inline constexpr uint32_t kCallBridgePut = 5;

// Message classes, in the order of an entry's groups.
enum PerfClass : int {
  kClassRequest = 0,
  kClassResponse = 1,
  kClassNotification = 2,
  kClassDatagramReceive = 3,
  kClassDatagramTransmit = 4,
};
inline constexpr int kPerfClasses = 5;

// The last entry's figures every interval of a record counts, read once.
struct PerfFigures {
  PerfClass klass = kClassDatagramReceive;
  uint32_t msgType = 0;
  uint32_t msgLen = 0;
  uint32_t msgSize = 0;
};

class PerfRecord {
 public:
  // The bytes stay the caller's and must outlive the view.
  PerfRecord(const unsigned char* data, uint32_t length);

  // False when the record counts no entry or holds none whole.
  bool Valid() const { return entries_ != 0; }
  // Zeros for a record too short to hold one.
  const unsigned char* ThemeId() const;
  // Views of the record's bytes.
  std::string_view Service() const;

  uint32_t ConnectType() const { return lastWord(0); }
  uint32_t MsgType() const { return lastWord(4); }
  TimeValue TimeStamp() const { return TimeValue{lastWord(8), lastWord(12)}; }
  uint32_t MsgLen() const { return lastWord(20); }
  uint32_t MsgSize() const { return lastWord(24); }
  TimeValue FirstTimeStamp() const;
  std::string_view BusinessService() const;
  std::string_view BusinessFlow() const;
  PerfClass Class() const;
  PerfFigures Figures() const { return PerfFigures{Class(), MsgType(), MsgLen(), MsgSize()}; }

 private:
  uint32_t lastWord(uint32_t offset) const;
  const unsigned char* data_;
  uint32_t length_;
  uint32_t entries_;
};

}  // namespace hoz
