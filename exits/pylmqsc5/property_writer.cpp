/*
 * Writes every field through take(), so after one that does not fit the later ones write nothing
 * and length() gives -1.
 */
#include "property_writer.h"

#include <cstring>

#include "big_endian.h"
#include "hex_digits.h"

namespace mqsc {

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
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (to && length) std::memcpy(to, from, length);
}

void PropertyWriter::shortText(std::string_view text) {
  // Checked before the cast: a size of 256 would go out as length byte 0.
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
    hexFromBytes(id.data(), kIdSize, reinterpret_cast<char*>(to));
}

}  // namespace mqsc
