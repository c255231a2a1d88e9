// One byte step of the table-driven, most-significant-bit-first CRC-32 with
// the polynomial 0x04C11DB7 (the CRC of CRC-32/MPEG-2 and CRC-32/BZIP2).
// The initial value and any final XOR are the caller's.
#pragma once

#include <array>
#include <cstdint>

#include "zem_export.h"

class ZEM_EXPORT ZemUtCrc32 {
 public:
  static uint32_t add(uint32_t crc, uint8_t byte) {
    return crc32_table[((crc >> 24) ^ byte) & 0xFFu] ^ (crc << 8);
  }

 private:
  static const std::array<uint32_t, 256> crc32_table;
};
