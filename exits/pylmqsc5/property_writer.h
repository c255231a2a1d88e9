// AMQP 0-9-1 fields written big-endian into a room of fixed size, as a
// content header's property list has them; what does not fit fails the
// whole.
#pragma once

#include <amqp.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "big_endian.h"
#include "message_record.h"

namespace mqsc {

class PropertyWriter {
 public:
  explicit PropertyWriter(amqp_bytes_t room)
      : start_(static_cast<uint8_t*>(room.bytes)), at_(start_), end_(start_ + room.len) {}

  // `bytes` to write into, or null (and the writer failed) when they do not
  // fit.
  uint8_t* take(size_t bytes) {
    if (failed_ || static_cast<size_t>(end_ - at_) < bytes) {
      failed_ = true;
      return nullptr;
    }
    uint8_t* const taken = at_;
    at_ += bytes;
    return taken;
  }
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
  // Table entries: a 64-bit integer ('l') and a byte array ('x'). The key
  // is a literal: its length byte, bytes and the kind go in one piece.
  template <size_t N>
  void integerEntry(const char (&key)[N], int64_t value) {
    if (uint8_t* to = entryHead(key, AMQP_FIELD_KIND_I64, 8))
      put64(to, static_cast<uint64_t>(value));
  }
  template <size_t N>
  void bytesEntry(const char (&key)[N], std::string_view value) {
    if (value.size() > UINT32_MAX) {
      failed_ = true;
      return;
    }
    if (uint8_t* to = entryHead(key, AMQP_FIELD_KIND_BYTES, 4))
      put32(to, static_cast<uint32_t>(value.size()));
    bytes(value.data(), value.size());
  }

 private:
  void bytes(const void* from, size_t length);
  // The key and kind of an entry and room for `valueBytes` after them.
  template <size_t N>
  uint8_t* entryHead(const char (&key)[N], uint8_t kind, size_t valueBytes) {
    static_assert(N >= 1 && N - 1 <= UINT8_MAX, "a key is a short string");
    uint8_t* to = take(1 + (N - 1) + 1 + valueBytes);
    if (!to) return nullptr;
    to[0] = static_cast<uint8_t>(N - 1);
    std::memcpy(to + 1, key, N - 1);
    to[N] = kind;
    return to + N + 1;
  }

  uint8_t* start_;
  uint8_t* at_;
  uint8_t* end_;
  bool failed_ = false;
};

}  // namespace mqsc
