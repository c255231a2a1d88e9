#include "property_writer.h"

#include <array>
#include <cstring>

#include "big_endian.h"

namespace mqsc {
namespace {

// Each byte's two hex digits.
constexpr auto kHexPairs = [] {
  constexpr char digits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t b = 0; b < 256; ++b) pairs[b] = {digits[b >> 4], digits[b & 0xF]};
  return pairs;
}();

}  // namespace

uint8_t* PropertyWriter::take(size_t bytes) {
  if (failed_ || static_cast<size_t>(end_ - at_) < bytes) {
    failed_ = true;
    return nullptr;
  }
  uint8_t* const taken = at_;
  at_ += bytes;
  return taken;
}

void PropertyWriter::u8(uint8_t value) {
  if (uint8_t* to = take(1)) *to = value;
}

void PropertyWriter::u16(uint16_t value) {
  if (uint8_t* to = take(2)) put16(to, value);
}

void PropertyWriter::u64(uint64_t value) {
  if (uint8_t* to = take(8)) put64(to, value);
}

void PropertyWriter::bytes(const void* from, size_t length) {
  uint8_t* to = take(length);
  if (to && length) std::memcpy(to, from, length);
}

void PropertyWriter::shortText(std::string_view text) {
  if (text.size() > UINT8_MAX) {
    failed_ = true;
    return;
  }
  u8(static_cast<uint8_t>(text.size()));
  bytes(text.data(), text.size());
}

void PropertyWriter::identifier(const MessageId& id) {
  u8(2 * kIdSize);
  if (uint8_t* to = take(2 * kIdSize))
    for (size_t i = 0; i < kIdSize; ++i) std::memcpy(to + 2 * i, kHexPairs[id[i]].data(), 2);
}

void PropertyWriter::integerEntry(std::string_view key, int64_t value) {
  shortText(key);
  u8(AMQP_FIELD_KIND_I64);
  u64(static_cast<uint64_t>(value));
}

void PropertyWriter::bytesEntry(std::string_view key, std::string_view value) {
  shortText(key);
  u8(AMQP_FIELD_KIND_BYTES);
  if (value.size() > UINT32_MAX) {
    failed_ = true;
    return;
  }
  if (uint8_t* to = take(4)) put32(to, static_cast<uint32_t>(value.size()));
  bytes(value.data(), value.size());
}

}  // namespace mqsc
