// Little-endian words and length-prefixed texts appended to a byte vector:
// the layout of a message's checksummed header and of its packed form in
// shared memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mqs {

class PackedBytes {
 public:
  // room: the bytes to come, when known, so the vector grows only once.
  explicit PackedBytes(size_t room = 0) { out_.reserve(room); }
  // What text(value) appends.
  static size_t textBytes(const std::string& value) { return 4 + value.size(); }
  void word(int64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out_.push_back(static_cast<uint8_t>(value >> (8 * b)));
  }
  void raw(const void* data, size_t size) {
    const auto* at = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), at, at + size);
  }
  void text(const std::string& value) {
    word(static_cast<int64_t>(value.size()), 4);
    raw(value.data(), value.size());
  }
  const std::vector<uint8_t>& bytes() const { return out_; }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace mqs
