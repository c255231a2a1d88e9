/*
 * Computes the CRC-32 of a byte range with one table lookup per byte, from a table built at
 * compile time. A null handle, data or result pointer records an error and leaves the result
 * unwritten.
 */
#include <array>

#include "conversion/message_utilities.h"
#include "core/core_trace.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // For n = 128 seven shifts leave 1 and the eighth step gives 0xEDB88320, which becomes entry
    // 128.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

}  // namespace

void pylChecksumData(HPYL handle, const void* data, uint32_t length, uint32_t* checksum) {
  PYL_TRACE_FUNCTION("handle=%X data=%p length=%u", handle, data, length);
  if (!handle || !data || !checksum) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "NULL HPYL or data/checksum pointers supplied");
    return;
  }
  // With length 0 this stays all ones, and the complement stored at the end is 0.
  uint32_t crc = 0xFFFFFFFFu;
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < length; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  *checksum = ~crc;
}
