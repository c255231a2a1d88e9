#include "wub_wire_fields.h"

#include <cstring>

WUB_WireWriter::WUB_WireWriter(uint8_t* record, size_t size) : record_(record), size_(size) {
  std::memset(record_, 0, size_);
}

namespace {

// value in exactly `digits` decimal digits, leading zeros included, from
// the right: a sender writes some fifty numbers a file, and a formatted
// print of each cost more than the rest of its record.
void zeroPaddedDecimal(char* out, int digits, uint32_t value) {
  for (int at = digits - 1; at >= 0; --at) {
    out[at] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void WUB_WireWriter::number(size_t offset, int width, uint32_t value) {
  // Ten digits hold any 32-bit value, five any 16-bit one.
  char scratch[11] = {};
  if (width == 10)
    zeroPaddedDecimal(scratch, 10, value);
  else
    zeroPaddedDecimal(scratch, 5, value & 0xFFFF);
  if (width >= 0 && static_cast<size_t>(width) <= sizeof scratch &&
      offset + static_cast<size_t>(width) <= size_)
    std::memcpy(record_ + offset, scratch, static_cast<size_t>(width));
}

void WUB_WireWriter::hex2(size_t offset, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char scratch[2] = {kDigits[value >> 4], kDigits[value & 0xF]};
  if (offset + 2 <= size_) std::memcpy(record_ + offset, scratch, 2);
}

void WUB_WireWriter::text(size_t offset, size_t width, const char* text) {
  if (text == nullptr || width == 0 || offset + width > size_) return;
  size_t length = strnlen(text, width - 1);
  std::memcpy(record_ + offset, text, length);
}

void WUB_WireWriter::raw(size_t offset, const void* bytes, size_t width) {
  if (offset + width <= size_) std::memcpy(record_ + offset, bytes, width);
}

bool WUB_WireReader::inside(size_t offset, size_t width) {
  if (offset <= size_ && width <= size_ - offset) return true;
  ok_ = false;
  return false;
}

namespace {

// The value of one digit in the base, or -1.
int digitValue(uint8_t c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint64_t WUB_WireReader::digits(size_t offset, int width, int base) {
  if (!inside(offset, static_cast<size_t>(width))) return 0;
  // Right-aligned: blanks may lead, then digits fill the field to its end.
  int i = 0;
  while (i < width && record_[offset + i] == ' ') ++i;
  if (i == width) {
    ok_ = false;
    return 0;
  }
  uint64_t value = 0;
  for (; i < width; ++i) {
    const int digit = digitValue(record_[offset + i], base);
    if (digit < 0) {
      ok_ = false;
      return 0;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  return value;
}

uint32_t WUB_WireReader::number32(size_t offset) {
  uint64_t value = digits(offset, 10, 10);
  if (value > UINT32_MAX) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint32_t>(value);
}

uint16_t WUB_WireReader::number16(size_t offset) {
  uint64_t value = digits(offset, 5, 10);
  if (value > UINT16_MAX) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint16_t>(value);
}

uint8_t WUB_WireReader::hex2(size_t offset) { return static_cast<uint8_t>(digits(offset, 2, 16)); }

void WUB_WireReader::text(size_t offset, size_t width, char* target) {
  std::memset(target, 0, width);
  if (!inside(offset, width)) return;
  if (std::memchr(record_ + offset, 0, width) == nullptr) {
    ok_ = false;
    return;
  }
  std::memcpy(target, record_ + offset, width);
}

void WUB_WireReader::raw(size_t offset, void* target, size_t width) {
  if (!inside(offset, width)) {
    std::memset(target, 0, width);
    return;
  }
  std::memcpy(target, record_ + offset, width);
}
