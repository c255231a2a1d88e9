// Bytes that are mostly zeros, kept short: each run of zeros as its length,
// each run of other bytes as its length and the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> WUB_PackZeroRuns(const uint8_t* data, size_t size);
// Fills out with exactly size bytes; false when packed does not hold
// exactly that many.
bool WUB_UnpackZeroRuns(const std::vector<uint8_t>& packed, uint8_t* out, size_t size);
