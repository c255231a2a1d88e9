// AMQP 0-9-1 fields read big-endian from a content header's property list
// as the broker sent it: every read is bounded by the bytes there, and one
// that runs past them fails the whole.
#pragma once

#include <amqp.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "big_endian.h"

namespace mqsc {

class PropertyReader {
 public:
  PropertyReader(const uint8_t* bytes, size_t length) : at_(bytes), end_(bytes + length) {}
  explicit PropertyReader(amqp_bytes_t bytes)
      : PropertyReader(static_cast<const uint8_t*>(bytes.bytes), bytes.bytes ? bytes.len : 0) {}

  bool failed() const { return failed_; }
  bool atEnd() const { return at_ == end_; }

  // `length` bytes, or null (and the reader failed) when they are not there.
  const uint8_t* take(size_t length) {
    if (failed_ || static_cast<size_t>(end_ - at_) < length) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* const taken = at_;
    at_ += length;
    return taken;
  }
  uint8_t u8() {
    const uint8_t* from = take(1);
    return from ? *from : 0;
  }
  uint16_t u16() {
    const uint8_t* from = take(2);
    return from ? get16(from) : 0;
  }
  uint32_t u32() {
    const uint8_t* from = take(4);
    return from ? get32(from) : 0;
  }
  uint64_t u64() {
    const uint8_t* from = take(8);
    return from ? get64(from) : 0;
  }
  // A short string (length byte) and a long one (32-bit length).
  std::string_view shortText() { return text(u8()); }
  std::string_view longText() { return text(u32()); }
  // A reader of the next `length` bytes, which this one passes.
  PropertyReader part(size_t length);

 private:
  std::string_view text(size_t length) {
    const uint8_t* from = take(length);
    return from ? std::string_view(reinterpret_cast<const char*>(from), length)
                : std::string_view();
  }

  const uint8_t* at_;
  const uint8_t* end_;
  bool failed_ = false;
};

}  // namespace mqsc
