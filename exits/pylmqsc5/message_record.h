// A message as the exit hands it to and takes it from the broker.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "message_header.h"
#include "transport_fields.h"

namespace mqsc {

inline constexpr size_t kIdSize = exitcommon::kIdSize;
using MessageId = exitcommon::Identifier;

// What a message carries besides its body: the header both exits keep,
// and the put time.
struct MessageHeader : exitcommon::MessageHeader {
  int64_t putMillis = 0;  // epoch milliseconds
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
