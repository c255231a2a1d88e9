// A message as the exit hands it to and takes it from the broker.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "transport_fields.h"

namespace mqsc {

inline constexpr size_t kIdSize = exitcommon::kIdSize;
using MessageId = exitcommon::Identifier;

struct MessageRecord {
  MessageId msgId{};
  MessageId correlId{};
  int32_t priority = 0;     // 0 to 9
  int32_t persistence = 0;  // 1 persistent
  int32_t expiry = -1;      // tenths of a second, -1 never; on a get what is left
  int32_t msgType = 0;
  int32_t format = 0;
  std::string formatName;
  std::string replyTo;
  uint32_t subjectStyle = 0;
  std::string subject;
  int64_t putMillis = 0;  // epoch milliseconds
  int32_t backoutCount = 0;
  std::vector<uint8_t> data;
};

inline bool isZero(const MessageId& id) { return exitcommon::isZeroId(id); }

}  // namespace mqsc
