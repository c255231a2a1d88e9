// A message as the queue manager stores it: the header columns of the
// messages table and the data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mqs {

inline constexpr size_t kIdSize = 24;
using MessageId = std::array<uint8_t, kIdSize>;

struct MessageRecord {
  int64_t sequence = 0;  // arrival order in the queue manager
  MessageId msgId{};
  MessageId correlId{};
  int32_t priority = 0;
  int32_t persistence = 0;
  int32_t expiry = -1;        // tenths of a second, -1 never; on a get what is left
  int64_t expiresMillis = 0;  // epoch milliseconds when it expires; 0 never
  int32_t msgType = 0;
  int32_t format = 0;
  std::string formatName;
  int32_t feedback = 0;
  std::string replyTo;
  uint32_t subjectStyle = 0;
  std::string subject;
  int32_t putSeconds = 0;
  int32_t putMillis = 0;
  int32_t backoutCount = 0;
  std::vector<uint8_t> data;
  uint32_t checksum = 0;  // of header and data, as stored

  bool persistent() const { return persistence != 0; }
};

bool isZero(const MessageId& id);

}  // namespace mqs
