// Field access inside one stored binary record: 16-, 32- and 64-bit numbers
// in the host's byte order and NUL-padded texts at fixed offsets. The reader
// never looks outside the record and refuses a text without its NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class WUB_BinaryWriter {
 public:
  // Clears size bytes first, so padding and reserved areas are zero.
  WUB_BinaryWriter(uint8_t* record, size_t size) : record_(record) { std::memset(record, 0, size); }
  template <typename T>
  void number(size_t offset, T value) {
    std::memcpy(record_ + offset, &value, sizeof value);
  }
  // At most width - 1 characters of text, up to its NUL.
  void text(size_t offset, size_t width, const char* text) {
    const size_t length = strnlen(text, width - 1);
    std::memcpy(record_ + offset, text, length);
  }
  void raw(size_t offset, const void* bytes, size_t width) {
    std::memcpy(record_ + offset, bytes, width);
  }

 private:
  uint8_t* record_;
};

class WUB_BinaryReader {
 public:
  WUB_BinaryReader(const uint8_t* record, size_t size) : record_(record), size_(size) {}
  template <typename T>
  T number(size_t offset) {
    T value{};
    if (inside(offset, sizeof value)) std::memcpy(&value, record_ + offset, sizeof value);
    return value;
  }
  // Copies the field at its full width into target (width bytes).
  void text(size_t offset, size_t width, char* target) {
    std::memset(target, 0, width);
    if (!inside(offset, width)) return;
    if (!std::memchr(record_ + offset, 0, width)) {
      ok_ = false;
      return;
    }
    std::memcpy(target, record_ + offset, width);
  }
  void raw(size_t offset, void* target, size_t width) {
    std::memset(target, 0, width);
    if (inside(offset, width)) std::memcpy(target, record_ + offset, width);
  }
  // False once any field failed.
  bool ok() const { return ok_; }

 private:
  bool inside(size_t offset, size_t width) {
    if (offset > size_ || width > size_ - offset) ok_ = false;
    return ok_;
  }

  const uint8_t* record_;
  size_t size_;
  bool ok_ = true;
};
