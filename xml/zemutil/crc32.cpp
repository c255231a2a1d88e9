// The CRC-32 table, computed at compile time.
#include "zemutil/crc32.h"

#include <array>

namespace {

// Works from the top bit down, so the table suits a CRC register that shifts left.
constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();
// Index 1 starts at bit 24, so only the eighth step applies the polynomial.
static_assert(kTable[1] == 0x04C11DB7u);

}  // namespace

const std::array<uint32_t, 256> ZemUtCrc32::crc32_table = kTable;
