// The fields of an in-flight record (PYLINFLIGHT, 1532 bytes) and of the
// workflow that may come with it, read from the cached bytes; texts stop
// at their NUL, their width or the bytes there, and only the routes that
// lie wholly within the workflow's bytes are counted.
#pragma once

#include <cstdint>
#include <string>

#include "hozbase/cache_item.h"
#include "hozbase/time_value.h"

namespace hoz {

// Event types of the in-flight records.
enum InflightEventType : int32_t {
  kSendDgram = 1,
  kSendRequest = 2,
  kSendReply = 3,
  kRcveDgram = 4,
  kRcveRequest = 5,
  kRcveReply = 6,
  kBridgeSendDgram = 7,
  kBridgeSendRequest = 8,
  kBridgeSendReply = 9,
  kBridgeRcveDgram = 10,
  kBridgeRcveRequest = 11,
  kBridgeRcveReply = 12,
  kRcveNotify = 13,
  kSendNotify = 14,
  kBridgeRcveNotify = 15,
  kBridgeSendNotify = 16,
  kInterpretMessage = 17,
  kSendException = 18,
  kPeekRequest = 19,
  kPeekReply = 20,
  kPeekNotify = 21,
  kPeekDgram = 22,
  kCloseTheme = 23,
};

inline constexpr uint32_t kInflightTextBytes = 133;
inline constexpr char kClientComponent[] = "$$Client";

class InflightRecord {
 public:
  explicit InflightRecord(const CacheItem* item)
      : data_(item ? item->data : nullptr), length_(item && item->data ? item->length : 0) {}

  const unsigned char* ThemeId() const;
  int32_t EventType() const { return static_cast<int32_t>(word(28)); }
  uint32_t Index() const { return word(32); }
  TimeValue TimeStamp() const { return TimeValue{word(36), word(40)}; }
  uint32_t MsgLen() const { return word(44); }
  std::string Service() const { return text(52); }
  std::string Component() const { return text(185); }
  std::string QueueName() const { return text(318); }
  std::string Catcher() const { return text(451); }
  std::string Tag() const { return text(584); }
  std::string FormatName() const { return text(717); }
  TimeValue InitTime() const { return TimeValue{word(852), word(856)}; }
  std::string Client() const { return text(860); }
  std::string MsgName() const { return text(993); }
  std::string BusinessService() const { return text(1126); }
  std::string BusinessFlow() const { return text(1259); }
  std::string Operation() const { return text(1392); }

 private:
  uint32_t word(uint32_t offset) const;
  std::string text(uint32_t offset) const;
  const unsigned char* data_;
  uint32_t length_;
};

// Sets the record's Index in the shared bytes.
void SetInflightIndex(CacheItem* item, uint32_t index);

class WorkflowRecord {
 public:
  explicit WorkflowRecord(const CacheItem* item)
      : data_(item ? item->data : nullptr), length_(item && item->data ? item->length : 0) {}

  uint32_t NumRoutes() const;
  std::string Service() const;
  std::string TargetElement(uint32_t route) const { return routeText(route, 137); }
  std::string TargetComponent(uint32_t route) const { return routeText(route, 270); }

 private:
  std::string routeText(uint32_t route, uint32_t offset) const;
  const unsigned char* data_;
  uint32_t length_;
};

}  // namespace hoz
