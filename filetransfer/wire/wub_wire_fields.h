// Field access inside one fixed-width wire record: zero-padded decimal and
// hexadecimal numbers and NUL-padded texts at fixed offsets. The reader never
// looks outside the record and refuses a text without its NUL and a number
// that is not digits throughout or too large for its field.
#pragma once

#include <cstddef>
#include <cstdint>

class WUB_WireWriter {
 public:
  // Clears size bytes of record first, so padding and reserved areas are zero.
  WUB_WireWriter(uint8_t* record, size_t size);
  void number(size_t offset, int width, uint32_t value);  // 10 or 5 digits
  void hex2(size_t offset, uint8_t value);
  // At most width - 1 characters of text, up to its NUL.
  void text(size_t offset, size_t width, const char* text);
  void raw(size_t offset, const void* bytes, size_t width);

 private:
  uint8_t* record_;
  size_t size_;
};

class WUB_WireReader {
 public:
  WUB_WireReader(const uint8_t* record, size_t size) : record_(record), size_(size) {}
  // A number fills its whole width: leading zeros (or blanks) then digits.
  // Any other byte in the field, a field of blanks only, or a value past the
  // field's range fails the reader and reads as 0.
  uint32_t number32(size_t offset);
  uint16_t number16(size_t offset);
  uint8_t hex2(size_t offset);
  // Copies the field at its full width into target (width bytes); fails the
  // reader when the field holds no NUL.
  void text(size_t offset, size_t width, char* target);
  void raw(size_t offset, void* target, size_t width);
  // False once any field failed.
  bool ok() const { return ok_; }

 private:
  bool inside(size_t offset, size_t width);
  uint64_t digits(size_t offset, int width, int base);

  const uint8_t* record_;
  size_t size_;
  bool ok_ = true;
};
