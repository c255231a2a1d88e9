#include "performance/perf_record.h"

#include "hozbase/record_types.h"

namespace hoz {
namespace {

constexpr uint32_t kEntryTime = 8;
constexpr uint32_t kEntryService = 294;
constexpr uint32_t kEntryFlow = 427;
constexpr uint32_t kHeaderService = 32;

}  // namespace

PerfRecord::PerfRecord(const unsigned char* data, uint32_t length)
    : data_(data), length_(length), entries_(data ? PerformanceEntriesWithin(data, length) : 0) {}

const unsigned char* PerfRecord::ThemeId() const {
  static const unsigned char none[24] = {};
  return data_ && length_ >= 28 ? data_ + 4 : none;
}

std::string_view PerfRecord::Service() const {
  return RecordTextView(data_, length_, kHeaderService, kRecordText);
}

uint32_t PerfRecord::lastWord(uint32_t offset) const {
  if (!Valid()) return 0;
  return RecordWord(data_, length_, kPerfHeaderBytes + (entries_ - 1) * kPerfEntryBytes + offset);
}

TimeValue PerfRecord::FirstTimeStamp() const {
  if (!Valid()) return ZeroTime();
  return TimeValue{RecordWord(data_, length_, kPerfHeaderBytes + kEntryTime),
                   RecordWord(data_, length_, kPerfHeaderBytes + kEntryTime + 4)};
}

std::string_view PerfRecord::BusinessService() const {
  if (!Valid()) return {};
  return RecordTextView(data_, length_, kPerfHeaderBytes + kEntryService, kRecordText);
}

std::string_view PerfRecord::BusinessFlow() const {
  if (!Valid()) return {};
  return RecordTextView(data_, length_, kPerfHeaderBytes + kEntryFlow, kRecordText);
}

PerfClass PerfRecord::Class() const {
  const uint32_t type = MsgType();
  if ((type & kPerfResponseBit) && !(type & kPerfNotifyBit)) return kClassResponse;
  if (type & kPerfNotifyBit) return kClassNotification;
  if (type & kPerfRequestBit) return kClassRequest;
  const uint32_t call = ConnectType();
  if (call == kCallPutRequest || call == kCallBridgePut) return kClassDatagramTransmit;
  return kClassDatagramReceive;
}

}  // namespace hoz
