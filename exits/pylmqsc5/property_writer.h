// AMQP 0-9-1 fields written big-endian into a room of fixed size, as a
// content header's property list has them; what does not fit fails the
// whole.
#pragma once

#include <amqp.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "message_record.h"

namespace mqsc {

class PropertyWriter {
 public:
  explicit PropertyWriter(amqp_bytes_t room)
      : start_(static_cast<uint8_t*>(room.bytes)), at_(start_), end_(start_ + room.len) {}

  // `bytes` to write into, or null (and the writer failed) when they do not
  // fit.
  uint8_t* take(size_t bytes);
  uint8_t* at() const { return at_; }
  // What was written, or -1 when anything did not fit.
  int length() const { return failed_ ? -1 : static_cast<int>(at_ - start_); }

  void u8(uint8_t value);
  void u16(uint16_t value);
  void u64(uint64_t value);
  // A short string: at most 255 bytes.
  void shortText(std::string_view text);
  // The identifier as a short string of 48 hex digits.
  void identifier(const MessageId& id);
  // Table entries: a 64-bit integer ('l') and a byte array ('x').
  void integerEntry(std::string_view key, int64_t value);
  void bytesEntry(std::string_view key, std::string_view value);

 private:
  void bytes(const void* from, size_t length);

  uint8_t* start_;
  uint8_t* at_;
  uint8_t* end_;
  bool failed_ = false;
};

}  // namespace mqsc
