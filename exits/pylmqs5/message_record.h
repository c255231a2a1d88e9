// A message as the queue manager stores it: the header columns of the
// messages table and the data.
#pragma once

#include <cstdint>
#include <vector>

#include "message_header.h"

namespace mqs {

inline constexpr size_t kIdSize = exitcommon::kIdSize;
using MessageId = exitcommon::Identifier;

// The header both exits keep, and what the queue manager alone stores.
struct MessageRecord : exitcommon::MessageHeader {
  int64_t sequence = 0;       // arrival order in the queue manager
  int64_t expiresMillis = 0;  // epoch milliseconds when it expires; 0 never
  int32_t feedback = 0;
  int32_t putSeconds = 0;
  int32_t putMillis = 0;
  std::vector<uint8_t> data;
  uint32_t checksum = 0;  // of header and data, as stored
  // A get from memory copies the data straight into its caller's buffer (or
  // finds it too large for it): data then stays empty and this is its length.
  size_t deliveredBytes = 0;

  bool persistent() const { return persistence != 0; }
  size_t dataLength() const { return data.empty() ? deliveredBytes : data.size(); }
};

bool isZero(const MessageId& id);

}  // namespace mqs
