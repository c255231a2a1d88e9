// The harnesses' reader of the fuzzer's input: one byte or one big-endian
// 32-bit word at a time, zeros once the input is used up, so a short input
// still builds a whole value.
#pragma once

#include <cstddef>
#include <cstdint>

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t take() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t take32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | take();
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
