// The CRC-32 of stored messages: zlib's polynomial and conditioning, so that
// a value computed here equals zlib's crc32 over the same bytes and files
// written by either stay readable by the other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mqs {

// The running CRC-32 `crc` carried over `length` more bytes, as zlib's
// crc32(crc, data, length) gives it (start with 0). Any length, any
// alignment; pieces fed one after the other give the value of the whole.
// Folds with carry-less multiplication where the processor has it, and
// leaves the work to zlib elsewhere and for short runs.
uint32_t crc32Update(uint32_t crc, const uint8_t* data, size_t length);

}  // namespace mqs
