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

// What a message carries besides its body.
struct MessageHeader {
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
};

// A message the exit holds.
struct MessageRecord : MessageHeader {
  std::vector<uint8_t> data;
};

// The caller's data, read while its put lasts: it goes into the frames
// without a copy of its own.
class BodyView {
 public:
  void assign(const uint8_t* first, const uint8_t* last) {
    first_ = first;
    size_ = static_cast<size_t>(last - first);
  }
  const uint8_t* data() const { return first_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* first_ = nullptr;
  size_t size_ = 0;
};

// A message to put.
struct PutMessage : MessageHeader {
  BodyView data;
};

inline bool isZero(const MessageId& id) { return exitcommon::isZeroId(id); }

}  // namespace mqsc
