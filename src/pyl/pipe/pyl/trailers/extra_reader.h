// Reading the extra part of a message (tag and identifiers) front to back.
#pragma once

#include <cstdint>

namespace pyl {

// Hands out consecutive parts of the extra data; a part that does not lie
// wholly inside it gives null.
class ExtraReader {
 public:
  ExtraReader(const char* data, uint32_t length) : data_(data), left_(data ? length : 0) {}

  const char* take(uint32_t length) {
    if (length > left_) return nullptr;
    const char* part = data_;
    data_ += length;
    left_ -= length;
    return part;
  }

 private:
  const char* data_;
  uint32_t left_;
};

}  // namespace pyl
